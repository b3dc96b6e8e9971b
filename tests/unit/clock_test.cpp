// The printed pages' date: asked of the clock at most once a second, and still turning on
// the first page after midnight.
#include <gtest/gtest.h>

#include <string>

#include "host/clock.h"
#include "test_support.h"

namespace quillmark {
namespace {

// A clock set by the test; it counts how often its date is read.
class SetClock : public Clock {
 public:
  std::string CurrentDateText() override {
    ++date_reads;
    return date;
  }
  std::int64_t CurrentSecond() override { return second; }

  std::string date = "12-31-1994";
  std::int64_t second = 86399;  // 23:59:59
  int date_reads = 0;
};

TEST(DateTextEverySecond, OneReadASecondAndTheNewDayOnTheNextPageAfterMidnight) {
  SetClock clock;
  DateTextEverySecond date(clock);
  for (int page = 0; page < 1000; ++page) ASSERT_EQ(date.Text(), "12-31-1994");
  EXPECT_EQ(clock.date_reads, 1);

  // Midnight passes between two pages.
  clock.second = 86400;
  clock.date = "01-01-1995";
  EXPECT_EQ(date.Text(), "01-01-1995");
  EXPECT_EQ(date.Text(), "01-01-1995");
  EXPECT_EQ(clock.date_reads, 2);
}

TEST(DateTextEverySecond, AClockSetBackIsReadAgainToo) {
  SetClock clock;
  DateTextEverySecond date(clock);
  EXPECT_EQ(date.Text(), "12-31-1994");
  clock.second = 10;  // the system time was set back
  clock.date = "01-01-1970";
  EXPECT_EQ(date.Text(), "01-01-1970");
  EXPECT_EQ(clock.date_reads, 2);
}

TEST(HostClock, ADateOfTenCharactersAndASecondThatMoves) {
  HostClock clock;
  const std::string text = clock.CurrentDateText();
  ASSERT_EQ(text.size(), 10u);
  EXPECT_EQ(text[2], '-');
  EXPECT_EQ(text[5], '-');
  EXPECT_GT(clock.CurrentSecond(), 1'600'000'000);  // seconds since 1970, as time() counts
}

}  // namespace
}  // namespace quillmark
