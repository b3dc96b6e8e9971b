// Where report output goes and what happens when it goes wrong, seen as a sysop sees it:
// the fault's notice over rows 19 to 24, no board file ever reached through a link, no
// hang on a printer or spooler that stops taking data, the screen on the terminal while
// output waits, memory bounded on a damaged table, report files in the starting directory
// however it moves, and a spooler that starts clean.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "e2e_support.h"
#include "program_run.h"
#include "program_commands.h"

namespace quillmark::e2e::reports {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kStallHeadline = "The printer is not taking data. Esc abandons the report.";
// Longer than the 3 seconds the program waits before it tells of a stalled printer.
constexpr auto kStallDeadline = 10s;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of the board by its path below the board, with its bytes; the report files
// (*.TXT) and the test's own pipes are left out.
std::map<std::string, std::string> BoardContents(const fs::path& board) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(board)) {
    if (!fs::is_regular_file(entry.symlink_status())) continue;
    if (entry.path().extension() == ".TXT") continue;
    contents[fs::relative(entry.path(), board).string()] = ReadWhole(entry.path());
  }
  return contents;
}

// The peak resident memory of a process in KiB (VmHWM).
long PeakMemoryKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

class ReportOutputEndToEnd : public ReportEndToEnd {
 protected:
  // QUILMARK.CFG of the board with another printer line.
  void SetPrinter(const std::string& printer_line) {
    WriteBytes(board_ / "QUILMARK.CFG", board_.string() + "\r\n" + printer_line + "\r\n");
  }
  // Starts the program with the test's own commands (bin_) as its PATH.
  void StartWithOwnCommands() {
    fs::create_directories(bin_);
    StartOptions options;
    options.commands = bin_;
    ASSERT_NO_FATAL_FAILURE(session_.Start({QUILLMARK_BINARY}, board_, options));
    ASSERT_TRUE(session_.WaitForText(25, 19, kBanner));
  }
  // The report through its prompt to File, past the box that names the file.
  void SaveReport(const ReportEntry& report) {
    ASSERT_NO_FATAL_FAILURE(OpenReport(report));
    session_.SendKeys({"f"});
    ASSERT_TRUE(session_.WaitForText(13, 28, "Press any key to continue"));
    session_.SendKeys({"Enter"});
  }

  // The menu bar back with a fault's notice: the desktop outside rows 19 to 24, the box
  // there with the headline in red on row 20 and the reason on row 22.
  ::testing::AssertionResult WaitForNotice(const std::string& headline, const std::string& reason,
                                           std::chrono::milliseconds deadline = kDefaultDeadline) {
    const auto shows = [&](const CapturedScreen& s) -> ::testing::AssertionResult {
      ::testing::AssertionResult result = s.HasRun(1, 3, "P", 4, 7);
      for (int row = 2; result && row <= 18; ++row) result = ShadeRun(s, row, 1, 80);
      if (result) result = s.HasRun(25, 1, StatusLine(kBanner), 0, 7);
      if (result) result = s.HasRun(19, 6, "┌" + Repeat("─", 68) + "┐", 0, 7);
      if (result) result = s.HasRun(20, (82 - static_cast<int>(headline.size())) / 2, headline, 4, 7);
      if (result && s.RowText(22).find(reason) == std::string::npos) {
        result = ::testing::AssertionFailure() << "row 22 does not hold '" << reason << "'";
      }
      return result;
    };
    if (session_.WaitFor([&](const CapturedScreen& s) { return static_cast<bool>(shows(s)); },
                         "the notice '" + headline + "'", deadline)) {
      return ::testing::AssertionSuccess();
    }
    const CapturedScreen last = session_.Capture();
    return ::testing::AssertionFailure() << shows(last).message() << "\n" << last.Dump();
  }
  ::testing::AssertionResult WaitForStallNotice() {
    return session_.WaitFor([](const CapturedScreen& s) { return s.RowText(20).find(kStallHeadline) != std::string::npos; },
                            "the stalled-printer notice", kStallDeadline);
  }
  bool StallNoticeShown() { return session_.Capture().RowText(20).find(kStallHeadline) != std::string::npos; }

  fs::path bin_ = work_ / "bin";
};

// ---- Every fault says why --------------------------------------------------------------------

// Each fault of the board's files in one wording: the notice's two lines, and the same two
// joined by ": " on standard error of `quillmark report`.
struct BoardFault {
  const char* name;
  std::function<void(const fs::path& work, const fs::path& board)> make;
  ReportEntry report;
  const char* batch_name;
  std::string headline;
  std::function<std::string(const fs::path& work, const fs::path& board)> reason;
};

