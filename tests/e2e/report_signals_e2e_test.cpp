// Signals that arrive while a report runs: the ending signals inside a view and in the
// middle of writing a large report file leave the shell's terminal as it was and the
// process gone at once (a report file keeps the whole pages written); Ctrl+Z and fg leave
// the view and come back to it, keys working.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "e2e_support.h"
#include "program_run.h"

namespace quillmark::e2e::reports {
namespace {

using ReportSignalEndToEnd = ReportEndToEnd;

struct ViewSignalCase {
  const char* name;
  ReportEntry report;
  const char* first_heading;  // row 4 of the view's first page
  int signal_number;
  bool typed;  // sent as Ctrl+C from the keyboard rather than by kill()
};

void PrintTo(const ViewSignalCase& c, std::ostream* out) { *out << c.name; }

class ViewSignalEndToEnd : public ReportEndToEnd, public ::testing::WithParamInterface<ViewSignalCase> {};

TEST_P(ViewSignalEndToEnd, EndsAtOnceWithTheTerminalRestored) {
  const ViewSignalCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard(true));
  ASSERT_NO_FATAL_FAILURE(OpenReport(c.report));
  session_.SendKeys({"s"});
  ASSERT_TRUE(session_.WaitForText(4, kViewColumn, c.first_heading));
  ASSERT_TRUE(session_.WaitForText(21, 34, "<F10> - Exit"));
  if (c.typed) {
    session_.SendKeys({"C-c"});
  } else {
    const std::optional<pid_t> pid = session_.ProgramPid();
    ASSERT_TRUE(pid);
    ASSERT_EQ(::kill(*pid, c.signal_number), 0);
  }
  EXPECT_EQ(session_.WaitForExit(), 128 + c.signal_number);
  EXPECT_FALSE(session_.ProgramRunning());
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ViewSignalEndToEnd,
    ::testing::Values(ViewSignalCase{"TermInSystem", kSystemReport, "Velbox System Configuration", SIGTERM, false},
                      ViewSignalCase{"HangupInUsers", kUsersReport, "User 1 of 25: Gordon Pell", SIGHUP, false},
                      ViewSignalCase{"CtrlCInDailyLimits", kDailyLimitsReport, "Daily Limits Information", SIGINT,
                                     true},
                      ViewSignalCase{"SegvInUsers", kUsersReport, "User 1 of 25: Gordon Pell", SIGSEGV, false},
                      ViewSignalCase{"AbortInSystem", kSystemReport, "Velbox System Configuration", SIGABRT, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportSignalEndToEnd, TermWhileWritingALargeUsersFileEndsAtOnceWithTheTerminalRestored) {
  ASSERT_NO_FATAL_FAILURE(StartUsersToFileIntoAHeldPipe(true));
  ASSERT_TRUE(held_report_->ReadUntil(HeldUserHeading(2)));
  const std::optional<pid_t> pid = session_.ProgramPid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(::kill(*pid, SIGTERM), 0);

  EXPECT_EQ(session_.WaitForExit(), 128 + SIGTERM);
  EXPECT_FALSE(session_.ProgramRunning());
  ExpectTerminalRestored();
  // The program's end of the pipe is closed, and the report stopped where it was.
  EXPECT_TRUE(held_report_->ReadToTheEnd());
  EXPECT_EQ(held_report_->Received().find(HeldUserHeading(kHeldUsers)), std::string::npos);
}

// The size of the unnamed new version of `name` that `pid` writes, once it has one.
std::optional<std::uintmax_t> NewVersionSize(pid_t pid, const std::filesystem::path& directory) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    std::error_code unreadable;
    const std::filesystem::path leads_to = std::filesystem::read_symlink(entry.path(), unreadable);
    if (leads_to.parent_path() != directory || !leads_to.filename().string().starts_with("#")) continue;
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) == 0) return static_cast<std::uintmax_t>(info.st_size);
  }
  return std::nullopt;
}

// Whether the file at `part` holds the first bytes of the one at `whole`, and no more.
bool IsAStartOf(const std::filesystem::path& part, const std::filesystem::path& whole) {
  std::ifstream a(part, std::ios::binary);
  std::ifstream b(whole, std::ios::binary);
  std::string from_a(1 << 20, '\0');
  std::string from_b(1 << 20, '\0');
  for (;;) {
    a.read(from_a.data(), static_cast<std::streamsize>(from_a.size()));
    b.read(from_b.data(), static_cast<std::streamsize>(from_b.size()));
    const auto got = static_cast<std::size_t>(a.gcount());
    if (static_cast<std::size_t>(b.gcount()) < got || from_a.compare(0, got, from_b, 0, got) != 0) return false;
    if (got < from_a.size()) return true;
  }
}

