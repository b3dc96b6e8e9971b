// `quillmark report NAME` against the File choice of the full-screen program on the same
// board: the same bytes for every report, on the sample board, on one whose every data
// file is damaged and on one whose every data file is empty; the same words on standard
// error as in the notice; and the exit statuses of a missing board, an unwritable output
// and a damaged record. The interactive side runs under tmux, the batch side with no
// terminal at all (no controlling terminal, no TERM, no HOME, output into pipes).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "program_run.h"
#include "e2e_support.h"
#include "held_report_pipe.h"
#include "program_commands.h"
#include "reports/fields.h"
#include "reports/report_list.h"
#include "table_case.h"

namespace quillmark::e2e {
namespace {

struct BatchReport {
  std::string hot_letter;      // in the pull-down menu
  std::string title;           // on the status line
  std::string name;            // as `quillmark report` takes it
  std::string file;            // the report file in the current directory
  std::string data_file;       // below the home directory, host separators
  bool decoded_before_prompt;  // System and Node: a damaged record ends them before the prompt
  bool table;                  // the comma-separated table
  bool damaged_on_a_damaged_board;  // a field of its own layout is damaged there
};

// A data file below the home directory with host separators: "MWORK/USERS.DAT".
std::string HostDataFile(std::string_view relative_path) {
  std::string path(relative_path.substr(1));
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// A text field to damage in each report's data file (of its second record where there are
// several): the offset of a field, its width.
struct DataFile {
  std::string path;
  std::size_t damaged_offset;
  std::size_t damaged_width;
};

// The first line of the report's layout whose field, filled without a NUL, damages a record.
const LineLayout* DamageableLine(const ReportData& data) {
  for (const LineLayout& line : data.fields) {
    std::string record(data.record_length, '\0');
    std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(line.rule.offset), line.rule.width, 'X');
    try {
      DecodeLines(std::span(&line, 1), record);
    } catch (const DamagedRecord&) {
      return &line;
    }
  }
  return nullptr;
}

std::vector<DataFile> DamageableRecordFiles() {
  std::vector<DataFile> files;
  for (const ListedReport& listed : ListedReports()) {
    const ReportData& data = listed.report->data;
    const LineLayout* line = data.shape == DataShape::kCommaTable ? nullptr : DamageableLine(data);
    if (!line) continue;
    const std::size_t record = data.shape == DataShape::kRecords ? data.record_length : 0;
    files.push_back({HostDataFile(data.relative_path), record + line->rule.offset, line->rule.width});
  }
  return files;
}
const std::vector<DataFile> kRecordFiles = DamageableRecordFiles();

// Every report of the report list, in its order.
std::vector<BatchReport> ListedBatchReports() {
  std::vector<BatchReport> reports;
  for (const ListedReport& listed : ListedReports()) {
    const ReportDescription& report = *listed.report;
    const bool table = report.data.shape == DataShape::kCommaTable;
    reports.push_back({std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(listed.menu_word.front())))),
                       std::string(report.report_title), std::string(listed.name), std::string(report.output_file_name),
                       HostDataFile(report.data.relative_path), report.data.shape == DataShape::kConfigurationRecord, table,
                       table || DamageableLine(report.data) != nullptr});
  }
  return reports;
}

const std::vector<BatchReport> kBatchReports = ListedBatchReports();