const BoardFault kBoardFaults[] = {
    {"HomeFolderMissing",
     [](const fs::path& work, const fs::path& board) {
       WriteBytes(board / "QUILMARK.CFG", (work / "no-such-Board").string() + "\r\nLPT1\r\n");
     },
     kUsersReport, "users", "\\MWORK\\USERS.DAT could not be read",
     // the first missing part, spelt as QUILMARK.CFG spells it
     [](const fs::path& work, const fs::path&) { return (work / "no-such-Board").string() + " does not exist"; }},
    {"FileWhereAFolderBelongs",
     [](const fs::path&, const fs::path& board) {
       fs::rename(board / "MWORK", board / "MWORK.OLD");
       WriteBytes(board / "MWORK", "x");
     },
     kUsersReport, "users", "\\MWORK\\USERS.DAT could not be read",
     [](const fs::path&, const fs::path& board) { return (board / "MWORK").string() + " is not a directory"; }},
    {"FolderWhereTheDataFileBelongs",
     [](const fs::path&, const fs::path& board) {
       fs::remove(board / "MWORK" / "FAREA.DAT");
       fs::create_directory(board / "MWORK" / "FAREA.DAT");
     },
     kFileAreaReport, "file-areas", "\\MWORK\\FAREA.DAT could not be read",
     [](const fs::path&, const fs::path& board) { return (board / "MWORK" / "FAREA.DAT").string() + " is a directory"; }},
    {"FolderOnTheWayMissing", [](const fs::path&, const fs::path& board) { fs::rename(board / "NWORK", board / "NWORK.OLD"); },
     kEventsReport, "events", "\\NWORK\\EVENTS.DAT could not be read",
     [](const fs::path&, const fs::path& board) { return (board / "NWORK").string() + " does not exist"; }},
};

void PrintTo(const BoardFault& fault, std::ostream* out) { *out << fault.name; }

class BoardFaultWording : public ReportOutputEndToEnd, public ::testing::WithParamInterface<BoardFault> {};

TEST_P(BoardFaultWording, IsTheSameOnTheScreenAndFromAScript) {
  const BoardFault& fault = GetParam();
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  fault.make(work_.Path(), board_);
  const std::string reason = fault.reason(work_.Path(), board_);

  ProgramRunOptions options;
  options.working_directory = board_;
  const ProgramRun run = RunWithoutTerminal({QUILLMARK_BINARY, "report", fault.batch_name, "--output", "-"}, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "quillmark: " + fault.headline + ": " + reason + "\n");

  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(OpenReport(fault.report));
  session_.SendKeys({"s"});
  EXPECT_TRUE(WaitForNotice(fault.headline, reason));
}

INSTANTIATE_TEST_SUITE_P(ReportOutputEndToEnd, BoardFaultWording, ::testing::ValuesIn(kBoardFaults),
                         [](const ::testing::TestParamInfo<BoardFault>& info) { return std::string(info.param.name); });


TEST_F(ReportOutputEndToEnd, PrinterPortThatCannotBeOpenedSaysWhy) {
  if (HostHasPrinterPort()) GTEST_SKIP() << "this host has a printer port";
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  ASSERT_NO_FATAL_FAILURE(StartWithOwnCommands());  // no lp on that PATH
  ASSERT_NO_FATAL_FAILURE(PrintReport(kSystemReport));
  ASSERT_TRUE(WaitForNotice("Printer LPT1 could not be opened", "no /dev/lp0, /dev/usb/lp0 or lp command on this host"));
  // The menu still works, and what it does next paints over the notice.
  session_.SendKeys({"M-p"});
  ASSERT_TRUE(session_.WaitForText(kAboutRow, 3, "About Quillmark"));
  session_.SendEscapeAlone();
  EXPECT_TRUE(WaitForBareDesktop());
}

TEST_F(ReportOutputEndToEnd, ReportFileThatCannotBeWrittenSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  fs::create_symlink("/dev/full", board_ / "SYSTEM.TXT");
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(SaveReport(kSystemReport));
  EXPECT_TRUE(WaitForNotice("SYSTEM.TXT could not be written", "No space left on device"));
}

TEST_F(ReportOutputEndToEnd, DamagedRecordSaysWhichAndWhy) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  std::string users = ReadWhole(board_ / "MWORK" / "USERS.DAT");
  users.replace(2 * 256, 31, std::string(31, 'Q'));  // user 3's name fills its field, no NUL
  WriteBytes(board_ / "MWORK" / "USERS.DAT", users);
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(SaveReport(kUsersReport));
  EXPECT_TRUE(WaitForNotice("USERS.DAT record 3 is damaged", "its User Name has no end (no NUL byte)"));
  EXPECT_NE(ReadWhole(board_ / "USERS.TXT").find("User 2 of 25"), std::string::npos) << "earlier pages stay";
}

