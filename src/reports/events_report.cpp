// The events report: one 21-byte EventRecord per scheduled event.
#include <array>

#include "reports/empty_file_notice.h"
#include "reports/fields.h"
#include "reports/paged_record_report.h"
#include "reports/reports.h"

namespace quillmark {

namespace {

// EventRecord offsets.
namespace event {
constexpr std::size_t kEventDay = 0;
constexpr std::size_t kExecutedToday = 2;
constexpr std::size_t kEventSlide = 4;
constexpr std::size_t kEventTime = 6;
constexpr std::size_t kTimeWidth = 6;
constexpr std::size_t kEventFile = 12;
constexpr std::size_t kFileWidth = 9;
constexpr std::size_t kRecordLength = 21;
}  // namespace event

// A code outside the table shows as its number, so a damaged record still says what it
// holds.
constexpr std::array<CodeWord, 8> kDayWords = {{
    {0, "Sunday"},
    {1, "Monday"},
    {2, "Tuesday"},
    {3, "Wednesday"},
    {4, "Thursday"},
    {5, "Friday"},
    {6, "Saturday"},
    {7, "Every Day"},
}};

constexpr std::array<LineLayout, 5> kEventLines = {{
    {"Event Day.................... : ", field::Code16(event::kEventDay, kDayWords)},
    // All six bytes, NULs included: the time is stored without an end mark.
    {"Event Time................... : ", field::Raw(event::kEventTime, event::kTimeWidth)},
    {"Event File................... : ", field::Text(event::kEventFile, event::kFileWidth)},
    {"Event Slide.................. : ", field::YesIfNonzero(event::kEventSlide)},
    {"Event Already Executed Today. : ", field::YesIfNonzero(event::kExecutedToday)},
}};

std::vector<ViewPage> DecodeEvent(std::string_view record, std::uint64_t n, std::uint64_t count) {
  std::vector<ViewPage> pages(1);
  pages[0].lines = DecodeLines(kEventLines, record);
  pages[0].heading = RecordHeading("Event Record Number", n, count);
  return pages;
}

constexpr PagedRecordLayout kEventsReport = {
    .relative_path = "\\NWORK\\EVENTS.DAT",
    .record_length = event::kRecordLength,
    .output_file_name = "EVENTS.TXT",
    .report_title = "Velbox Events Information",
    .title_column = 28,
    .decode = DecodeEvent,
};

}  // namespace

void RunEventsReport(ProgramState& state) {
  RecordReportLayout report = MakePagedRecordReport(kEventsReport);
  // Only the view looks at the length: a file too short for one event still gets the box.
  // The notice box lies exactly over the prompt box.
  report.ends_before_viewing = [](ProgramState& state) {
    return ShowedNothingToView(state, kEventsReport.relative_path, 63, "EVENTS.DAT ");
  };
  RunRecordReport(state, report);
}

}  // namespace quillmark