enum class BoardKind { kSample, kDamaged, kEmpty };

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void Overwrite(const std::filesystem::path& path, std::size_t offset, const std::string& bytes) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Trimmed(std::string text) {
  const auto last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// The environment of a cron job: neither TERM nor HOME.
const ProgramRunOptions CronLike(const std::filesystem::path& directory) {
  ProgramRunOptions options;
  options.working_directory = directory;
  options.environment = {{"TERM", std::nullopt}, {"HOME", std::nullopt}, {"TERMINFO", std::nullopt}};
  return options;
}

// What the full-screen program left for one report: the report file (if any) and the
// notice's two lines (if the report failed).
struct InteractiveResult {
  std::optional<std::string> file;
  std::optional<std::pair<std::string, std::string>> notice;
};

class BatchReportEndToEnd : public ReportEndToEnd, public ::testing::WithParamInterface<BoardKind> {
 protected:
  void PrepareBoard() {
    ASSERT_NO_FATAL_FAILURE(MakeBoard());
    if (GetParam() == BoardKind::kDamaged) {
      for (const DataFile& data : kRecordFiles) Overwrite(board_ / data.path, data.damaged_offset, std::string(data.damaged_width, 'X'));
      for (const BatchReport& report : kBatchReports) {
        // A last row that ends early.
        if (report.table) std::ofstream(board_ / report.data_file, std::ios::binary | std::ios::app) << "255,60,3";
      }
    }
    if (GetParam() == BoardKind::kEmpty) {
      for (const BatchReport& report : kBatchReports) std::filesystem::resize_file(board_ / report.data_file, 0);
    }
  }

  static bool ShowsNotice(const CapturedScreen& s) { return s.Text(19, 6, 1) == "┌" && s.Text(23, 6, 1) == "└"; }

  // Runs the report to File through the menu. The next Alt+P (or Alt+X) shows that it ended.
  void RunToFile(const BatchReport& report, InteractiveResult& result) {
    // The notice of the report before stays on the screen until this one's replaces it.
    const CapturedScreen before = session_.Capture();
    const std::string earlier_headline = ShowsNotice(before) ? before.Text(20, 7, 68) : "";
    session_.SendKeys({"M-p"});
    ASSERT_TRUE(session_.WaitForText(kAboutRow, 3, "About Quillmark"));
    session_.SendKeys({report.hot_letter});
    const bool fails = GetParam() == BoardKind::kDamaged && report.damaged_on_a_damaged_board;
    if (!(fails && report.decoded_before_prompt)) {
      ASSERT_TRUE(WaitForPrompt(report.title));
      session_.SendKeys({"f"});
      ASSERT_TRUE(session_.WaitForText(13, 28, "Press any key to continue"));
      session_.SendKeys({"Enter"});
    }
    if (fails) {
      ASSERT_TRUE(session_.WaitFor(
          [&](const CapturedScreen& s) { return ShowsNotice(s) && s.Text(20, 7, 68) != earlier_headline; },
          "the fault's notice", std::chrono::seconds(20)));
      const CapturedScreen screen = session_.Capture();
      result.notice.emplace(Trimmed(screen.Text(20, 7, 68)), Trimmed(screen.Text(22, 7, 68)));
    }
  }
};

TEST_P(BatchReportEndToEnd, WritesTheBytesOfTheFileChoice) {
  ASSERT_NO_FATAL_FAILURE(PrepareBoard());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  std::vector<InteractiveResult> interactive(kBatchReports.size());
  for (std::size_t i = 0; i < kBatchReports.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(RunToFile(kBatchReports[i], interactive[i])) << kBatchReports[i].name;
  }
  session_.SendKeys({"M-x"});
  ASSERT_EQ(session_.WaitForExit(std::chrono::seconds(20)), 0);
  for (std::size_t i = 0; i < kBatchReports.size(); ++i) {
    interactive[i].file = ReadFile(board_ / kBatchReports[i].file);
    std::filesystem::remove(board_ / kBatchReports[i].file);
  }

  for (std::size_t i = 0; i < kBatchReports.size(); ++i) {
    const BatchReport& report = kBatchReports[i];
    SCOPED_TRACE(report.name);
    // A run that fails leaves the last good report as it was; the File choice keeps what
    // it wrote before the fault.
    constexpr const char* kLastGood = "yesterday's report\r\n";
    if (interactive[i].notice) WriteBytes(board_ / report.file, kLastGood);
    const ProgramRun run = RunWithoutTerminal({QUILLMARK_BINARY, "report", report.name}, CronLike(board_));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile(board_ / report.file), interactive[i].notice ? kLastGood : interactive[i].file);
    if (interactive[i].notice) {
      // One line, in the notice's words (the notice cuts long lines to its box).
      EXPECT_EQ(run.status, 1);
      const auto& [headline, reason] = *interactive[i].notice;
      EXPECT_EQ(run.err.rfind("quillmark: " + headline, 0), 0u) << run.err;
      EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      ASSERT_TRUE(interactive[i].file.has_value());
      // The same bytes down a pipe, and under another name.
      const ProgramRun piped = RunWithoutTerminal({QUILLMARK_BINARY, "report", report.name, "--output", "-"}, CronLike(board_));
      EXPECT_EQ(piped.status, 0) << piped.err;
      EXPECT_EQ(piped.out, *interactive[i].file);
      const ProgramRun named =
          RunWithoutTerminal({QUILLMARK_BINARY, "report", report.name, "-o", "elsewhere.txt"}, CronLike(board_));
      EXPECT_EQ(named.status, 0) << named.err;
      EXPECT_EQ(ReadFile(board_ / "elsewhere.txt"), interactive[i].file);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, BatchReportEndToEnd,
                         ::testing::Values(BoardKind::kSample, BoardKind::kDamaged, BoardKind::kEmpty),
                         [](const ::testing::TestParamInfo<BoardKind>& info) {
                           switch (info.param) {
                             case BoardKind::kSample: return std::string("SampleBoard");
                             case BoardKind::kDamaged: return std::string("DamagedFiles");
                             case BoardKind::kEmpty: return std::string("EmptyFiles");
                           }
                           return std::string();
                         });

// The run-time faults a script meets, each with its status and one line on standard error.
class BatchReportFaults : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(RunGenerator(work_.Path(), board_.string())); }

  ProgramRun Report(std::vector<std::string> arguments, const std::filesystem::path& directory) {
    arguments.insert(arguments.begin(), {QUILLMARK_BINARY, "report"});
    return RunWithoutTerminal(arguments, CronLike(directory));
  }

  static void ExpectOneLine(const ProgramRun& run, int status, const std::string& start) {
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(start, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }

  ScratchDirectory work_;
  std::filesystem::path board_ = work_ / "board";
};

TEST_F(BatchReportFaults, NoBoardIsARunTimeFault) {
  std::filesystem::create_directory(work_ / "empty");
  ExpectOneLine(Report({"users"}, work_ / "empty"), 1, "quillmark: QUILMARK.CFG could not be read");
  EXPECT_FALSE(std::filesystem::exists(work_ / "empty" / "USERS.TXT"));
  const ProgramRun run = Report({"users", "--home", (work_ / "no-such-board").string()}, work_ / "empty");
  // The first folder that is missing, as the command line spells it.
  ExpectOneLine(run, 1,
                "quillmark: \\MWORK\\USERS.DAT could not be read: " + (work_ / "no-such-board").string() +
                    " does not exist");
}

// A directory that is not the board (a typo in a crontab) is told of, and nothing is made
// in it: no empty data files; and no export is begun.
TEST_F(BatchReportFaults, AWrongDirectoryIsAFaultAndGetsNothing) {
  const std::filesystem::path wrong = work_ / "wrong";
  std::filesystem::create_directories(wrong / "MWORK");
  const std::string home = wrong.string();
  ExpectOneLine(Report({"users", "--home", home, "--output", (work_ / "USERS.TXT").string()}, board_), 1,
                "quillmark: \\MWORK\\USERS.DAT could not be read: " + (wrong / "MWORK/USERS.DAT").string() +
                    " does not exist");
  ExpectOneLine(Report({"system", "--home", home, "--output", "-"}, board_), 1,
                "quillmark: \\SYSDAT1.DAT could not be read: " + (wrong / "SYSDAT1.DAT").string() + " does not exist");
  for (const BatchReport& report : kBatchReports) {
    const std::string& name = report.name;
    const ProgramRun run =
        RunWithoutTerminal({QUILLMARK_BINARY, "export", name, "--format", "csv", "--home", home}, CronLike(board_));
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_NE(run.err.find(" does not exist\n"), std::string::npos) << run.err;
  }
  std::vector<std::filesystem::path> made;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(wrong)) made.push_back(entry.path());
  EXPECT_EQ(made, std::vector<std::filesystem::path>{wrong / "MWORK"});
}