// A report file, written by a thread of its own while the program forms what follows: the
// File choice keeps what was written as SIGTERM ends the program, whole pages only.
TEST_F(ReportSignalEndToEnd, TermWhileWritingALargeUsersFileKeepsTheWholePagesWritten) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard(100000));
  const std::filesystem::path whole = work_ / "whole.txt";
  ASSERT_NO_FATAL_FAILURE(StartProgram(true));
  ASSERT_NO_FATAL_FAILURE(OpenReport(kUsersReport));
  session_.SendKeys({"f"});
  ASSERT_TRUE(session_.WaitForText(13, 28, "Press any key to continue"));
  const std::optional<pid_t> pid = session_.ProgramPid();
  ASSERT_TRUE(pid);
  session_.SendKeys({"Enter"});
  const std::filesystem::path board = std::filesystem::canonical(board_);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (NewVersionSize(*pid, board).value_or(0) < (4u << 20) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_EQ(::kill(*pid, SIGTERM), 0);
  EXPECT_EQ(session_.WaitForExit(), 128 + SIGTERM);
  ExpectTerminalRestored();

  // The same report whole, from the batch command, which writes the File choice's bytes.
  ProgramRunOptions in_board;
  in_board.working_directory = board_;
  ASSERT_EQ(RunWithoutTerminal({QUILLMARK_BINARY, "report", "users", "--output", whole.string()}, in_board).status, 0);
  const std::uintmax_t kept = std::filesystem::file_size(board_ / "USERS.TXT");
  EXPECT_GE(kept, 4u << 20);
  EXPECT_LT(kept, std::filesystem::file_size(whole)) << "the report ended before the signal";
  EXPECT_TRUE(IsAStartOf(board_ / "USERS.TXT", whole));
  std::ifstream end_of_kept(board_ / "USERS.TXT", std::ios::binary);
  end_of_kept.seekg(-3, std::ios::end);
  std::string last(3, '\0');
  end_of_kept.read(last.data(), 3);
  EXPECT_EQ(last, "\f\r\n") << "the last page written ends with its form feed";
}

TEST_F(ReportSignalEndToEnd, CtrlZWhileWritingALargeUsersFileAndContinueRepaintTheNotice) {
  ASSERT_NO_FATAL_FAILURE(StartUsersToFileIntoAHeldPipe(true));
  session_.SendKeys({"C-z"});
  ExpectTerminalRestored();
  const std::optional<pid_t> pid = session_.ProgramPid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(::kill(*pid, SIGCONT), 0);
  ASSERT_TRUE(session_.WaitForPaneFormat("#{alternate_on}", "1"));
  // The screen is shown again every 512 users: let the report get past that, and hold it
  // again well before its end, with the notice painted again.
  ASSERT_TRUE(held_report_->ReadUntil(HeldUserHeading(1000)));
  ASSERT_TRUE(session_.WaitForText(12, 20, "Now Printing Records to File, "));
  ASSERT_TRUE(session_.WaitForText(12, 50, "Please Wait!"));
  // Read on to the end: every user is written, and the menu's desktop comes back.
  ASSERT_TRUE(held_report_->ReadToTheEnd());
  EXPECT_NE(held_report_->Received().find(HeldUserHeading(kHeldUsers)), std::string::npos);
  EXPECT_TRUE(session_.WaitForText(25, 19, kBanner));
  EXPECT_TRUE(WaitForBareDesktop());
}

TEST_F(ReportSignalEndToEnd, CtrlZInsideAViewAndContinueRepaintTheViewAndKeysStillWork) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard(true));
  ASSERT_NO_FATAL_FAILURE(OpenReport(kNodeReport));
  session_.SendKeys({"s"});
  ASSERT_TRUE(session_.WaitForText(6, kViewColumn, "Serial Port............. : 1 "));
  const CapturedScreen before = session_.Capture();

  session_.SendKeys({"C-z"});
  ExpectTerminalRestored();
  const std::optional<pid_t> pid = session_.ProgramPid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(::kill(*pid, SIGCONT), 0);  // what the shell's fg does, after giving back the terminal
  ASSERT_TRUE(session_.WaitForPaneFormat("#{alternate_on}", "1"));
  ASSERT_TRUE(session_.WaitFor([&before](const CapturedScreen& s) { return s.ShowsTheSameDosScreenAs(before); },
                               "the view repainted as it was"));
  EXPECT_EQ(session_.PaneFormat("#{cursor_flag}"), "0");
  session_.SendKeys({"Enter"});
  ASSERT_TRUE(session_.WaitForText(6, kViewColumn, "Direct Screen Writes.... : Yes "));
  session_.SendKeys({"F10"});
  ASSERT_TRUE(WaitForBareDesktop());
}

}  // namespace
}  // namespace quillmark::e2e::reports