TEST_F(ReportOutputEndToEnd, WithoutAConfigurationNoReportCreatesAnything) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  fs::remove(board_ / "QUILMARK.CFG");
  const auto before = BoardContents(board_);
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_TRUE(WaitForNotice("QUILMARK.CFG could not be read", "QUILMARK.CFG does not exist"));
  session_.SendKeys({"M-p"});
  ASSERT_TRUE(session_.WaitForText(kAboutRow, 3, "About Quillmark"));
  session_.SendKeys({"s"});  // ends at once: no prompt, the notice again
  EXPECT_TRUE(WaitForNotice("QUILMARK.CFG could not be read", "QUILMARK.CFG does not exist"));
  EXPECT_EQ(BoardContents(board_), before);
  EXPECT_FALSE(fs::exists(board_ / "SYSTEM.TXT"));
}

// ---- No board file overwritten through a link -------------------------------------------------

struct LinkCase {
  const char* name;
  ReportEntry report;
  const char* report_file;
  const char* board_file;  // below the board
  bool hard;
  const char* headline;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class ReportFileLinkEndToEnd : public ReportOutputEndToEnd, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(ReportFileLinkEndToEnd, BoardIsLeftAsItWas) {
  const LinkCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  if (c.hard) {
    fs::create_hard_link(board_ / c.board_file, board_ / c.report_file);
  } else {
    fs::create_symlink(board_ / c.board_file, board_ / c.report_file);
  }
  const auto before = BoardContents(board_);
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(OpenReport(c.report));
  session_.SendKeys({"f"});
  EXPECT_TRUE(WaitForNotice(c.headline, "not overwritten"));
  EXPECT_EQ(BoardContents(board_), before) << "a board file changed";
  EXPECT_EQ(ReadWhole(board_ / c.report_file), before.at(c.board_file));
}

INSTANTIATE_TEST_SUITE_P(
    Links, ReportFileLinkEndToEnd,
    ::testing::Values(LinkCase{"NodeSymlink", kNodeReport, "NODE.TXT", "NODE.DAT", false,
                               "NODE.TXT is the board's own NODE.DAT"},
                      LinkCase{"UsersHardLink", kUsersReport, "USERS.TXT", "MWORK/USERS.DAT", true,
                               "USERS.TXT is the board's own MWORK\\USERS.DAT"},
                      LinkCase{"SystemToConfiguration", kSystemReport, "SYSTEM.TXT", "QUILMARK.CFG", false,
                               "SYSTEM.TXT is the program's own QUILMARK.CFG"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- No hang on a printer that stops ----------------------------------------------------------

// The Users report (about 5 MB) to a printer that is a FIFO the test reads when it likes.
class StalledPrinterEndToEnd : public ReportOutputEndToEnd {
 protected:
  void StartPrintingIntoAHeldPrinter() {
    ASSERT_NO_FATAL_FAILURE(MakeBoard(kHeldUsers));
    held_report_.emplace(board_ / "PRINTER.FIFO");
    ASSERT_TRUE(held_report_->Valid());
    SetPrinter("PRINTER.FIFO");
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(PrintReport(kUsersReport));
  }
};

TEST_F(StalledPrinterEndToEnd, DesktopShowsWhileTheWritesWaitThenTheNoticeAndTypedKeysWaitTheirTurn) {
  ASSERT_NO_FATAL_FAILURE(StartPrintingIntoAHeldPrinter());
  // The printer box goes as soon as printing starts, not when it ends.
  ASSERT_TRUE(WaitForBareDesktop());
  EXPECT_TRUE(session_.ProgramRunning());
  ASSERT_TRUE(WaitForStallNotice());
  EXPECT_TRUE(ShadeRun(session_.Capture(), 18, 1, 80));
  // A key typed now is kept for the menu, and the printer taking data again takes the notice
  // away.
  session_.SendKeys({"M-p"});
  ASSERT_TRUE(held_report_->ReadUntil(HeldUserHeading(2)));
  EXPECT_TRUE(session_.WaitFor([this](const CapturedScreen&) { return !StallNoticeShown(); }, "the notice gone"));
  ASSERT_TRUE(held_report_->ReadToTheEnd());
  EXPECT_NE(held_report_->Received().find(HeldUserHeading(kHeldUsers)), std::string::npos) << "the report went on";
  EXPECT_TRUE(session_.WaitForText(kAboutRow, 3, "About Quillmark")) << "the key typed during the wait was lost";
}

TEST_F(StalledPrinterEndToEnd, EscAtTheNoticeEndsTheReportAndWhatWasPrintedStays) {
  ASSERT_NO_FATAL_FAILURE(StartPrintingIntoAHeldPrinter());
  ASSERT_TRUE(WaitForStallNotice());
  session_.SendEscapeAlone();
  EXPECT_TRUE(WaitForNotice("Printer PRINTER.FIFO: the report was given up", "Esc was pressed"));
  ASSERT_TRUE(held_report_->ReadToTheEnd());  // the program closed its end
  EXPECT_NE(held_report_->Received().find(HeldUserHeading(1)), std::string::npos);
  EXPECT_EQ(held_report_->Received().find(HeldUserHeading(kHeldUsers)), std::string::npos);
  session_.SendKeys({"M-p"});
  EXPECT_TRUE(session_.WaitForText(kAboutRow, 3, "About Quillmark"));
}

// A fake lp on PATH: it reads the job and then takes its time before it ends.
class SpoolerEndToEnd : public ReportOutputEndToEnd {
 protected:
  void SetUp() override {
    ReportOutputEndToEnd::SetUp();
    if (HostHasPrinterPort()) GTEST_SKIP() << "this host has a printer port, so lp would not be used";
  }
  void StartPrintingThrough(const std::string& lp_after_the_job) {
    ASSERT_NO_FATAL_FAILURE(MakeBoard());
    WriteFakeCommand(bin_, "lp", "cat > '" + (work_ / "job").string() + "'\n" + lp_after_the_job);
    ASSERT_NO_FATAL_FAILURE(StartWithOwnCommands());
    ASSERT_NO_FATAL_FAILURE(PrintReport(kSystemReport));
  }
};

TEST_F(SpoolerEndToEnd, SpoolerThatIsSlowToFinishGetsTheNoticeUntilItEnds) {
  ASSERT_NO_FATAL_FAILURE(StartPrintingThrough("exec sleep 5"));
  ASSERT_TRUE(WaitForStallNotice());
  ASSERT_TRUE(WaitForBareDesktop()) << "the notice stayed after lp ended";
  EXPECT_NE(ReadWhole(work_ / "job").find("Velbox System Configuration"), std::string::npos);
}

TEST_F(SpoolerEndToEnd, EscAtTheNoticeEndsASpoolerThatNeverFinishes) {
  ASSERT_NO_FATAL_FAILURE(StartPrintingThrough("exec sleep 600"));
  ASSERT_TRUE(WaitForStallNotice());
  session_.SendEscapeAlone();
  EXPECT_TRUE(WaitForNotice("Printer LPT1: the report was given up", "Esc was pressed"));
  session_.SendKeys({"M-x"});
  EXPECT_EQ(session_.WaitForExit(), 0);
}

// The spooler starts as a program started from a shell would: only its three standard
// descriptors, every signal at its default action and none blocked.
TEST_F(SpoolerEndToEnd, SpoolerStartsWithoutTheProgramsDescriptorsOrSignalSettings) {
  const fs::path fds = work_ / "lp-fds";
  const fs::path status = work_ / "lp-status";
  ASSERT_NO_FATAL_FAILURE(StartPrintingThrough("ls -l /proc/self/fd > '" + fds.string() + "'\n" +
                                               "cat /proc/self/status > '" + status.string() + "'"));
  ASSERT_TRUE(WaitForBareDesktop());
  ASSERT_TRUE(session_.WaitFor([&](const CapturedScreen&) { return fs::exists(status) && fs::file_size(status) > 0; },
                               "the spooler's report"));
  std::istringstream listing(ReadWhole(fds));
  std::string line;
  std::vector<std::string> descriptors;
  while (std::getline(listing, line)) {
    if (line.empty() || line[0] != 'l') continue;  // one line a descriptor, each a link
    const auto arrow = line.find(" -> ");
    const auto name_start = line.rfind(' ', arrow - 1) + 1;
    descriptors.push_back(line.substr(name_start, arrow - name_start) + " " + line.substr(arrow + 4));
  }
  // 0 is the job, spooled whole into a file with no name, 1 the listing itself, 2 the file in memory that keeps what the
  // spooler says, 3 the directory ls reads; nothing of the program (its terminal, its
  // self-pipe, its directory).
  ASSERT_EQ(descriptors.size(), 4u) << ReadWhole(fds);
  EXPECT_TRUE(descriptors[0].starts_with("0 /") && descriptors[0].ends_with(" (deleted)")) << descriptors[0];
  EXPECT_EQ(descriptors[1], "1 " + fds.string());
  EXPECT_EQ(descriptors[2].rfind("2 /memfd:spooler-errors", 0), 0u) << descriptors[2];
  EXPECT_EQ(descriptors[3].rfind("3 /proc/", 0), 0u) << descriptors[3];
  // Signals 1 to 31 by their bit masks; the ones above belong to the C library, which
  // keeps them from programs, so they are as whatever started the test left them.
  const std::string signals = ReadWhole(status);
  const auto mask_of = [&signals](const std::string& field) -> unsigned long long {
    const auto at = signals.find(field + ":\t");
    return at == std::string::npos ? ~0ULL : std::stoull(signals.substr(at + field.size() + 2, 16), nullptr, 16);
  };
  constexpr unsigned long long kStandardSignals = 0x7FFFFFFFULL;
  EXPECT_EQ(mask_of("SigIgn") & kStandardSignals, 0u) << signals;  // SIGPIPE above all: the program ignores it
  EXPECT_EQ(mask_of("SigBlk") & kStandardSignals, 0u) << signals;
}

// ---- The screen reaches the terminal before output that may wait ------------------------------

TEST_F(ReportOutputEndToEnd, ReportFileThatWaitsShowsTheDesktopMeanwhile) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  held_report_.emplace(board_ / "FAREA.TXT");
  ASSERT_TRUE(held_report_->Valid());
  ASSERT_TRUE(held_report_->SetCapacity(4096));  // the report's twelve pages do not fit
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(SaveReport(kFileAreaReport));
  ASSERT_TRUE(WaitForBareDesktop());
  EXPECT_TRUE(session_.ProgramRunning());
  ASSERT_TRUE(held_report_->ReadToTheEnd());
  EXPECT_NE(held_report_->Received().find("File Area Record Number 12 of 12"), std::string::npos);
}

// ---- Memory stays bounded on a damaged table --------------------------------------------------

TEST_F(ReportOutputEndToEnd, TableOfZeroBytesIsAFaultWithinAFewMiB) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const std::optional<pid_t> pid = session_.ProgramPid();
  ASSERT_TRUE(pid);
  // A normal run of the same report first: its peak is the measure.
  ASSERT_NO_FATAL_FAILURE(OpenReport(kDailyLimitsReport));
  session_.SendKeys({"s"});
  ASSERT_TRUE(session_.WaitForText(4, kViewColumn, "Daily Limits Information"));
  session_.SendKeys({"F10"});
  ASSERT_TRUE(WaitForBareDesktop());
  const long normal = PeakMemoryKiB(*pid);
  ASSERT_GT(normal, 0);

  // 512 MB of zero bytes, sparse: one value without an end.
  const fs::path table = board_ / "MWORK" / "DLIMITS.DAT";
  fs::remove(table);
  WriteBytes(table, "");
  fs::resize_file(table, 512ull * 1024 * 1024);
  for (const char* destination : {"s", "f"}) {
    ASSERT_NO_FATAL_FAILURE(OpenReport(kDailyLimitsReport));
    session_.SendKeys({destination});
    if (std::string(destination) == "f") {
      ASSERT_TRUE(session_.WaitForText(13, 28, "Press any key to continue"));
      session_.SendKeys({"Enter"});
    }
    ASSERT_TRUE(WaitForNotice("DLIMITS.DAT looks damaged", "a value of more than 65,536 characters", 20s));
  }
  const long damaged = PeakMemoryKiB(*pid);
  // A few MiB: the File choice's report file holds two blocks of 2 MiB for its writer
  // thread, which the sanitizers' allocator touches whole; the table is 512 MB.
  EXPECT_LT(damaged - normal, 8 * 1024) << "peak " << damaged << " KiB against " << normal << " KiB";
}

// ---- Report files stay in the directory the program started in --------------------------------

TEST_F(ReportOutputEndToEnd, ReportFileLandsInTheStartingDirectoryAfterItMoved) {
  ASSERT_NO_FATAL_FAILURE(MakeBoard());
  const fs::path elsewhere = work_ / "elsewhere";
  ASSERT_TRUE(RunGenerator(work_.Path(), elsewhere.string()));
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const fs::path moved = work_ / "moved";
  fs::rename(board_, moved);
  fs::create_directory_symlink(elsewhere, board_);
  ASSERT_NO_FATAL_FAILURE(SaveReport(kSystemReport));
  ASSERT_TRUE(WaitForBareDesktop());
  EXPECT_TRUE(fs::exists(moved / "SYSTEM.TXT"));
  EXPECT_FALSE(fs::exists(elsewhere / "SYSTEM.TXT"));
}

}  // namespace
}  // namespace quillmark::e2e::reports