TEST_F(BatchReportFaults, AnOutputThatCannotBeWrittenIsARunTimeFault) {
  ExpectOneLine(Report({"system", "--output", "no-such-directory/SYSTEM.TXT"}, board_), 1,
                "quillmark: no-such-directory/SYSTEM.TXT could not be created");
  // A full disk: what fitted stays, the rest is a fault.
  if (std::filesystem::exists("/dev/full")) {
    ExpectOneLine(Report({"users", "--output", "/dev/full"}, board_), 1, "quillmark: /dev/full could not be written");
  }
}

// A full filesystem (a small tmpfs in a mount namespace of the run's own), some blocks into
// a report or an export: the write's fault, and yesterday's file as it was with nothing
// left beside it.
TEST_F(BatchReportFaults, AFullFilesystemIsAWriteFaultAndYesterdaysFileStays) {
  if (::geteuid() != 0) GTEST_SKIP() << "a filesystem of the test's own needs root";
  if (RunWithoutTerminal({"/usr/bin/unshare", "-m", "/bin/true"}).status != 0) GTEST_SKIP() << "no mount namespaces";
  const std::filesystem::path large = work_ / "large";
  ASSERT_TRUE(RunGenerator(work_.Path(), large.string(), 5000));
  const std::filesystem::path full = work_ / "full";
  const std::filesystem::path seen = work_ / "seen";
  std::filesystem::create_directory(full);
  std::filesystem::create_directory(seen);
  // In the namespace: the filesystem, yesterday's file, the run; then what the filesystem
  // holds, copied out of it.
  const std::string script =
      "PATH=/usr/sbin:/usr/bin:/sbin:/bin; mount -t tmpfs -o size=512k quillmark-full \"$1\" || exit 99\n"
      "printf 'yesterday\\r\\n' > \"$1/$2\"\n"
      "\"$0\" $3 \"$1/$2\"; status=$?\n"
      "ls -A \"$1\" > \"$4/names\"; cp \"$1/$2\" \"$4/kept\"; exit $status\n";
  const testing::Case<std::string, std::string> cases[] = {
      {"report users --output", "USERS.TXT"},
      {"export users --format csv --output", "users.csv"},
      {"export users --format json --output", "users.json"},
  };
  testing::ForEachCase(cases, [&](const std::string& command, const std::string& name) {
    const ProgramRun run = RunWithoutTerminal({"/usr/bin/unshare", "-m", "--propagation", "private", "/bin/sh", "-c",
                                               script, QUILLMARK_BINARY, full.string(), name, command, seen.string()},
                                              CronLike(large));
    ExpectOneLine(run, 1, "quillmark: " + (full / name).string() + " could not be written: No space left on device");
    EXPECT_EQ(ReadFile(seen / "kept"), "yesterday\r\n");
    EXPECT_EQ(ReadFile(seen / "names"), name + "\n");
  });
}

