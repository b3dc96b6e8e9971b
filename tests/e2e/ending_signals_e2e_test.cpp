// Every signal that ends the program, seen from outside: the full-screen program gives the
// shell its terminal back for each of them; a print job through lp is never submitted half
// when a signal ends the program (the fake lp on PATH says "submitted" only once its input
// has ended, as lp submits its job); the batch progress line is blanked; a file past the
// size limit (ulimit -f) is a write fault, not a silent end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

#include "e2e_support.h"
#include "program_commands.h"
#include "program_run.h"
#include "table_case.h"

namespace quillmark::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Polls for a file's first line (a process id a script wrote), up to a deadline.
std::optional<pid_t> WaitForPidIn(const fs::path& path, std::chrono::milliseconds deadline = 20s) {
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    std::istringstream text(ReadWhole(path));
    long pid = 0;
    if (text >> pid && pid > 0) return static_cast<pid_t>(pid);
    if (std::chrono::steady_clock::now() >= give_up) return std::nullopt;
    std::this_thread::sleep_for(20ms);
  }
}

const ProgramRunOptions InBoard(const fs::path& board, const std::optional<fs::path>& bin = std::nullopt) {
  ProgramRunOptions options;
  options.working_directory = board;
  options.environment = {{"TERM", std::nullopt}, {"HOME", std::nullopt}};
  if (bin) options.commands = *bin;
  return options;
}

// ---- The terminal back after every signal that ends the program ------------------------------

struct EndingSignalCase {
  const char* name;
  int signal_number;
};

void PrintTo(const EndingSignalCase& c, std::ostream* out) { *out << c.name; }

class EndingSignalEndToEnd : public ReportEndToEnd, public ::testing::WithParamInterface<EndingSignalCase> {};

TEST_P(EndingSignalEndToEnd, LeavesTheShellsTerminalAsItWas) {
  const EndingSignalCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard(true));
  ASSERT_NO_FATAL_FAILURE(OpenReport(kUsersReport));
  const std::optional<pid_t> pid = session_.ProgramPid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(::kill(*pid, c.signal_number), 0);
  EXPECT_EQ(session_.WaitForExit(), 128 + c.signal_number);
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignalEndToEnd,
    ::testing::Values(EndingSignalCase{"Usr1", SIGUSR1}, EndingSignalCase{"Usr2", SIGUSR2},
                      EndingSignalCase{"Alarm", SIGALRM}, EndingSignalCase{"CpuLimit", SIGXCPU},
                      EndingSignalCase{"BadSystemCall", SIGSYS}, EndingSignalCase{"Trap", SIGTRAP},
                      EndingSignalCase{"VirtualAlarm", SIGVTALRM}, EndingSignalCase{"Profiling", SIGPROF},
                      EndingSignalCase{"Power", SIGPWR}, EndingSignalCase{"Io", SIGIO},
                      EndingSignalCase{"StackFault", SIGSTKFLT}, EndingSignalCase{"FirstRealTime", SIGRTMIN},
                      EndingSignalCase{"LastRealTime", SIGRTMAX}),
    [](const auto& info) { return std::string(info.param.name); });

// A killed process whose parent has ended stays a zombie until its new parent reaps it,
// which a busy machine may do late: dead or a zombie both count as ended.
bool EndsWithin(pid_t pid, std::chrono::milliseconds deadline) {
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
    const auto name_end = stat.rfind(')');
    if (stat.empty() || name_end == std::string::npos) return true;
    if (name_end + 2 < stat.size() && stat[name_end + 2] == 'Z') return true;
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(20ms);
  }
}

// ---- No half print job ------------------------------------------------------------------------

// A fake lp that reads its job slowly (so the report is in the middle of its writes) and
// logs the submission only after the end of its input, as lp submits a job then.
class HalfJobEndToEnd : public ReportEndToEnd {
 protected:
  void SetUp() override {
    ReportEndToEnd::SetUp();
    if (IsSkipped()) return;
    if (HostHasPrinterPort()) GTEST_SKIP() << "this host has a printer port, so lp would not be used";
    ASSERT_NO_FATAL_FAILURE(MakeBoard(kHeldUsers));
    WriteFakeCommand(bin_, "lp", "echo $PPID > '" + (work_ / "program.pid").string() + "'\n" +
                                 "echo $$ > '" + (work_ / "lp.pid").string() + "'\n" +
                                 "sleep 1\n" +
                                 "cat > '" + (work_ / "job").string() + "'\n" +
                                 "echo submitted >> '" + (work_ / "lp.log").string() + "'");
  }

