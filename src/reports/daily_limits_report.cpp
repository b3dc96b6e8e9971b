// The daily-limits report: the comma-separated table of limits per security level,
// printed as one table or shown ten rows a page.
#include <iterator>
#include <string>
#include <utility>

#include "reports/daily_limit_row.h"
#include "reports/report_view.h"
#include "reports/report_description.h"

namespace quillmark {

namespace {

constexpr std::string_view kRelativePath = "\\MWORK\\DLIMITS.DAT";
constexpr std::string_view kHeading = "Daily Limits Information";

// The screen puts one more blank before "Files", so its last two columns sit one further
// right than on paper.
constexpr int kPrintedColumns[] = {10, 20, 30, 40, 50, 60};
constexpr Column kViewColumns[] = {Column(8), Column(18), Column(28), Column(38), Column(49), Column(59)};

// A row's values in the order they are read, by their names in the record layouts.
constexpr TableColumn kColumns[] = {
    {"LimitSecurity", LimitValueOf}, {"TimePerDay", LimitValueOf},  {"CallsPerDay", LimitValueOf},
    {"TimePerCall", LimitValueOf},   {"FilesPerDay", LimitValueOf}, {"BytesPerDay", LimitValueOf},
};
static_assert(std::size(kPrintedColumns) == std::size(kColumns) && std::size(kViewColumns) == std::size(kColumns),
              "every value of a row is printed and shown at a column of its own");

// The table printed whole, without banner or page breaks.
constexpr PrintedLine kPrintedHeading[] = {
    printed::Text(10, kHeading),
    printed::Empty(),
    printed::Text(10, "Security  Time      Calls     Time      Files     Bytes"),
    printed::Text(10, "Level     Per Day   Per Day   Per Call  Per Day   Per Day"),
    printed::Empty(),
};
constexpr PrintedLine kPrintedRow[] = {printed::ValuesAtColumns(kPrintedColumns)};

// Every screen page: the heading and the column heads, then ten rows from row 9.
constexpr ViewText kScreenHeading[] = {
    {{Row(4), Column(8)}, kHeading},
    {{Row(6), Column(8)}, "Security  Time      Calls     Time       Files     Bytes"},
    {{Row(7), Column(8)}, "Level     Per Day   Per Day   Per Call   Per Day   Per Day"},
};

// The notice box is one column wider than the prompt box it covers.
bool NothingToView(ProgramState& state, const ReportRun& run) {
  return ShowedNothingToView(state, run, kRelativePath, Column(64));
}

}  // namespace

extern constexpr ReportDescription kDailyLimitsReport = {
    .output_file_name = "DLIMITS.TXT",
    .report_title = "Velbox Daily Limits Information",
    .data = {.shape = DataShape::kCommaTable, .relative_path = kRelativePath, .table_columns = kColumns,
             .shown_value = ShownLimitValue},
    .view = {.table_texts = kScreenHeading, .first_row = Row(9), .rows_per_page = 10, .columns = kViewColumns},
    .printed = {.before_records = kPrintedHeading, .each_record = kPrintedRow},
    .before_view = NothingToView,
};

}  // namespace quillmark