// Standard output sent to a file gets the report file's bytes, written by the thread of a
// regular file, or on the main thread when standard error goes to the same file.
TEST_F(BatchReportFaults, StandardOutputIntoAFileGetsTheReportFilesBytes) {
  const std::filesystem::path large = work_ / "large";
  ASSERT_TRUE(RunGenerator(work_.Path(), large.string(), 1000));
  ASSERT_EQ(Report({"users", "--output", "whole.txt"}, large).status, 0);
  const std::optional<std::string> whole = ReadFile(large / "whole.txt");
  ASSERT_TRUE(whole && whole->size() > 4 * 256 * 1024);
  for (const std::string redirection : {"> out.txt", "> out.txt 2>&1"}) {
    const ProgramRun run = RunWithoutTerminal(
        {"/bin/sh", "-c", "exec \"$0\" report users --output - " + redirection, QUILLMARK_BINARY}, CronLike(large));
    EXPECT_EQ(run.status, 0) << redirection;
    EXPECT_TRUE(ReadFile(large / "out.txt") == whole) << redirection;
  }
}

TEST_F(BatchReportFaults, ADamagedRecordFailsTheRunAndTheLastGoodReportStays) {
  ASSERT_EQ(Report({"users"}, board_).status, 0);
  const std::optional<std::string> last_good = ReadFile(board_ / "USERS.TXT");
  ASSERT_TRUE(last_good.has_value());
  Overwrite(board_ / "MWORK/USERS.DAT", 2 * 256, std::string(31, 'X'));  // user 3's name
  const ProgramRun run = Report({"users"}, board_);
  ExpectOneLine(run, 1, "quillmark: USERS.DAT record 3 is damaged: its User Name has no end");
  EXPECT_EQ(ReadFile(board_ / "USERS.TXT"), last_good);
  // Nor is its new version left behind.
  for (const auto& entry : std::filesystem::directory_iterator(board_)) {
    EXPECT_EQ(entry.path().filename().string().find("USERS.TXT."), std::string::npos) << entry.path();
  }
}

