// The Users report: every account of the user file, three view pages or one printed page
// per user.
#include <string>
#include <vector>

#include "reports/record_report.h"
#include "reports/report_view.h"
#include "reports/reports.h"
#include "reports/user_record.h"
#include "screen/toolkit.h"
#include "session/ask_destination.h"

namespace quillmark {

namespace {

constexpr std::string_view kOutputFileName = "USERS.TXT";
constexpr std::string_view kReportTitle = "Velbox Users Information";
constexpr std::string_view kPageTitle = "Velbox User Information";

// Report lines first..last (counted from 1) of each view page; page 3 leaves rows 15-18 blank.
struct ViewPageLines {
  std::size_t first;
  std::size_t last;
};
constexpr ViewPageLines kViewPages[] = {{1, 13}, {14, 26}, {27, 35}};

// The printed page: these columns, counted from 1.
constexpr int kReportDateColumn = 28;
constexpr int kPageTitleColumn = 29;
constexpr int kUserColumn = 10;

// "User 1 of 12: " before the name.
std::string UserHeading(std::uint64_t number, std::uint64_t count, const UserDisplay& user) {
  return RecordHeading("User", number, count) + ": " +
         user.Name();
}

ReportLine LineOf(const UserDisplay& user, std::size_t index) {
  return {UserLineLabel(index), user.texts[index]};
}

std::vector<ViewPage> ViewPagesOf(const UserDisplay& user, std::uint64_t number, std::uint64_t count) {
  std::vector<ViewPage> pages;
  for (const ViewPageLines& range : kViewPages) {
    ViewPage page{UserHeading(number, count, user), {}};
    for (std::size_t line = range.first; line <= range.last; ++line) page.lines.push_back(LineOf(user, line - 1));
    pages.push_back(std::move(page));
  }
  return pages;
}

void ViewUsers(ProgramState& state) {
  DrawViewBox(state);
  const RecordFile file = OpenUserFile(state.home_path, state.platform.current_directory);
  const std::uint64_t count = file.RecordCount();
  for (std::uint64_t n = 1; n <= count; ++n) {
    const UserDisplay user = DecodeUser(ReadUserRecord(file, n), state.platform.clock.CurrentDateText());
    if (!ShowViewPages(state, ViewPagesOf(user, n, count))) return;
  }
}

// Writes the printed lines, each whole (no line of a page is wider than 66 columns).
class PrintedLines {
 public:
  explicit PrintedLines(ReportChannel& channel) : channel_(channel) {}

  // Blanks up to `column`, then the text.
  void At(int column, std::string_view text, std::string_view more = {}) { channel_.WriteLine(column, {text, more}); }
  void Empty() { channel_.EndLine(); }
  ReportChannel& Channel() { return channel_; }

 private:
  ReportChannel& channel_;
};

void PrintUserPage(PrintedLines& out, Clock& clock, const UserDisplay& user, const std::string& heading) {
  out.Channel().WriteBannerLine();
  // Read as the line is written: a long report may pass midnight.
  out.At(kReportDateColumn, "Report Date : ", clock.CurrentDateText());
  out.At(kPageTitleColumn, kPageTitle);
  out.Empty();
  out.Empty();
  out.At(kUserColumn, heading);
  out.Empty();
  for (std::size_t i = 0; i < kUserLineCount; ++i) out.At(kUserColumn, UserLineLabel(i), user.texts[i]);
  out.Channel().WriteFormFeedLine();
}

void PrintUsers(ProgramState& state) {
  const RecordFile file = OpenUserFile(state.home_path, state.platform.current_directory);
  const std::uint64_t count = file.RecordCount();
  PrintedLines out(state.Channel());
  for (std::uint64_t n = 1; n <= count; ++n) {
    const UserDisplay user = DecodeUser(ReadUserRecord(file, n), state.platform.clock.CurrentDateText());
    PrintUserPage(out, state.platform.clock, user, UserHeading(n, count, user));
    ShowNowAndThen(state, n);
  }
}

// Over the desktop AskDestination left, with the title back on the status line.
void ShowFileNotice(ProgramState& state) {
  TextScreen& screen = state.screen;
  CenterText(screen, 25, 0, 7, std::string(80, ' '));
  CenterText(screen, 25, 0, 7, state.ReportTitle);
  DrawBox(screen, 18, 11, 64, 13, 0, 7);
  WriteAt(screen, 12, 20, 0, 7, "Now Printing Records to File, ");
  WriteAt(screen, 12, 50, 20, 7, "Please Wait!");
  // Printing waits for no key, so the notice must reach the terminal now.
  state.platform.console.Show(screen);
}

}  // namespace

void RunUsersReport(ProgramState& state) {
  state.OutputFileName = kOutputFileName;
  state.ReportTitle = kReportTitle;
  const auto destination = AskDestination(state);
  if (!destination) return;
  if (*destination == ReportDestination::kScreen) {
    ViewUsers(state);
    return;
  }
  if (*destination == ReportDestination::kFile) ShowFileNotice(state);
  PrintUsers(state);
}

}  // namespace quillmark
