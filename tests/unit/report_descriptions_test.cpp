// What every report's description must hold, for each report of the list: the view's pages
// and the printed page each show every line of the record layout once, in its order, and
// name only headings the report has.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "reports/report_list.h"
#include "reports/report_view.h"
#include "table_case.h"

namespace quillmark {
namespace {

using quillmark::testing::Case;
using quillmark::testing::ForEachCase;

TEST(RecordViewPages, FillPagesOfThirteenLinesAndBeginOneAtEachBreak) {
  const std::vector<ViewPageBreak> none;
  const std::vector<ViewPageBreak> at_eleven = {{11, 1}};
  const std::vector<ViewPageBreak> at_five_and_six = {{5, 1}, {6, 0}};
  const Case<std::tuple<std::vector<ViewPageBreak>, std::size_t>, std::vector<RecordViewPage>> cases[] = {
      {{none, 35}, {{0, 0, 13}, {0, 13, 13}, {0, 26, 9}}, "the Users layout"},
      {{none, 36}, {{0, 0, 13}, {0, 13, 13}, {0, 26, 10}}, "one more line goes on the last page"},
      {{none, 39}, {{0, 0, 13}, {0, 13, 13}, {0, 26, 13}}},
      {{none, 40}, {{0, 0, 13}, {0, 13, 13}, {0, 26, 13}, {0, 39, 1}}, "a full last page makes a new one"},
      {{none, 5}, {{0, 0, 5}}},
      {{none, 0}, {}},
      {{at_eleven, 21}, {{0, 0, 11}, {1, 11, 10}}, "the File Areas layout"},
      {{at_eleven, 30}, {{0, 0, 11}, {1, 11, 13}, {1, 24, 6}}, "the break's heading goes on"},
      {{at_five_and_six, 8}, {{0, 0, 5}, {1, 5, 1}, {0, 6, 2}}},
  };
  ForEachCase(cases, [](const std::vector<ViewPageBreak>& breaks, std::size_t line_count,
                        const std::vector<RecordViewPage>& pages) {
    EXPECT_EQ(RecordViewPages(breaks, line_count), pages);
  });
}

// The lines each printed page shows, in their order, from its kLines entries.
std::vector<std::size_t> PrintedLineNumbers(const ReportDescription& report) {
  std::vector<std::size_t> numbers;
  for (const PrintedLine& line : report.printed.each_record) {
    if (line.kind != PrintedLine::Kind::kLines) continue;
    const std::size_t count = line.count == printed::kToTheEnd ? report.data.fields.size() - line.first : line.count;
    for (std::size_t n = line.first; n < line.first + count; ++n) numbers.push_back(n);
  }
  return numbers;
}

class EveryListedReport : public ::testing::TestWithParam<ListedReport> {};

TEST_P(EveryListedReport, ShowsAndPrintsEveryLineOnceUnderItsOwnHeadings) {
  const ReportDescription& report = *GetParam().report;
  if (report.data.shape == DataShape::kCommaTable) GTEST_SKIP() << "a table has no record layout";
  const std::size_t line_count = report.data.fields.size();
  std::vector<std::size_t> all(line_count);
  for (std::size_t n = 0; n < line_count; ++n) all[n] = n;

  std::vector<std::size_t> shown;
  for (const RecordViewPage& page : RecordViewPages(report.view.page_breaks, line_count)) {
    EXPECT_LT(page.heading, report.data.headings.size()) << "a view page's heading";
    for (std::size_t n = page.first_line; n < page.first_line + page.line_count; ++n) shown.push_back(n);
  }
  EXPECT_EQ(shown, all) << "the view pages";
  for (const ViewPageBreak& page_break : report.view.page_breaks) {
    EXPECT_LT(page_break.first_line, line_count) << "a page break beyond the last line";
  }
  EXPECT_EQ(PrintedLineNumbers(report), all) << "the printed page";
  for (const PrintedLine& line : report.printed.each_record) {
    if (line.kind == PrintedLine::Kind::kHeading) {
      EXPECT_LT(line.first, report.data.headings.size()) << "a printed heading";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ReportList, EveryListedReport, ::testing::ValuesIn(ListedReports().begin(), ListedReports().end()),
                         [](const ::testing::TestParamInfo<ListedReport>& info) {
                           std::string name;
                           for (const char letter : info.param.menu_word) {
                             if (std::isalnum(static_cast<unsigned char>(letter))) name += letter;
                           }
                           return name;
                         });

}  // namespace
}  // namespace quillmark
