// Printing through a real print spooler: a private CUPS daemon of the test's own (its own
// configuration, port, spool and log, no service of the host) with a queue that turns text
// into PDF and writes it to a file. The System report goes through the full-screen Printer
// choice, the Users report through `quillmark report users --printer`; each job must be
// typed as text, converted to PDF by CUPS's text filter, and hold the report's lines with
// their code page 437 letters. A queue that does not exist is lp's own reason in the notice
// and on standard error.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "program_commands.h"
#include "program_run.h"

namespace quillmark::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
constexpr const char* kLp = "/usr/bin/lp";
constexpr const char* kPdfToText = "/usr/bin/pdftotext";
constexpr const char* kPdfInfo = "/usr/bin/pdfinfo";
constexpr const char* kTextFilter = "/usr/lib/cups/filter/texttopdf";
constexpr const char* kQueue = "quillmark-test";

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// A PPD for a printer that takes PDF: CUPS converts text to PDF for it with its text
// filter, and the file device gets the PDF.
constexpr const char* kPdfPrinterPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QMTEST.PPD"
*Manufacturer: "Quillmark"
*Product: "(Test PDF file)"
*ModelName: "Quillmark test PDF file"
*ShortNickName: "Quillmark test PDF file"
*NickName: "Quillmark test PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*cupsVersion: 2.4
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*DefaultPageRegion: A4
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)ppd";

// A port on the loopback that nothing listens on just now.
int FreeLoopbackPort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(probe);
  return port;
}

bool AcceptsConnections(int port) {
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (client < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(client);
  return connected;
}

// Polls `done` every 20 ms until it holds or the deadline passes.
template <typename Check>
bool WaitUntil(Check&& done, std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(20ms);
  }
}

// cupsd as a child of the test, in a directory of its own; ended with the object.
class PrivateCups {
 public:
  explicit PrivateCups(fs::path directory) : directory_(std::move(directory)) {}
  ~PrivateCups() { Stop(); }
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  ::testing::AssertionResult Start() {
    for (const char* tool : {kCupsd, kLpadmin, kLp, kPdfToText, kPdfInfo, kTextFilter}) {
      if (::access(tool, X_OK) != 0) {
        return ::testing::AssertionFailure()
               << "the private CUPS daemon cannot be started: " << tool
               << " is missing (scripts/ensure-deps installs cups-daemon, cups-client, cups-filters and poppler-utils)";
      }
    }
    std::string why;
    // Another program may take the port between its choice and the daemon's start.
    for (int attempt = 0; attempt < 3; ++attempt) {
      port_ = FreeLoopbackPort();
      if (port_ <= 0) return ::testing::AssertionFailure() << "no free port on the loopback for the CUPS daemon";
      const ::testing::AssertionResult started = StartOnPort();
      if (started) return started;
      why = started.message();
      Stop();
    }
    return ::testing::AssertionFailure() << "the private CUPS daemon could not be started: " << why;
  }

  // The queue `kQueue`, its jobs converted to PDF and written to `output`.
  ::testing::AssertionResult AddPdfQueue(const fs::path& output) {
    WriteBytes(directory_ / "quillmark-test.ppd", kPdfPrinterPpd);
    const ProgramRun added = Run({kLpadmin, "-p", kQueue, "-E", "-v", "file://" + output.string(), "-P",
                                 (directory_ / "quillmark-test.ppd").string()});
    if (added.status != 0) return ::testing::AssertionFailure() << "lpadmin failed: " << added.err << ErrorLogTail();
    return ::testing::AssertionSuccess();
  }

  // Runs a CUPS client against this daemon.
  ProgramRun Run(const std::vector<std::string>& command, const std::string& input = {}) const {
    ProgramRunOptions options;
    options.working_directory = directory_;
    options.input = input;
    options.environment = ClientEnvironment();
    return RunWithoutTerminal(command, options);
  }

  // What a client needs to reach this daemon and nothing of the host's: its address, and a
  // home without the user's own lpoptions.
  std::vector<std::pair<std::string, std::optional<std::string>>> ClientEnvironment() const {
    return {{"CUPS_SERVER", Server()}, {"HOME", directory_.string()}, {"LPDEST", std::nullopt},
            {"PRINTER", std::nullopt}};
  }

  std::string Server() const { return "127.0.0.1:" + std::to_string(port_); }