  // After the program has ended: give a surviving lp the time to finish its job.
  void ExpectNoJobSubmitted() {
    std::this_thread::sleep_for(2s);
    EXPECT_FALSE(fs::exists(work_ / "lp.log")) << "lp submitted the half report";
    const std::optional<pid_t> lp = WaitForPidIn(work_ / "lp.pid", 0ms);
    ASSERT_TRUE(lp);
    EXPECT_TRUE(EndsWithin(*lp, 5s)) << "lp outlived the program";
  }

  fs::path bin_ = work_ / "bin";
};

TEST_F(HalfJobEndToEnd, TermDuringABatchPrintKillsLpBeforeItsInputEnds) {
  ProgramRun run;
  std::thread printing([&] {
    run = RunWithoutTerminal({QUILLMARK_BINARY, "report", "users", "--printer"}, InBoard(board_, bin_));
  });
  const std::optional<pid_t> program = WaitForPidIn(work_ / "program.pid");
  if (program) ::kill(*program, SIGTERM);
  printing.join();
  ASSERT_TRUE(program);
  EXPECT_EQ(run.status, 128 + SIGTERM) << run.err;
  ExpectNoJobSubmitted();
}

TEST_F(HalfJobEndToEnd, HangupDuringAPrintFromTheMenuKillsLpBeforeItsInputEnds) {
  StartOptions options;
  options.commands = bin_;
  ASSERT_NO_FATAL_FAILURE(StartProgram(true, options));
  ASSERT_NO_FATAL_FAILURE(PrintReport(kUsersReport));
  const std::optional<pid_t> program = WaitForPidIn(work_ / "program.pid");
  ASSERT_TRUE(program);
  ASSERT_EQ(::kill(*program, SIGHUP), 0);
  EXPECT_EQ(session_.WaitForExit(), 128 + SIGHUP);
  ExpectTerminalRestored();
  ExpectNoJobSubmitted();
}

// ---- The progress line after a signal ---------------------------------------------------------

TEST(BatchSignalEnd, TermBlanksTheProgressLine) {
  ScratchDirectory work;
  const fs::path board = work / "board";
  ASSERT_TRUE(RunGenerator(work.Path(), board.string(), 3000));
  HeldReportPipe held(board / "held.txt");
  ASSERT_TRUE(held.Valid());
  held.SetCapacity(4096);
  TerminalRun run;
  std::thread reporting([&] {
    run = RunOnPseudoTerminal({"/bin/sh", "-c", "echo $$ > program.pid; exec \"$0\" report users --output held.txt",
                               QUILLMARK_BINARY},
                              InBoard(board));
  });
  const std::optional<pid_t> program = WaitForPidIn(board / "program.pid");
  // The progress line shows once the run has taken a second: hold it well past that (a
  // start under the sanitizers on a busy machine takes part of it), then let it get on
  // well into the report.
  std::this_thread::sleep_for(3000ms);
  EXPECT_TRUE(held.ReadUntil("User 1500 of 3000: "));
  std::this_thread::sleep_for(300ms);
  if (program) ::kill(*program, SIGTERM);
  reporting.join();
  ASSERT_TRUE(program);
  EXPECT_EQ(run.status, 128 + SIGTERM);
  const std::string& shown = run.written;
  ASSERT_NE(shown.find("\rUSERS.DAT: "), std::string::npos) << shown;
  // The last thing on the terminal: a carriage return, blanks, a carriage return.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.back(), '\r');
  const std::size_t blanks_start = shown.rfind('\r', shown.size() - 2);
  ASSERT_NE(blanks_start, std::string::npos);
  const std::string blanks = shown.substr(blanks_start + 1, shown.size() - blanks_start - 2);
  EXPECT_FALSE(blanks.empty());
  EXPECT_EQ(blanks.find_first_not_of(' '), std::string::npos) << shown;
}

// ---- SIGKILL, which no handler sees -------------------------------------------------------------

// What one of the process's own descriptors (3 and up) leads to, as the kernel names it.
using DescriptorCheck = std::function<bool(const std::string& leads_to)>;

