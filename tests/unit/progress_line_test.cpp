// The progress line: what it says, and that it stays silent where it must.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "batch/progress_line.h"

namespace quillmark {
namespace {

// Pins the line's text, where a count of 0 drops the total and the percentage, and then uses a
// pipe as an output that is no terminal.
TEST(ProgressLine, SaysRecordsDoneOfTheCountThePercentageAndTheRate) {
  EXPECT_EQ(ProgressLine::Text("USERS.DAT", 51200, 100000, 2.0), "USERS.DAT: 51200 of 100000 records (51%), 25600 records/s");
  EXPECT_EQ(ProgressLine::Text("DLIMITS.DAT", 40, 0, 0.5), "DLIMITS.DAT: 40 records, 80 records/s");
}

TEST(ProgressLine, WritesNothingWhereTheOutputIsNoTerminal) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  {
    ProgressLine progress(ends[1], true, "USERS.DAT");
    EXPECT_FALSE(progress.Active());
    const auto later = ProgressLine::Clock::now() + std::chrono::seconds(5);
    progress.Update(10, 100, later);
  }
  ::close(ends[1]);
  char byte;
  // Zero means end of file: both write ends must be closed first, or an empty pipe would block
  // here.
  EXPECT_EQ(::read(ends[0], &byte, 1), 0);
  ::close(ends[0]);
}

}  // namespace
}  // namespace quillmark