  // Until job `job` has ended: true when it completed.
  ::testing::AssertionResult WaitForJob(int job) {
    const std::string tag = "[Job " + std::to_string(job) + "] ";
    bool ended = false;
    bool completed = false;
    WaitUntil(
        [&] {
          const std::string log = ErrorLog();
          completed = log.find(tag + "Job completed.") != std::string::npos;
          ended = completed || log.find(tag + "Job stopped") != std::string::npos ||
                  log.find(tag + "Job aborted") != std::string::npos || log.find(tag + "Job canceled") != std::string::npos;
          return ended;
        },
        30s);
    if (completed) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "job " << job << (ended ? " did not complete" : " did not end in 30 s")
                                         << ErrorLogTail();
  }

  // What the daemon logged about job `job`.
  std::vector<std::string> JobLog(int job) const {
    const std::string tag = "[Job " + std::to_string(job) + "] ";
    std::vector<std::string> lines;
    for (const std::string& line : LinesOf(ErrorLog())) {
      const auto at = line.find(tag);
      if (at != std::string::npos) lines.push_back(line.substr(at + tag.size()));
    }
    return lines;
  }

  // The document of job `job` as the spooler received it (the daemon keeps it).
  std::string JobDocument(int job) const {
    char name[32];
    std::snprintf(name, sizeof name, "d%05d-001", job);
    return ReadWhole(directory_ / "spool" / name);
  }

  std::string ErrorLog() const { return ReadWhole(directory_ / "log" / "error_log"); }

 private:
  std::string ErrorLogTail() const {
    const std::string log = ErrorLog() + ReadWhole(directory_ / "log" / "cupsd.out");
    return "\n--- the daemon's log ---\n" + log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
  }

