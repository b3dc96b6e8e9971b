// The two ways a record's printed lines are formed give the same bytes: the page plan of
// a channel without a line width, and the item-by-item lines under the channel's rules;
// a damaged field names the same field either way and leaves nothing of its page.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "reports/record_printing.h"
#include "reports/report_list.h"
#include "session/report_channel.h"
#include "write_recorder.h"

namespace quillmark {
namespace {

// Random bytes; every other record has so few NULs that some text fields lack one.
std::string RandomRecord(std::mt19937& random, std::size_t length, int n) {
  const unsigned one_nul_in = n % 2 ? 4 : 60;
  std::string record(length, '\0');
  for (char& byte : record) byte = random() % one_nul_in == 0 ? '\0' : static_cast<char>(random() % 256);
  return record;
}

struct Printed {
  std::string text;
  std::string damage;  // the reason of a DamagedRecord, if one came
};

template <typename Print>
Printed PrintOne(Print print) {
  Printed printed;
  std::vector<std::string> writes;
  ReportChannel channel(std::make_unique<testing::WriteRecorder>(writes), 0);
  try {
    ReportChannel::PageScope page(channel);
    print(channel);
  } catch (const DamagedRecord& damage) {
    printed.damage = damage.Reason();
  }
  channel.Close();
  printed.text = testing::Joined(writes);
  return printed;
}

TEST(RecordPrinting, ThePagePlanAndTheItemByItemLinesAgreeForEveryRecordReport) {
  const ReportDescription* const reports[] = {&kSystemReport,     &kNodeReport,     &kUsersReport,
                                              &kConferenceReport, &kFileAreaReport, &kEventsReport};
  std::mt19937 random(1994);
  for (const ReportDescription* report : reports) {
    SCOPED_TRACE(report->output_file_name);
    const PrintedPagePlan plan(report->printed.each_record, report->data);
    ASSERT_TRUE(plan.Usable());
    int damaged = 0;
    for (int n = 1; n <= 200; ++n) {
      const std::string record = RandomRecord(random, report->data.record_length, n);
      const PrintSource source{report->data, record, {static_cast<std::uint64_t>(n), 200}, "12-05-1994"};
      const Printed by_items =
          PrintOne([&](ReportChannel& channel) { PrintLines(channel, report->printed.each_record, source); });
      const Printed by_plan = PrintOne([&](ReportChannel& channel) { plan.Print(channel, source); });
      ASSERT_EQ(by_plan.text, by_items.text) << "record " << n;
      ASSERT_EQ(by_plan.damage, by_items.damage) << "record " << n;
      if (!by_plan.damage.empty()) {
        ++damaged;
        EXPECT_EQ(by_plan.text, "") << "record " << n << ": part of a damaged page went out";
      }
    }
    EXPECT_GT(damaged, 0) << "no damaged record came up";
    EXPECT_LT(damaged, 200) << "no whole record came up";
  }
}

}  // namespace
}  // namespace quillmark