// With --skip-damaged the pages of the damaged records are left out, each said once on
// standard error, and the rest is what the File choice writes of them.
TEST_F(BatchReportFaults, SkipDamagedLeavesOutTheDamagedPagesAndGoesOn) {
  ASSERT_EQ(Report({"users", "--quiet"}, board_).status, 0);
  const std::optional<std::string> whole = ReadFile(board_ / "USERS.TXT");
  ASSERT_TRUE(whole.has_value());
  std::vector<std::string> pages;
  for (std::size_t start = 0, end; (end = whole->find("\f\r\n", start)) != std::string::npos; start = end + 3) {
    pages.push_back(whole->substr(start, end + 3 - start));
  }
  ASSERT_GT(pages.size(), 5u);
  Overwrite(board_ / "MWORK/USERS.DAT", 2 * 256, std::string(31, 'X'));  // user 3's name
  Overwrite(board_ / "MWORK/USERS.DAT", 4 * 256, std::string(31, 'X'));  // user 5's
  const ProgramRun run = Report({"users", "--skip-damaged", "--quiet"}, board_);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "quillmark: USERS.DAT record 3 is damaged: its User Name has no end (no NUL byte); its page is left out\n"
            "quillmark: USERS.DAT record 5 is damaged: its User Name has no end (no NUL byte); its page is left out\n");
  std::string expected;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i != 2 && i != 4) expected += pages[i];
  }
  EXPECT_EQ(ReadFile(board_ / "USERS.TXT"), expected);

  // The System report's one record: nothing is left to write.
  Overwrite(board_ / "SYSDAT1.DAT", 0, std::string(41, 'X'));
  const ProgramRun system = Report({"system", "--skip-damaged"}, board_);
  EXPECT_EQ(system.status, 0);
  EXPECT_EQ(system.err.rfind("quillmark: SYSDAT1.DAT record 1 is damaged: ", 0), 0u) << system.err;
  EXPECT_EQ(ReadFile(board_ / "SYSTEM.TXT"), std::string());
  ExpectOneLine(Report({"system"}, board_), 1, "quillmark: SYSDAT1.DAT record 1 is damaged: ");
}

// Another QUILMARK.CFG, or another home directory, name the same board: the same bytes,
// written in the current directory.
TEST_F(BatchReportFaults, ConfigAndHomeNameTheBoardFromAnyDirectory) {
  ASSERT_EQ(Report({"users"}, board_).status, 0);
  const std::optional<std::string> expected = ReadFile(board_ / "USERS.TXT");
  ASSERT_TRUE(expected.has_value());
  const std::filesystem::path elsewhere = work_ / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  std::string upper_cased_home = board_.string();
  for (char& c : upper_cased_home) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The options after the report's name.
  const quillmark::testing::Case<std::vector<std::string>> cases[] = {
      {{"--config", (board_ / "QUILMARK.CFG").string()}, {}},
      {{"--home", board_.string()}, {}, "no QUILMARK.CFG"},
      {{"--home", upper_cased_home}, {}, "in other letter case"},
  };
  quillmark::testing::ForEachCase(cases, [&](const std::vector<std::string>& options) {
    std::filesystem::remove(elsewhere / "USERS.TXT");
    std::vector<std::string> arguments = {"users"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const ProgramRun run = Report(arguments, elsewhere);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(elsewhere / "USERS.TXT"), expected);
  });
}

