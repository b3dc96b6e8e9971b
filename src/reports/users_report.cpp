// The Users report: every account of the user file, on view pages of 13 lines under the
// user heading (three of them) or one printed page per user.
#include <string>
#include <utility>

#include "reports/report_view.h"
#include "reports/report_description.h"
#include "reports/user_record.h"
#include "screen/toolkit.h"

namespace quillmark {

namespace {

constexpr std::string_view kPageTitle = "Velbox User Information";

// The printed page, with the date of printing.
constexpr PrintedLine kUserPage[] = {
    printed::Banner(),
    printed::TextAndDate(28, "Report Date : "),
    printed::Text(29, kPageTitle),
    printed::Empty(),
    printed::Empty(),
    printed::Heading(10, 0),
    printed::Empty(),
    printed::Lines(10),
    printed::FormFeed(),
};

// "User 1 of 12: " and the name.
constexpr HeadingForm kUserHeadings[] = {{.text = "User", .numbered = true, .after_number = ": ", .value_of_line = 0}};

// Over the desktop AskDestination left, with the title back on the status line: saving to
// a file waits for no key, so the sysop sees that something is going on.
void ShowFileNotice(ProgramState& state, const ReportRun& run, ReportDestination destination) {
  if (destination != ReportDestination::kFile) return;
  TextScreen& screen = state.screen;
  ShowStatusLineTitle(screen, run.title);
  DrawBox(screen, {{Row(11), Column(18)}, {Row(13), Column(64)}}, colour::kBlackOnGrey);
  WriteAt(screen, {Row(12), Column(20)}, colour::kBlackOnGrey, "Now Printing Records to File, ");
  WriteAt(screen, {Row(12), Column(50)}, colour::kBlinkingRedOnGrey, "Please Wait!");
  // Printing waits for no key, so the notice must reach the terminal now.
  state.ShowScreen();
}

}  // namespace

extern const ReportDescription kUsersReport = {
    .output_file_name = "USERS.TXT",
    .report_title = "Velbox Users Information",
    .data = {.shape = DataShape::kRecords,
             .relative_path = kUserFilePath,
             .record_length = kUserRecordLength,
             .headings = kUserHeadings,
             .fields = kUserFieldLayouts},
    .view = {},
    .printed = {.each_record = kUserPage},
    .before_printing = ShowFileNotice,
};

}  // namespace quillmark
