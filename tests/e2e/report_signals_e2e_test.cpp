// Signals that arrive while a report runs: the ending signals inside a view and in the
// middle of writing a large report file leave the shell's terminal as it was and the
// process gone at once; Ctrl+Z and fg leave the view and come back to it, keys working.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "report_e2e_support.h"

namespace quillmark::e2e::reports {
namespace {

class ReportSignalEndToEnd : public ReportEndToEnd {
 protected:
  // A board of 200,000 users, the Users report sent to File, and its notice confirmed:
  // the program is then writing USERS.TXT for a good while.
  void StartWritingALargeUsersFile() {
    ASSERT_NO_FATAL_FAILURE(MakeBoard(200000));
    ASSERT_NO_FATAL_FAILURE(StartProgram(true));
    ASSERT_NO_FATAL_FAILURE(OpenReport(kUsersReport));
    session_.SendKeys({"f"});
    ASSERT_TRUE(session_.WaitForText(13, 28, "Press any key to continue"));
    session_.SendKeys({"Enter"});
  }
};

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
  EXPECT_EQ(session_.WaitForExit(1s), 128 + c.signal_number);
  EXPECT_FALSE(session_.ProgramRunning());
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ViewSignalEndToEnd,
    ::testing::Values(ViewSignalCase{"TermInSystem", kSystemReport, "Velbox System Configuration", SIGTERM, false},
                      ViewSignalCase{"HangupInUsers", kUsersReport, "User 1 of 25: Gordon Pell", SIGHUP, false},
                      ViewSignalCase{"CtrlCInDailyLimits", kDailyLimitsReport, "Daily Limits Information", SIGINT,
                                     true}),
    [](const auto& info) { return std::string(info.param.name); });

std::uintmax_t FileSize(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

// The last bytes of a file.
std::string Tail(const std::filesystem::path& path, std::size_t length) {
  std::ifstream in(path, std::ios::binary);
  const std::uintmax_t size = FileSize(path);
  in.seekg(static_cast<std::streamoff>(size > length ? size - length : 0));
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ReportSignalEndToEnd, TermWhileWritingALargeUsersFileEndsAtOnceWithTheTerminalRestored) {
  ASSERT_NO_FATAL_FAILURE(StartWritingALargeUsersFile());
  const std::filesystem::path report = board_ / "USERS.TXT";
  // Signalled while the file still grows: it holds some pages but not yet the last user's.
  const auto give_up = std::chrono::steady_clock::now() + 5s;
  while (FileSize(report) == 0 && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(5ms);
  ASSERT_GT(FileSize(report), 0u) << "USERS.TXT was not written";
  const std::optional<pid_t> pid = session_.ProgramPid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(::kill(*pid, SIGTERM), 0);

  EXPECT_EQ(session_.WaitForExit(1s), 128 + SIGTERM);
  EXPECT_FALSE(session_.ProgramRunning());
  ExpectTerminalRestored();
  const std::string last_bytes = Tail(report, 4096);
  if (last_bytes.find("User 200000 of 200000:") != std::string::npos) {
    GTEST_SKIP() << "the whole file was written before the signal arrived";
  }
  const std::uintmax_t size = FileSize(report);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(FileSize(report), size) << "the file still grows after the process ended";
}

TEST_F(ReportSignalEndToEnd, CtrlZWhileWritingALargeUsersFileAndContinueRepaintTheNotice) {
  ASSERT_NO_FATAL_FAILURE(StartWritingALargeUsersFile());
  ASSERT_TRUE(session_.WaitForText(12, 50, "Please Wait!"));
  session_.SendKeys({"C-z"});
  ExpectTerminalRestored();
  const std::optional<pid_t> pid = session_.ProgramPid();
  ASSERT_TRUE(pid);
  const std::filesystem::path report = board_ / "USERS.TXT";
  ASSERT_EQ(::kill(*pid, SIGCONT), 0);
  // Back in full screen while the file is still being written, the notice is painted again.
  ASSERT_TRUE(session_.WaitForPaneFormat("#{alternate_on}", "1"));
  ASSERT_TRUE(session_.WaitForText(12, 20, "Now Printing Records to File, "));
  if (Tail(report, 4096).find("User 200000 of 200000:") != std::string::npos) {
    GTEST_SKIP() << "the whole file was written before the notice could be checked";
  }
  ASSERT_TRUE(session_.WaitForText(25, 19, kBanner, 20s));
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