// As in the full-screen program, the reports need only line 1; the printer needs line 2.
TEST_F(BatchReportFaults, WithoutAPrinterLineOnlyThePrinterFails) {
  WriteBytes(board_ / "QUILMARK.CFG", board_.string() + "\r\n");
  const ProgramRun saved = Report({"system"}, board_);
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_TRUE(std::filesystem::exists(board_ / "SYSTEM.TXT"));
  ExpectOneLine(Report({"system", "--printer"}, board_), 1, "quillmark: The printer could not be opened");
}

// Line 2 of QUILMARK.CFG quoted in the message: its control bytes and its byte-order mark
// are written out, so none reaches the terminal that shows standard error.
TEST_F(BatchReportFaults, APrinterNameWithControlBytesIsWrittenOutInTheMessage) {
  WriteBytes(board_ / "QUILMARK.CFG", board_.string() + "\r\nLP\x1b[31mT\x07\xef\xbb\xbf\r\n");
  const ProgramRun run = Report({"system", "--printer"}, board_);
  ExpectOneLine(run, 1, "quillmark: Printer LP\\x1B[31MT\\x07<U+FEFF> could not be opened: ");
  EXPECT_TRUE(std::none_of(run.err.begin(), run.err.end() - 1, [](char c) { return c >= 0 && c < 0x20; })) << run.err;
}

TEST_F(BatchReportFaults, UsageErrorsExitTwo) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"user-list"}, {}, {"users", "--printer", "--output", "x"}, {"users", "--bogus"}}) {
    const ProgramRun run = Report(arguments, board_);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("quillmark report: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("\nTry 'quillmark report --help' for more information.\n"), std::string::npos) << run.err;
  }
  const ProgramRun unknown = Report({"user-list"}, board_);
  EXPECT_NE(unknown.err.find("system, node, users, conferences, file-areas, events, daily-limits"), std::string::npos)
      << unknown.err;
}

// --utf8: the File choice's text for people and other programs. Each code page 437 letter
// is itself and a NUL a blank, with the lines and pages as they are: what iconv's CP437
// makes of the file once its NULs are blanks. Without --utf8, the bytes stay the board's.
using BatchUtf8Text = BatchReportFaults;

TEST_F(BatchUtf8Text, IsTheFileChoicesTextWithEachLetterAsItself) {
  WriteCodePageLetters(board_);
  // The report; its file, and lines its text must hold.
  const quillmark::testing::Case<std::string, std::tuple<std::string, std::vector<std::string>>> cases[] = {
      {"system", {"SYSTEM.TXT", {kBoardNameLine}}},
      {"users", {"USERS.TXT", {kUserNameLine, kUserCityLine}}},
      {"file-areas", {"FAREA.TXT", {}}},
  };
  quillmark::testing::ForEachCase(cases, [this](const std::string& name, const std::string& file_name,
                                                const std::vector<std::string>& lines) {
    ASSERT_EQ(Report({name}, board_).status, 0);
    const std::optional<std::string> file = ReadFile(board_ / file_name);
    ASSERT_TRUE(file.has_value());
    std::string blanked = *file;
    std::replace(blanked.begin(), blanked.end(), '\0', ' ');
    ProgramRunOptions iconv;
    iconv.input = blanked;
    const ProgramRun expected = RunWithoutTerminal({"/usr/bin/iconv", "-f", "CP437", "-t", "UTF-8"}, iconv);
    ASSERT_EQ(expected.status, 0) << expected.err;

    const ProgramRun piped = Report({name, "--utf8", "--output", "-"}, board_);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, expected.out);
    for (const std::string& line : lines) EXPECT_NE(piped.out.find(line + "\r\n"), std::string::npos) << line;
    ASSERT_EQ(Report({name, "--utf8", "-o", "text.txt"}, board_).status, 0);
    EXPECT_EQ(ReadFile(board_ / "text.txt"), expected.out);
    ASSERT_EQ(Report({name, "--utf8"}, board_).status, 0);
    EXPECT_EQ(ReadFile(board_ / file_name), expected.out);
    EXPECT_EQ(Report({name, "--output", "-"}, board_).out, *file);
  });
  EXPECT_EQ(Report({"system", "--utf8", "--printer"}, board_).status, 2);
}

