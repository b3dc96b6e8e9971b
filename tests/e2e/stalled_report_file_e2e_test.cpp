// A report file that is a FIFO whose reader stops: the full-screen program shows the stall
// notice after 3 seconds and Esc gives the report up; a batch report or export says once on
// standard error why it waits, and finishes whole once the reader reads again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "held_report_pipe.h"
#include "program_run.h"

namespace quillmark::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Longer than the 3 seconds the program waits before it tells of the stall.
constexpr auto kStallDeadline = 10s;

using StalledReportFileEndToEnd = ReportEndToEnd;

TEST_F(StalledReportFileEndToEnd, TheFileChoiceShowsTheStallNoticeAndEscGivesTheReportUp) {
  ASSERT_NO_FATAL_FAILURE(StartUsersToFileIntoAHeldPipe());
  ASSERT_TRUE(session_.WaitFor(
      [](const CapturedScreen& s) {
        return s.RowText(20).find("The report file is not taking data. Esc abandons the report.") !=
                   std::string::npos &&
               s.RowText(22).find("USERS.TXT has taken nothing for 3 seconds") != std::string::npos;
      },
      "the stall notice", kStallDeadline));
  session_.SendEscapeAlone();
  EXPECT_TRUE(session_.WaitFor(
      [](const CapturedScreen& s) {
        return s.RowText(20).find("USERS.TXT: the report was given up") != std::string::npos &&
               s.RowText(22).find("what it took stays written") != std::string::npos;
      },
      "the notice of the given-up report"));
  ASSERT_TRUE(held_report_->ReadToTheEnd());  // the program closed its end
  EXPECT_EQ(held_report_->Received().find(HeldUserHeading(kHeldUsers)), std::string::npos);
  session_.SendKeys({"M-x"});
  EXPECT_EQ(session_.WaitForExit(), 0);
}

struct BatchStallCase {
  const char* name;
  std::vector<std::string> arguments;  // after the program; the output is held.txt
  const char* last_text;               // what the whole output ends with
};

void PrintTo(const BatchStallCase& c, std::ostream* out) { *out << c.name; }

class BatchStall : public ::testing::TestWithParam<BatchStallCase> {};

TEST_P(BatchStall, SaysOnceWhyItWaitsAndFinishesWhole) {
  const BatchStallCase& c = GetParam();
  ScratchDirectory work;
  const fs::path board = work / "board";
  ASSERT_TRUE(RunGenerator(work.Path(), board.string(), 3000));
  HeldReportPipe held(board / "held.txt");
  ASSERT_TRUE(held.Valid());
  std::vector<std::string> command = {QUILLMARK_BINARY};
  command.insert(command.end(), c.arguments.begin(), c.arguments.end());
  ProgramRunOptions options;
  options.working_directory = board;
  ProgramRun run;
  std::thread running([&] { run = RunWithoutTerminal(command, options); });
  std::this_thread::sleep_for(4500ms);
  EXPECT_TRUE(held.ReadToTheEnd());
  running.join();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "quillmark: held.txt is not taking data; the report waits for it (Ctrl+C ends the run)\n");
  EXPECT_TRUE(held.Received().ends_with(c.last_text)) << held.Received().substr(held.Received().size() - 200);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BatchStall,
    ::testing::Values(BatchStallCase{"Report", {"report", "users", "--output", "held.txt"}, "\f\r\n"},
                      BatchStallCase{"Export", {"export", "users", "--format", "jsonl", "--output", "held.txt"}, "}\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillmark::e2e