bool HasDescriptor(pid_t pid, const DescriptorCheck& check) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    if (std::stoi(entry.path().filename().string()) < 3) continue;
    std::error_code unreadable;
    if (check(fs::read_symlink(entry.path(), unreadable).string())) return true;
  }
  return false;
}

// Runs `arguments` (after the program's path) in `board` and sends it `signal_number` as
// soon as `under_way` says its output has begun, in the middle of the report; false when it
// ended before, or otherwise than by the signal.
bool KillMidReport(const fs::path& board, const std::string& arguments, const std::function<bool(pid_t)>& under_way,
                   const std::optional<fs::path>& bin = {}, int signal_number = SIGKILL) {
  const fs::path pid_file = board.parent_path() / "program.pid";
  fs::remove(pid_file);
  ProgramRun run;
  std::thread running([&] {
    run = RunWithoutTerminal(
        {"/bin/sh", "-c", "echo $$ > '" + pid_file.string() + "'; exec \"$0\" " + arguments, QUILLMARK_BINARY},
        InBoard(board, bin));
  });
  const std::optional<pid_t> program = WaitForPidIn(pid_file);
  bool killed = false;
  if (program) {
    for (int wait = 0; wait < 50000 && !under_way(*program); ++wait) std::this_thread::sleep_for(100us);
    killed = ::kill(*program, signal_number) == 0;
  }
  running.join();
  return killed && run.status == 128 + signal_number;
}

std::vector<std::string> NamesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A report or export killed midway (by SIGKILL, which no handler sees, or by SIGTERM, which
// arrives while the output's thread writes) leaves the directory as it was: no new version
// of the file, named or not, and yesterday's file byte for byte.
TEST(KilledRun, AReportOrExportKilledMidwayLeavesNothingBehind) {
  ScratchDirectory work;
  const fs::path board = work / "board";
  ASSERT_TRUE(RunGenerator(work.Path(), board.string(), 20000));
  for (const char* output : {"USERS.TXT", "users.csv"}) {
    std::ofstream(board / output, std::ios::binary) << "yesterday\r\n";
  }
  const std::vector<std::string> before = NamesIn(board);
  for (const int signal_number : {SIGKILL, SIGTERM}) {
    for (const char* arguments : {"report users", "export users --format csv --output users.csv"}) {
      // The new version of the output, named beside it or unnamed there.
      const auto new_version = [&](pid_t program) {
        return HasDescriptor(program, [&](const std::string& leads_to) {
          const fs::path path = leads_to;
          const std::string name = path.filename().string();
          return path.parent_path() == fs::canonical(board) && (name.starts_with(".") || name.starts_with("#"));
        });
      };
      ASSERT_TRUE(KillMidReport(board, arguments, new_version, {}, signal_number))
          << arguments << ": the run ended before signal " << signal_number;
      EXPECT_EQ(NamesIn(board), before) << arguments << ", signal " << signal_number;
    }
  }
  for (const char* output : {"USERS.TXT", "users.csv"}) {
    std::ifstream in(board / output, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "yesterday\r\n") << output;
  }
}

// A print killed midway submits nothing: the fake lp logs every job whose input ended.
TEST(KilledRun, APrintKilledMidwaySubmitsNoJob) {
  if (HostHasPrinterPort()) GTEST_SKIP() << "this host has a printer port, so lp would not be used";
  ScratchDirectory work;
  const fs::path board = work / "board";
  const fs::path bin = work / "bin";
  ASSERT_TRUE(RunGenerator(work.Path(), board.string(), 20000));
  WriteFakeCommand(bin, "lp", "echo $$ > '" + (work / "lp.pid").string() + "'\ncat > '" + (work / "job").string() +
                                  "'\necho submitted >> '" + (work / "lp.log").string() + "'");
  // The job under way: lp started and reading it, or a spool file that has no name.
  const auto job = [&](pid_t program) {
    return fs::exists(work / "lp.pid") || HasDescriptor(program, [](const std::string& leads_to) {
             return leads_to.ends_with("(deleted)") && !leads_to.starts_with("/memfd:");
           });
  };
  ASSERT_TRUE(KillMidReport(board, "report users --printer", job, bin)) << "the print ended before the kill";
  std::this_thread::sleep_for(500ms);  // a spooler that got the end of its input logs by then
  EXPECT_FALSE(fs::exists(work / "lp.log")) << "lp submitted part of the report";
}

// ---- A file past the size limit ---------------------------------------------------------------

// Within the first block, or some blocks on (700 KiB, which ends inside one; the shell's
// ulimit counts blocks of 512 bytes): the run
// fails with the write's fault and yesterday's file stays, with nothing left beside it.
TEST(FileSizeLimit, ABatchReportOrExportPastTheLimitIsAWriteFault) {
  ScratchDirectory work;
  const fs::path board = work / "board";
  // Enough users that SQLite's page cache spills while rows are stored.
  ASSERT_TRUE(RunGenerator(work.Path(), board.string(), 5000));
  for (const char* output : {"USERS.TXT", "board.db", "users.csv"}) {
    std::ofstream(board / output, std::ios::binary) << "yesterday\r\n";
  }
  const std::vector<std::string> before = NamesIn(board);
  // "ulimit -f N; COMMAND"; how its fault begins and ends (the host's reason); its output.
  const quillmark::testing::Case<std::tuple<std::string, std::string>, std::tuple<std::string, std::string, std::string>>
      cases[] = {
          {{"20", "report users"}, {"quillmark: USERS.TXT could not be written: ", "File too large\n", "USERS.TXT"}},
          {{"1400", "report users"}, {"quillmark: USERS.TXT could not be written: ", "File too large\n", "USERS.TXT"}},
          {{"20", "export users -f sqlite -o board.db"},
           {"quillmark: board.db could not be written: ", "(File too large)\n", "board.db"}},
          {{"1400", "export users -f csv -o users.csv"},
           {"quillmark: users.csv could not be written: ", "File too large\n", "users.csv"}},
      };
  quillmark::testing::ForEachCase(cases, [&](const std::string& limit, const std::string& command,
                                             const std::string& begins, const std::string& ends,
                                             const std::string& output) {
    const ProgramRun run = RunWithoutTerminal(
        {"/bin/sh", "-c", "ulimit -f " + limit + "; exec \"$0\" " + command, QUILLMARK_BINARY}, InBoard(board));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with(begins) && run.err.ends_with(ends)) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(ReadWhole(board / output), "yesterday\r\n");
    EXPECT_EQ(NamesIn(board), before);
  });
}