// --printer prints what the Printer choice prints: on a printer port, lines of at most 80
// characters handed to the spooler (a fake lp on PATH that keeps the job), and on a printer
// given as a host path, the report appended to that file.
class BatchPrinter : public ReportEndToEnd {
 protected:
  void SetUp() override {
    ReportEndToEnd::SetUp();
    if (IsSkipped()) return;
    if (HostHasPrinterPort()) GTEST_SKIP() << "this host has a printer port, so lp would not be used";
    ASSERT_NO_FATAL_FAILURE(MakeBoard());
    WriteFakeCommand(bin_, "lp", "cat > '" + (work_ / "job").string() + "'");
  }

  // The Printer choice of the full-screen program, with the fake lp on its PATH.
  std::optional<std::string> PrintedInteractively(const ReportEntry& report) {
    StartOptions options;
    options.commands = bin_;
    EXPECT_NO_FATAL_FAILURE(session_.Start({QUILLMARK_BINARY}, board_, options));
    EXPECT_TRUE(session_.WaitForText(25, 19, kBanner));
    EXPECT_NO_FATAL_FAILURE(PrintReport(report));
    EXPECT_NO_FATAL_FAILURE(OpenReport(report));  // the report has ended, lp with it
    session_.SendEscapeAlone();
    session_.SendKeys({"M-x"});
    EXPECT_EQ(session_.WaitForExit(), 0);
    return ReadFile(work_ / "job");
  }

  ProgramRun PrintedInBatch(const std::string& name) {
    ProgramRunOptions options = CronLike(board_);
    options.commands = bin_;
    return RunWithoutTerminal({QUILLMARK_BINARY, "report", name, "--printer"}, options);
  }

  std::filesystem::path bin_ = work_ / "bin";
};

TEST_F(BatchPrinter, APrinterPortGetsThePrinterChoicesLines) {
  const std::optional<std::string> interactive = PrintedInteractively(kUsersReport);
  ASSERT_TRUE(interactive.has_value());
  std::filesystem::remove(work_ / "job");
  const ProgramRun run = PrintedInBatch("users");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadFile(work_ / "job"), interactive);
}

TEST_F(BatchPrinter, APrinterThatIsAHostPathGetsTheReportAppended) {
  WriteBytes(work_ / "printer.out", "earlier\r\n");
  std::ofstream(board_ / "QUILMARK.CFG", std::ios::binary) << board_.string() << "\r\n" << (work_ / "printer.out").string() << "\r\n";
  ASSERT_EQ(RunWithoutTerminal({QUILLMARK_BINARY, "report", "system"}, CronLike(board_)).status, 0);
  const ProgramRun run = PrintedInBatch("system");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(work_ / "printer.out"), "earlier\r\n" + ReadFile(board_ / "SYSTEM.TXT").value_or("?"));
}

