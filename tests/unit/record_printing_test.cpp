// A record's printed page is the same on a printer wide enough for every line as in a
// report file: the line rules change only what does not fit. A damaged field names the
// same field either way and leaves nothing of its page.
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

Printed PrintOne(const PrintedPagePlan& plan, const PrintSource& source, int line_width) {
  Printed printed;
  std::vector<std::string> writes;
  ReportChannel channel(std::make_unique<testing::WriteRecorder>(writes), line_width);
  try {
    plan.Print(channel, source);
  } catch (const DamagedRecord& damage) {
    printed.damage = damage.Reason();
  }
  channel.Close();
  printed.text = testing::Joined(writes);
  return printed;
}

TEST(RecordPrinting, AWidePrinterGetsTheReportFilesPageForEveryRecordReport) {
  const ReportDescription* const reports[] = {&kSystemReport,     &kNodeReport,     &kUsersReport,
                                              &kConferenceReport, &kFileAreaReport, &kEventsReport};
  constexpr int kWiderThanAnyLine = 4096;
  std::mt19937 random(1994);
  for (const ReportDescription* report : reports) {
    SCOPED_TRACE(report->output_file_name);
    const PrintedPagePlan plan(report->printed.each_record, report->data);
    int damaged = 0;
    for (int n = 1; n <= 200; ++n) {
      const std::string record = RandomRecord(random, report->data.record_length, n);
      const PrintSource source{report->data, record, {static_cast<std::uint64_t>(n), 200}, "12-05-1994"};
      const Printed in_file = PrintOne(plan, source, 0);
      const Printed on_printer = PrintOne(plan, source, kWiderThanAnyLine);
      ASSERT_EQ(on_printer.text, in_file.text) << "record " << n;
      ASSERT_EQ(on_printer.damage, in_file.damage) << "record " << n;
      if (!in_file.damage.empty()) {
        ++damaged;
        EXPECT_EQ(in_file.text, "") << "record " << n << ": part of a damaged page went out";
      }
    }
    EXPECT_GT(damaged, 0) << "no damaged record came up";
    EXPECT_LT(damaged, 200) << "no whole record came up";
  }
}

TEST(RecordPrinting, BannerTextAndFormFeedLinesOnAPrinter) {
  const PrintedLine form[] = {printed::Banner(), printed::Empty(), printed::Text(5, "Title"), printed::FormFeed()};
  const PrintedPagePlan plan(form, kSystemReport.data);
  EXPECT_EQ(PrintOne(plan, {kSystemReport.data}, 80).text,
            std::string(17, ' ') + "Quillmark Version 1.0 by Moorcall's Software\r\n\r\n    Title\r\n\f\r\n");
}

}  // namespace
}  // namespace quillmark
