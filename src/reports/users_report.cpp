// The Users report: every account of the user file, three view pages or one printed page
// per user.
#include <string>
#include <vector>

#include "reports/report_view.h"
#include "reports/reports.h"
#include "reports/user_record.h"
#include "screen/toolkit.h"
#include "shell/ask_destination.h"

namespace quillmark {

namespace {

constexpr std::string_view kOutputFileName = "USERS.TXT";
constexpr std::string_view kReportTitle = "Velbox Users Information";
constexpr std::string_view kPageTitle = "Velbox User Information";

// Report lines first..last (counted from 1) of each view page; page 3 leaves rows 15-18 blank.
struct PageLines {
  std::size_t first;
  std::size_t last;
};
constexpr PageLines kViewPages[] = {{1, 13}, {14, 26}, {27, 35}};

// The printed page: these columns, counted from 1.
constexpr int kReportDateColumn = 28;
constexpr int kPageTitleColumn = 29;
constexpr int kUserColumn = 10;

// "User 1 of 12: " before the name.
std::string UserHeading(std::uint64_t number, std::uint64_t count, const UserDisplay& user) {
  return RecordHeading("User", static_cast<long long>(number), static_cast<long long>(count)) + ": " +
         user.Name();
}

ReportLine LineOf(const UserDisplay& user, std::size_t index) {
  return {std::string(UserLineLabel(index)), user.texts[index]};
}

std::vector<ViewPage> ViewPagesOf(const UserDisplay& user, std::uint64_t number, std::uint64_t count) {
  std::vector<ViewPage> pages;
  for (const PageLines& range : kViewPages) {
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

void PrintUserPage(ProgramState& state, const UserDisplay& user, std::uint64_t number, std::uint64_t count) {
  ReportChannel& channel = state.Channel();
  channel.WriteBannerLine();
  channel.MoveToColumn(kReportDateColumn);
  channel.WriteText("Report Date : ");
  // Read as the line is written: a long report may pass midnight.
  channel.WriteText(state.platform.clock.CurrentDateText());
  channel.EndLine();
  PrintTextLine(channel, kPageTitleColumn, kPageTitle);
  channel.EndLine();
  channel.EndLine();
  channel.MoveToColumn(kUserColumn);
  channel.WriteText("User");
  channel.WriteNumber(static_cast<long long>(number));
  channel.WriteText("of");
  channel.WriteText(ShortNumberText(static_cast<long long>(count)) + ": ");
  channel.WriteText(user.Name());
  channel.EndLine();
  channel.EndLine();
  for (std::size_t i = 0; i < kUserLineCount; ++i) {
    channel.MoveToColumn(kUserColumn);
    channel.WriteText(UserLineLabel(i));
    channel.WriteText(user.texts[i]);
    channel.EndLine();
  }
  channel.WriteFormFeedLine();
}

void PrintUsers(ProgramState& state) {
  const RecordFile file = OpenUserFile(state.home_path, state.platform.current_directory);
  const std::uint64_t count = file.RecordCount();
  for (std::uint64_t n = 1; n <= count; ++n) {
    const UserDisplay user = DecodeUser(ReadUserRecord(file, n), state.platform.clock.CurrentDateText());
    PrintUserPage(state, user, n, count);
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