TEST_F(BatchPrinter, NoPrinterIsARunTimeFault) {
  std::filesystem::remove(bin_ / "lp");
  ProgramRunOptions options = CronLike(board_);
  options.commands = bin_;
  const ProgramRun run = RunWithoutTerminal({QUILLMARK_BINARY, "report", "node", "--printer"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("quillmark: Printer LPT1 could not be opened", 0), 0u) << run.err;
}

// A printer that takes nothing for a while: nobody can press Esc in a scheduled run, so the
// run waits for it, says once on standard error why it waits, and prints the report whole
// once the printer reads again. The printer is a FIFO that the test holds unread for
// longer than the program's patience.
TEST_F(BatchReportFaults, APrinterThatStallsIsWaitedForAndSaidSo) {
  ASSERT_TRUE(RunGenerator(work_.Path(), board_.string(), 400, true));  // more than a pipe holds
  ASSERT_EQ(Report({"users"}, board_).status, 0);
  const std::filesystem::path fifo = work_ / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(board_ / "QUILMARK.CFG", std::ios::binary) << board_.string() << "\r\n" << fifo.string() << "\r\n";
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::string printed;
  std::thread printer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(4500));
    pollfd readable = {reader, POLLIN, 0};
    char block[65536];
    for (;;) {
      ::poll(&readable, 1, 20000);
      const ssize_t got = ::read(reader, block, sizeof block);
      if (got > 0) printed.append(block, static_cast<std::size_t>(got));
      if (got == 0 || (got < 0 && errno != EAGAIN)) break;
    }
  });
  const ProgramRun run = Report({"users", "--printer"}, board_);
  printer.join();
  ::close(reader);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "quillmark: The printer is not taking data; the report waits for it (Ctrl+C ends the run)\n");
  EXPECT_EQ(printed, ReadFile(board_ / "USERS.TXT").value_or("?"));
}

// The progress line of a run that takes more than a second: the output is a pipe that the
// test does not read for the first 1.5 seconds.
class BatchProgress : public ::testing::Test {
 protected:
  static constexpr long kUsers = 3000;
  void SetUp() override { ASSERT_TRUE(RunGenerator(work_.Path(), board_.string(), kUsers)); }

  // Runs `report users` into the held pipe, on a terminal or not; what went to the terminal
  // (or to standard error).
  std::string RunHeld(bool on_terminal, std::vector<std::string> extra = {}) {
    HeldReportPipe held(board_ / "held.txt");
    EXPECT_TRUE(held.Valid());
    held.SetCapacity(4096);
    std::vector<std::string> command = {QUILLMARK_BINARY, "report", "users", "--output", "held.txt"};
    command.insert(command.end(), extra.begin(), extra.end());
    std::string shown;
    int status = -1;
    std::thread run([&] {
      if (on_terminal) {
        const TerminalRun result = RunOnPseudoTerminal(command, CronLike(board_));
        status = result.status;
        shown = result.written;
      } else {
        const ProgramRun result = RunWithoutTerminal(command, CronLike(board_));
        status = result.status;
        shown = result.out + result.err;
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(held.ReadToTheEnd());
    run.join();
    EXPECT_EQ(status, 0) << shown;
    EXPECT_NE(held.Received().find("User 3000 of 3000: "), std::string::npos);
    std::filesystem::remove(board_ / "held.txt");
    return shown;
  }

  ScratchDirectory work_;
  std::filesystem::path board_ = work_ / "board";
};

TEST_F(BatchProgress, ShowsRecordsDoneOfTheCountOnATerminalAndClearsTheLine) {
  const std::string shown = RunHeld(true);
  ASSERT_NE(shown.find("\rUSERS.DAT: "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" of 3000 records ("), std::string::npos) << shown;
  EXPECT_NE(shown.find(" records/s"), std::string::npos) << shown;
  // Blanked out at the end: a carriage return, blanks, a carriage return, and nothing after.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.back(), '\r');
  const std::size_t blanks_start = shown.rfind('\r', shown.size() - 2);
  ASSERT_NE(blanks_start, std::string::npos);
  EXPECT_EQ(shown.substr(blanks_start + 1, shown.size() - blanks_start - 2).find_first_not_of(' '),
            std::string::npos);
}

TEST_F(BatchProgress, SaysNothingWithQuietOrWhereStandardErrorIsNoTerminal) {
  EXPECT_EQ(RunHeld(true, {"--quiet"}), "");
  EXPECT_EQ(RunHeld(false), "");
}

}  // namespace
}  // namespace quillmark::e2e