using FileSizeLimitEndToEnd = ReportEndToEnd;

// The File choice keeps what was written: the report's first 700 KiB, the limit falling
// some blocks into the report.
TEST_F(FileSizeLimitEndToEnd, TheFileChoicePastTheLimitShowsTheWriteFault) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard(2000));
  const ProgramRun whole = RunWithoutTerminal({QUILLMARK_BINARY, "report", "users", "--output", "whole.txt"}, InBoard(board_));
  ASSERT_EQ(whole.status, 0) << whole.err;
  constexpr std::size_t kLimitBytes = 1400 * 512;  // the shell's ulimit counts blocks of 512 bytes
  ASSERT_GT(fs::file_size(board_ / "whole.txt"), 2 * kLimitBytes);
  ASSERT_NO_FATAL_FAILURE(session_.Start({"/bin/sh", "-c", "ulimit -f 1400; exec \"$0\"", QUILLMARK_BINARY}, board_));
  ASSERT_TRUE(session_.WaitForText(25, 19, kBanner));
  ASSERT_NO_FATAL_FAILURE(OpenReport(kUsersReport));
  session_.SendKeys({"f"});
  ASSERT_TRUE(session_.WaitForText(13, 28, "Press any key to continue"));
  session_.SendKeys({"Enter"});
  EXPECT_TRUE(session_.WaitFor(
      [](const CapturedScreen& s) {
        return s.RowText(20).find("USERS.TXT could not be written") != std::string::npos &&
               s.RowText(22).find("File too large") != std::string::npos;
      },
      "the write fault's notice"));
  EXPECT_TRUE(session_.ProgramRunning());
  session_.SendKeys({"M-x"});
  EXPECT_EQ(session_.WaitForExit(), 0);
  EXPECT_TRUE(ReadWhole(board_ / "USERS.TXT") == ReadWhole(board_ / "whole.txt").substr(0, kLimitBytes));
}

}  // namespace
}  // namespace quillmark::e2e
