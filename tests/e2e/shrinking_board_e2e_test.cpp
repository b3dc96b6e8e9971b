// USERS.DAT cut short while a report runs: `report`, `export` and the File choice stop
// with a fault naming the file and the record that is gone (exit 1 in batch), and none
// writes a blank user. The output is a FIFO the test holds, so the cut comes for sure in
// the middle of the report.
#include <gtest/gtest.h>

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

constexpr long kUsers = 3000;
constexpr const char* kGoneStart = "USERS.DAT became shorter during the report: record ";
constexpr const char* kGoneEnd = " of 3,000 is gone";

// A blank user as the report would print it: a heading with no name.
bool HasBlankUser(const std::string& text) { return text.find(" of 3000: \r\n") != std::string::npos; }

struct BatchShrinkCase {
  const char* name;
  std::vector<std::string> arguments;  // after the program, the output is held.txt
  const char* first_text;              // what shows the run is under way
};

void PrintTo(const BatchShrinkCase& c, std::ostream* out) { *out << c.name; }

class BatchShrink : public ::testing::TestWithParam<BatchShrinkCase> {};

TEST_P(BatchShrink, StopsWithTheFaultAndNoBlankRecord) {
  const BatchShrinkCase& c = GetParam();
  ScratchDirectory work;
  const fs::path board = work / "board";
  ASSERT_TRUE(RunGenerator(work.Path(), board.string(), kUsers));
  HeldReportPipe held(board / "held.txt");
  ASSERT_TRUE(held.Valid());
  std::vector<std::string> command = {QUILLMARK_BINARY};
  command.insert(command.end(), c.arguments.begin(), c.arguments.end());
  ProgramRunOptions options;
  options.working_directory = board;
  ProgramRun run;
  std::thread running([&] { run = RunWithoutTerminal(command, options); });
  EXPECT_TRUE(held.ReadUntil(c.first_text));
  fs::resize_file(board / "MWORK" / "USERS.DAT", 10 * 256);
  EXPECT_TRUE(held.ReadToTheEnd());
  running.join();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind(std::string("quillmark: ") + kGoneStart, 0), 0u) << run.err;
  EXPECT_NE(run.err.find(kGoneEnd), std::string::npos) << run.err;
  EXPECT_FALSE(HasBlankUser(held.Received()));
  EXPECT_EQ(held.Received().find(",,,,,,,,,,"), std::string::npos) << "a blank exported user";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BatchShrink,
    ::testing::Values(BatchShrinkCase{"Report", {"report", "users", "--output", "held.txt"}, "User 2 of 3000: "},
                      BatchShrinkCase{"Export", {"export", "users", "--format", "csv", "--output", "held.txt"}, "\n2,"}),
    [](const auto& info) { return std::string(info.param.name); });

using FileChoiceShrinkEndToEnd = ReportEndToEnd;

TEST_F(FileChoiceShrinkEndToEnd, StopsWithTheFaultsNotice) {
  ASSERT_NO_FATAL_FAILURE(StartUsersToFileIntoAHeldPipe());
  ASSERT_TRUE(held_report_->ReadUntil(HeldUserHeading(2)));
  fs::resize_file(board_ / "MWORK" / "USERS.DAT", 10 * 256);
  ASSERT_TRUE(held_report_->ReadToTheEnd());
  EXPECT_TRUE(session_.WaitFor(
      [](const CapturedScreen& s) {
        return s.RowText(20).find("USERS.DAT became shorter during the report") != std::string::npos &&
               s.RowText(22).find(kGoneEnd) != std::string::npos;
      },
      "the notice of the shortened file"));
  EXPECT_FALSE(HasBlankUser(held_report_->Received()));
  session_.SendKeys({"M-x"});
  EXPECT_EQ(session_.WaitForExit(), 0);
}

using ViewShrinkEndToEnd = ReportEndToEnd;

TEST_F(ViewShrinkEndToEnd, TheScreenViewStopsWithTheFaultsNotice) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  ASSERT_NO_FATAL_FAILURE(OpenReport(kUsersReport));
  session_.SendKeys({"s"});
  ASSERT_TRUE(session_.WaitForText(4, kViewColumn, "User 1 of 25: "));
  fs::resize_file(board_ / "MWORK" / "USERS.DAT", 256);
  for (int page = 0; page < 3; ++page) session_.SendKeys({"Enter"});
  EXPECT_TRUE(session_.WaitFor(
      [](const CapturedScreen& s) {
        return s.RowText(20).find("USERS.DAT became shorter during the report") != std::string::npos &&
               s.RowText(22).find("record 2 of 25 is gone") != std::string::npos;
      },
      "the notice of the shortened file"));
  session_.SendKeys({"M-x"});
  EXPECT_EQ(session_.WaitForExit(), 0);
}

}  // namespace
}  // namespace quillmark::e2e