  ::testing::AssertionResult StartOnPort() {
    for (const char* sub : {"conf", "spool", "spool/tmp", "cache", "state", "log"}) fs::create_directories(directory_ / sub);
    // The daemon runs its filters as an unprivileged user, who must reach the files.
    for (const fs::path& path : {directory_.parent_path(), directory_}) {
      fs::permissions(path, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    }
    const std::string root = directory_.string();
    WriteBytes(directory_ / "conf" / "cupsd.conf",
               "Listen 127.0.0.1:" + std::to_string(port_) + "\n"
               "LogLevel info\n"
               "Browsing No\n"
               "WebInterface No\n"
               "DefaultAuthType None\n"
               "PreserveJobFiles Yes\n"
               "PreserveJobHistory Yes\n"
               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
               "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    WriteBytes(directory_ / "conf" / "cups-files.conf",
               "ServerRoot " + root + "/conf\n"
               "RequestRoot " + root + "/spool\n"
               "TempDir " + root + "/spool/tmp\n"
               "CacheDir " + root + "/cache\n"
               "StateDir " + root + "/state\n"
               "Printcap " + root + "/state/printcap\n"
               "ErrorLog " + root + "/log/error_log\n"
               "AccessLog " + root + "/log/access_log\n"
               "PageLog " + root + "/log/page_log\n"
               "FileDevice Yes\n"
               "ServerBin /usr/lib/cups\n"
               "DataDir /usr/share/cups\n");
    const std::string config = root + "/conf/cupsd.conf";
    const std::string files = root + "/conf/cups-files.conf";
    const std::string out = root + "/log/cupsd.out";
    const pid_t child = ::fork();
    if (child < 0) return ::testing::AssertionFailure() << "fork failed";
    if (child == 0) {
      const int log = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int nothing = ::open("/dev/null", O_RDONLY);
      if (log < 0 || nothing < 0) ::_exit(126);
      ::dup2(nothing, STDIN_FILENO);
      ::dup2(log, STDOUT_FILENO);
      ::dup2(log, STDERR_FILENO);
      ::setsid();
      ::execl(kCupsd, kCupsd, "-f", "-c", config.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    daemon_ = child;
    bool gone = false;
    const bool ready = WaitUntil(
        [&] {
          int status = 0;
          if (::waitpid(daemon_, &status, WNOHANG) == daemon_) {
            daemon_ = -1;
            gone = true;
            return true;
          }
          return AcceptsConnections(port_);
        },
        10s);
    if (ready && !gone) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (gone ? "cupsd ended at its start" : "cupsd took no connection in 10 s")
                                         << ErrorLogTail();
  }

  void Stop() {
    if (daemon_ <= 0) return;
    ::kill(daemon_, SIGTERM);
    int status = 0;
    if (!WaitUntil([&] { return ::waitpid(daemon_, &status, WNOHANG) == daemon_; }, 5s)) {
      ::kill(daemon_, SIGKILL);
      ::waitpid(daemon_, &status, 0);
    }
    daemon_ = -1;
  }

  fs::path directory_;
  int port_ = -1;
  pid_t daemon_ = -1;
};

class CupsPrintingEndToEnd : public ReportEndToEnd {
 protected:
  void SetUp() override {
    ReportEndToEnd::SetUp();
    if (IsSkipped()) return;
    if (HostHasPrinterPort()) GTEST_SKIP() << "this host has a printer port, so lp would not be used";
    ASSERT_NO_FATAL_FAILURE(MakeBoard(3));
    WriteCodePageLetters(board_);
    // The program's only command: the host's lp, which talks to the private daemon.
    WriteFakeCommand(bin_, "lp", std::string("exec ") + kLp + " \"$@\"");
    ASSERT_TRUE(cups_.Start());
    ASSERT_TRUE(cups_.AddPdfQueue(pdf_));
  }

  // The program's environment: the private daemon and its queue.
  std::vector<std::pair<std::string, std::string>> PrintingEnvironment(const std::string& queue = kQueue) const {
    std::vector<std::pair<std::string, std::string>> variables = {{"LPDEST", queue}};
    for (const auto& [name, value] : cups_.ClientEnvironment()) {
      if (value) variables.emplace_back(name, *value);
    }
    return variables;
  }

  ProgramRun PrintInBatch(const std::string& report, const std::string& queue = kQueue) {
    ProgramRunOptions options;
    options.working_directory = board_;
    options.commands = bin_;
    for (const auto& [name, value] : PrintingEnvironment(queue)) options.environment.emplace_back(name, value);
    return RunWithoutTerminal({QUILLMARK_BINARY, "report", report, "--printer", "--quiet"}, options);
  }

  void StartProgramForPrinting(const std::string& queue = kQueue) {
    StartOptions options;
    options.commands = bin_;
    options.environment = PrintingEnvironment(queue);
    ASSERT_NO_FATAL_FAILURE(session_.Start({QUILLMARK_BINARY}, board_, options));
    ASSERT_TRUE(session_.WaitForText(25, 19, kBanner));
  }

  // The text pdftotext reads from a PDF.
  static std::string TextOf(const fs::path& pdf) {
    const ProgramRun run = RunWithoutTerminal({kPdfToText, pdf.string(), "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }
  // The height at which each page's first word starts, from pdftotext's word boxes: a
  // sheet that begins with a blank line has its first word a line lower than the others.
  static std::vector<std::string> FirstWordTopsOf(const fs::path& pdf) {
    const ProgramRun run = RunWithoutTerminal({kPdfToText, "-bbox", pdf.string(), "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> tops;
    for (std::size_t page = run.out.find("<page "); page != std::string::npos;
         page = run.out.find("<page ", page + 1)) {
      const std::size_t word = run.out.find("<word ", page);
      const std::size_t next_page = run.out.find("<page ", page + 1);
      if (word == std::string::npos || word > next_page) {
        tops.emplace_back("(no word)");
        continue;
      }
      const std::size_t top = run.out.find("yMin=\"", word) + 6;
      tops.push_back(run.out.substr(top, run.out.find('"', top) - top));
    }
    return tops;
  }
  static int PagesOf(const fs::path& pdf) {
    const ProgramRun run = RunWithoutTerminal({kPdfInfo, pdf.string()});
    for (const std::string& line : LinesOf(run.out)) {
      if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
    }
    return -1;
  }

  // Job `job`, once it has completed, was a text job that CUPS's text filter turned into
  // `pages` pages of PDF, and its document holds `lines` (UTF-8) as whole lines.
  void ExpectConvertedTextJob(int job, int pages, const std::vector<std::string>& lines) {
    ASSERT_TRUE(cups_.WaitForJob(job));
    const std::vector<std::string> log = cups_.JobLog(job);
    const auto logged = [&log](const std::string& words) {
      for (const std::string& line : log) {
        if (line.find(words) != std::string::npos) return true;
      }
      return false;
    };
    EXPECT_TRUE(logged("File of type text/plain queued")) << ::testing::PrintToString(log);
    EXPECT_TRUE(logged(std::string("Started filter ") + kTextFilter)) << ::testing::PrintToString(log);
    const std::string document = cups_.JobDocument(job);
    for (const std::string& line : lines) EXPECT_NE(document.find("\r\n" + line + "\r\n"), std::string::npos) << line;
    ASSERT_EQ(ReadWhole(pdf_).rfind("%PDF-", 0), 0u) << "the queue's file is no PDF";
    EXPECT_EQ(PagesOf(pdf_), pages);
  }

  // The lines as the same queue prints them from a text of the test's own: the text the
  // conversion makes of each (Debian's text filter embeds its font without a map back to
  // letters, so pdftotext reads glyph numbers, which only another print of the same
  // letters can be compared with).
  std::vector<std::string> PrintedForm(int job, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\f") + line + "\r\n";
    const ProgramRun printed = cups_.Run({kLp, "-d", kQueue, "-o", "document-format=text/plain"}, text);
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_TRUE(cups_.WaitForJob(job));
    std::vector<std::string> forms;
    std::istringstream pages(TextOf(pdf_));
    std::string page;
    while (std::getline(pages, page, '\f')) {
      for (const std::string& line : LinesOf(page)) {
        if (!line.empty()) forms.push_back(line);
      }
    }
    EXPECT_EQ(forms.size(), lines.size()) << "each line on a page of its own";
    return forms;
  }

  // The converted text of the job just printed holds each of `forms` as a whole line.
  static void ExpectConvertedLines(const std::string& converted, const std::vector<std::string>& forms) {
    const std::vector<std::string> lines = LinesOf(converted);
    for (const std::string& form : forms) {
      bool found = false;
      for (const std::string& line : lines) found = found || line.find(form) != std::string::npos;
      EXPECT_TRUE(found) << "a printed line is missing from the converted job";
    }
  }

  fs::path bin_ = work_ / "bin";
  fs::path pdf_ = work_ / "cups" / "printed.pdf";
  PrivateCups cups_{work_ / "cups"};
};

TEST_F(CupsPrintingEndToEnd, SystemAndUsersComeOutAsConvertedTextWithTheirLetters) {
  // System through the full-screen Printer choice: job 1.
  ASSERT_NO_FATAL_FAILURE(StartProgramForPrinting());
  ASSERT_NO_FATAL_FAILURE(PrintReport(kSystemReport));
  ASSERT_NO_FATAL_FAILURE(ExpectConvertedTextJob(1, 1, {kBoardNameLine}));
  const std::string system = TextOf(pdf_);
  EXPECT_TRUE(WaitForBareDesktop());
  session_.SendKeys({"M-x"});
  EXPECT_EQ(session_.WaitForExit(), 0);

  // Users through `report users --printer`: job 2, a page for each of the three users.
  const ProgramRun users_run = PrintInBatch("users");
  EXPECT_EQ(users_run.status, 0) << users_run.err;
  EXPECT_EQ(users_run.err, "");
  ASSERT_NO_FATAL_FAILURE(ExpectConvertedTextJob(2, 3, {kUserNameLine, kUserCityLine}));
  const std::string users = TextOf(pdf_);
  // Every sheet starts with its banner line, at the first sheet's height.
  const std::vector<std::string> tops = FirstWordTopsOf(pdf_);
  ASSERT_EQ(tops.size(), 3u);
  EXPECT_EQ(tops[1], tops[0]);
  EXPECT_EQ(tops[2], tops[0]);

  // The same lines printed from the test's own UTF-8 text: job 3.
  const std::vector<std::string> forms = PrintedForm(3, {kBoardNameLine, kUserNameLine, kUserCityLine});
  ASSERT_EQ(forms.size(), 3u);
  EXPECT_NE(forms[0], forms[1]);
  ExpectConvertedLines(system, {forms[0]});
  ExpectConvertedLines(users, {forms[1], forms[2]});
}

TEST_F(CupsPrintingEndToEnd, AQueueThatDoesNotExistIsLpsOwnReason) {
  constexpr const char* kMissingQueue = "no-such-queue";
  const ProgramRun run = PrintInBatch("system", kMissingQueue);
  EXPECT_EQ(run.status, 1);
  constexpr const char* kLpsReason = "Error - LPDEST environment variable names default destination that does not exist.";
  EXPECT_EQ(run.err, std::string("quillmark: Printing through lp failed: ") + kLp + ": " + kLpsReason + "\n");

  ASSERT_NO_FATAL_FAILURE(StartProgramForPrinting(kMissingQueue));
  ASSERT_NO_FATAL_FAILURE(PrintReport(kSystemReport));
  EXPECT_TRUE(session_.WaitFor(
      [](const CapturedScreen& s) {
        return s.RowText(20).find("Printing through lp failed") != std::string::npos &&
               s.RowText(22).find(std::string(kLp) + ": Error - LPDEST environment variable") != std::string::npos;
      },
      "lp's reason in the notice"))
      << session_.Capture().Dump();
  session_.SendKeys({"M-x"});
  EXPECT_EQ(session_.WaitForExit(), 0);
}

}  // namespace
}  // namespace quillmark::e2e
