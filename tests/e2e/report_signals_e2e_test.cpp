// Signals that arrive while a report runs: the ending signals inside a view and in the
// middle of writing a large report file leave the shell's terminal as it was and the
// process gone at once; Ctrl+Z and fg leave the view and come back to it, keys working.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "e2e_support.h"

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
