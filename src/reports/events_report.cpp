// The events report: one 21-byte EventRecord per scheduled event.
#include <array>

#include "reports/report_description.h"
#include "reports/report_view.h"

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
    {"EventDay", "Event Day.................... : ", field::Code16(event::kEventDay, kDayWords)},
    // All six bytes, NULs included: the time is stored without an end mark.
    {"EventTime", "Event Time................... : ", field::TimeOfDay(field::Raw(event::kEventTime, event::kTimeWidth))},
    {"EventFile", "Event File................... : ", field::Text(event::kEventFile, event::kFileWidth)},
    {"EventSlide", "Event Slide.................. : ", field::YesIfNonzero(event::kEventSlide)},
    {"ExecutedToday", "Event Already Executed Today. : ", field::YesIfNonzero(event::kExecutedToday)},
}};

constexpr std::string_view kRelativePath = "\\NWORK\\EVENTS.DAT";
constexpr std::string_view kReportTitle = "Velbox Events Information";

// One screen page and one printed page per event, under the record heading.
constexpr PrintedLine kEventPage[] = {
    printed::Banner(),      printed::Empty(),  printed::Text(28, kReportTitle), printed::Empty(),
    printed::Empty(),       printed::Heading(10, 0), printed::Empty(),           printed::Lines(10),
    printed::FormFeed(),
};

constexpr HeadingForm kEventHeadings[] = {{.text = "Event Record Number", .numbered = true}};

// Only the view looks at the length: a file too short for one event still gets the box.
// The notice box lies exactly over the prompt box.
bool NothingToView(ProgramState& state, const ReportRun& run) {
  return ShowedNothingToView(state, run, kRelativePath, Column(63));
}

}  // namespace

extern constexpr ReportDescription kEventsReport = {
    .output_file_name = "EVENTS.TXT",
    .report_title = kReportTitle,
    .data = {.shape = DataShape::kRecords,
             .relative_path = kRelativePath,
             .record_length = event::kRecordLength,
             .headings = kEventHeadings,
             .fields = kEventLines},
    .view = {},
    .printed = {.each_record = kEventPage},
    .before_view = NothingToView,
};

}  // namespace quillmark
