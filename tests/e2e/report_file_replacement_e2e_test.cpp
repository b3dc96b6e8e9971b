// Report files written whole and renamed into place, seen with the board's bytes before and
// after: a BBS that renames a fresh USERS.DAT into place while reports run through a link
// to it; a typing error in QUILMARK.CFG with a link to the real board; a board that is
// gone (yesterday's report and export kept byte for byte); the configuration that --config
// names; and directories that other users may write, with their links and files made by
// a second user.
#include <grp.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "program_run.h"

namespace quillmark::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every regular file below the board (links not followed) with its bytes.
std::map<std::string, std::string> Contents(const fs::path& board) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(board)) {
    if (!fs::is_regular_file(entry.symlink_status())) continue;
    contents[fs::relative(entry.path(), board).string()] = ReadFile(entry.path()).value_or("");
  }
  return contents;
}

ProgramRunOptions In(const fs::path& directory) {
  ProgramRunOptions options;
  options.working_directory = directory;
  options.environment = {{"TERM", std::nullopt}, {"HOME", std::nullopt}};
  return options;
}

ProgramRun Quillmark(std::vector<std::string> arguments, const fs::path& directory) {
  arguments.insert(arguments.begin(), QUILLMARK_BINARY);
  return RunWithoutTerminal(arguments, In(directory));
}

class ReportFileReplacement : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(RunGenerator(work_.Path(), board_.string())); }

  ScratchDirectory work_;
  fs::path board_ = work_ / "board";
};

// The BBS at work: a new USERS.DAT written and renamed into place every 2 ms, as a pack
// does, until the object goes.
class RenamingBbs {
 public:
  explicit RenamingBbs(const fs::path& board)
      : users_(board / "MWORK" / "USERS.DAT"), original_(ReadFile(users_).value_or("")), thread_([this, board] {
          const fs::path fresh = board / "MWORK" / "USERS.NEW";
          while (!stop_) {
            std::ofstream(fresh, std::ios::binary) << original_;
            fs::rename(fresh, users_);
            std::this_thread::sleep_for(2ms);
          }
        }) {}
  ~RenamingBbs() {
    stop_ = true;
    thread_.join();
  }
  const std::string& Original() const { return original_; }
  // USERS.DAT holds what the BBS wrote, whichever copy is in place.
  bool Unchanged() const { return ReadFile(users_) == original_; }

 private:
  fs::path users_;
  std::string original_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// USERS.TXT is a link to USERS.DAT while the BBS renames: no report may write through the
// link, whichever USERS.DAT it finds.
TEST_F(ReportFileReplacement, ABoardFileRenamedIntoPlaceMeanwhileIsNeverWritten) {
  const fs::path users = board_ / "MWORK" / "USERS.DAT";
  const auto before = Contents(board_);
  {
    const RenamingBbs bbs(board_);
    ASSERT_FALSE(bbs.Original().empty());
    for (int run = 0; run < 200; ++run) {
      fs::remove(board_ / "USERS.TXT");
      fs::create_symlink(users, board_ / "USERS.TXT");
      const ProgramRun report = Quillmark({"report", "users"}, board_);
      EXPECT_TRUE(report.status == 0 || report.status == 1) << report.err;
      EXPECT_TRUE(bbs.Unchanged()) << "run " << run;
    }
  }
  auto after = Contents(board_);
  after.erase("USERS.TXT");
  EXPECT_EQ(after, before);
}

// The output or the printer line names USERS.DAT itself while the BBS renames: each run is
// refused by where the output is, whichever inode is there at the open.
TEST_F(ReportFileReplacement, AnOutputNamingABoardFileIsRefusedWhateverIsRenamedThere) {
  const std::string target = (board_ / "MWORK" / "USERS.DAT").string();
  const std::string refused = "quillmark: " + target + " is the board's own MWORK\\USERS.DAT: not overwritten\n";
  const std::vector<std::string> commands[] = {
      {"report", "users", "--output", target},
      {"export", "users", "--format", "csv", "--output", target},
      {"export", "users", "--format", "sqlite", "--output", target},
  };
  const auto before = Contents(board_);
  {
    const RenamingBbs bbs(board_);
    for (const auto& command : commands) {
      for (int run = 0; run < 50; ++run) {
        const ProgramRun refused_run = Quillmark(command, board_);
        EXPECT_EQ(refused_run.status, 1) << command[3];
        EXPECT_EQ(refused_run.err, refused) << command[3];
        ASSERT_TRUE(bbs.Unchanged()) << command[3] << ", run " << run;
      }
    }
    std::ofstream(board_ / "QUILMARK.CFG", std::ios::binary) << board_.string() << "\r\nMWORK\\USERS.DAT\r\n";
    for (int run = 0; run < 50; ++run) {
      const ProgramRun printed = Quillmark({"report", "users", "--printer"}, board_);
      EXPECT_EQ(printed.status, 1);
      EXPECT_EQ(printed.err, "quillmark: Printer MWORK\\USERS.DAT is the board's own MWORK\\USERS.DAT: not written to\n");
      ASSERT_TRUE(bbs.Unchanged()) << "printer run " << run;
    }
  }
  auto after = Contents(board_);
  after.erase("QUILMARK.CFG");
  auto expected = before;
  expected.erase("QUILMARK.CFG");
  EXPECT_EQ(after, expected);
}

// Line 1 names a board that is not there, USERS.TXT leads to the real board: the report
// fails, and the real board is as it was.
TEST_F(ReportFileReplacement, ATypingErrorInTheConfigurationCannotReachTheRealBoard) {
  std::ofstream(board_ / "QUILMARK.CFG", std::ios::binary) << board_.string() << "X\r\nLPT1\r\n";
  fs::create_symlink(board_ / "MWORK" / "USERS.DAT", board_ / "USERS.TXT");
  const auto before = Contents(board_);
  const ProgramRun run = Quillmark({"report", "users"}, board_);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Contents(board_), before);
  EXPECT_TRUE(fs::is_symlink(board_ / "USERS.TXT"));
}

// The board's folder is gone (unmounted): yesterday's report and export stay as they were.
TEST_F(ReportFileReplacement, AFailedRunKeepsYesterdaysReportAndExport) {
  ASSERT_EQ(Quillmark({"report", "users"}, board_).status, 0);
  ASSERT_EQ(Quillmark({"export", "users", "--format", "csv", "--output", "good.csv"}, board_).status, 0);
  const auto report = ReadFile(board_ / "USERS.TXT");
  const auto exported = ReadFile(board_ / "good.csv");
  ASSERT_TRUE(report && exported);
  fs::rename(board_ / "MWORK", work_ / "MWORK.away");
  EXPECT_EQ(Quillmark({"report", "users"}, board_).status, 1);
  EXPECT_EQ(Quillmark({"export", "users", "--format", "csv", "--output", "good.csv"}, board_).status, 1);
  EXPECT_EQ(ReadFile(board_ / "USERS.TXT"), report);
  EXPECT_EQ(ReadFile(board_ / "good.csv"), exported);
  for (const auto& entry : fs::directory_iterator(board_)) {
    EXPECT_NE(entry.path().filename().string()[0], '.') << "a new version was left: " << entry.path();
  }
}

// The File choice on a board whose folder is gone: the notice, and the old report kept.
using FileChoiceReplacementEndToEnd = ReportEndToEnd;

TEST_F(FileChoiceReplacementEndToEnd, AReportThatFailsBeforeItsFirstPageKeepsTheOldFile) {
  ASSERT_NO_FATAL_FAILURE(StartOnSampleBoard());
  WriteBytes(board_ / "USERS.TXT", "yesterday's report\r\n");
  fs::rename(board_ / "MWORK", work_ / "MWORK.away");
  ASSERT_NO_FATAL_FAILURE(OpenReport(kUsersReport));
  session_.SendKeys({"f"});
  ASSERT_TRUE(session_.WaitForText(13, 28, "Press any key to continue"));
  session_.SendKeys({"Enter"});
  EXPECT_TRUE(session_.WaitFor(
      [](const CapturedScreen& s) { return s.RowText(20).find("USERS.DAT could not be read") != std::string::npos; },
      "the notice of the missing board"));
  EXPECT_EQ(ReadFile(board_ / "USERS.TXT"), "yesterday's report\r\n");
  session_.SendKeys({"M-x"});
  EXPECT_EQ(session_.WaitForExit(), 0);
  EXPECT_EQ(ReadFile(board_ / "USERS.TXT"), "yesterday's report\r\n");
}

// The configuration read is guarded as QUILMARK.CFG is, by name and through a link.
TEST_F(ReportFileReplacement, TheConfigurationThatConfigNamesIsNeverWritten) {
  const fs::path elsewhere = work_ / "elsewhere";
  fs::create_directory(elsewhere);
  fs::copy_file(board_ / "QUILMARK.CFG", work_ / "alt.cfg");
  fs::create_symlink(work_ / "alt.cfg", elsewhere / "USERS.TXT");
  const auto configuration = ReadFile(work_ / "alt.cfg");
  const ProgramRun named = Quillmark({"report", "users", "--config", "../alt.cfg", "--output", "../alt.cfg"}, elsewhere);
  EXPECT_EQ(named.status, 1);
  EXPECT_EQ(named.err, "quillmark: ../alt.cfg is the configuration the program read (alt.cfg): not overwritten\n");
  const ProgramRun linked = Quillmark({"report", "users", "--config", "../alt.cfg"}, elsewhere);
  EXPECT_EQ(linked.status, 1);
  EXPECT_EQ(linked.err, "quillmark: USERS.TXT is the configuration the program read (alt.cfg): not overwritten\n");
  EXPECT_EQ(ReadFile(work_ / "alt.cfg"), configuration);
  EXPECT_TRUE(fs::is_symlink(elsewhere / "USERS.TXT"));
}

// A current directory removed before the run is said as such, not as a missing file.
TEST_F(ReportFileReplacement, ARemovedCurrentDirectoryIsSaidAsSuch) {
  const ProgramRun run = RunWithoutTerminal(
      {"/bin/sh", "-c", "/bin/mkdir gone && cd gone && /bin/rmdir ../gone && exec \"$0\" report users --home \"$1\"",
       QUILLMARK_BINARY, board_.string()},
      In(work_.Path()));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "quillmark: the current directory has been removed\n");
}

// ---- Directories that other users may write ---------------------------------------------------

constexpr uid_t kOtherUser = 65534;  // nobody

// Runs `work` in a child process that has become another user; true when it succeeded.
bool AsAnotherUser(const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(2);
    ::_exit(work() ? 0 : 1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts `work` in a child process that has become another user and loops until it is
// killed (or for 30 s at most); its process id.
pid_t LoopAsAnotherUser(const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(2);
    ::alarm(30);
    for (;;) work();
  }
  return child;
}

void Stop(pid_t child) {
  if (child <= 0) return;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
}

class SharedDirectoryEndToEnd : public ReportFileReplacement {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
    ReportFileReplacement::SetUp();
    ASSERT_EQ(::chmod(work_.Path().c_str(), 0755), 0);  // the other user reaches the shared one
    fs::create_directory(shared_);
    WriteBytes(sysop_ / ".bashrc", "alias ll='ls -l'\n");
  }
  void Share(mode_t mode) { ASSERT_EQ(::chmod(shared_.c_str(), mode), 0); }
  // The shared directory belongs to the other user, who may swap any name in it.
  void GiveAway() { ASSERT_EQ(::chown(shared_.c_str(), kOtherUser, kOtherUser), 0); }

  fs::path shared_ = work_ / "shared";
  fs::path sysop_ = work_ / "sysop";
};

// Without the sticky bit, another user's link to the sysop's .bashrc: nothing is written
// there, and the notice says why.
TEST_F(SharedDirectoryEndToEnd, WithoutTheStickyBitNothingIsWritten) {
  Share(0777);
  const fs::path link = shared_ / "USERS.TXT";
  ASSERT_TRUE(AsAnotherUser([&] { return ::symlink((sysop_ / ".bashrc").c_str(), link.c_str()) == 0; }));
  const ProgramRun run = Quillmark({"report", "users", "--output", link.string()}, board_);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "quillmark: " + link.string() +
                         " could not be created: other users may write its directory, which has no sticky bit (as "
                         "/tmp has)\n");
  EXPECT_EQ(ReadFile(sysop_ / ".bashrc"), "alias ll='ls -l'\n");
  EXPECT_TRUE(fs::is_symlink(link));
}

// With the sticky bit, a file and a FIFO another user made beforehand under the report's
// name: neither gets the user list.
TEST_F(SharedDirectoryEndToEnd, WithTheStickyBitAnotherUsersFileOrFifoIsNotWritten) {
  Share(01777);
  const fs::path file = shared_ / "USERS.TXT";
  const fs::path fifo = shared_ / "NODE.TXT";
  ASSERT_TRUE(AsAnotherUser([&] {
    std::ofstream(file) << "mine\n";
    return ::mkfifo(fifo.c_str(), 0666) == 0;
  }));
  const ProgramRun to_file = Quillmark({"report", "users", "--output", file.string()}, board_);
  EXPECT_EQ(to_file.status, 1);
  EXPECT_EQ(to_file.err,
            "quillmark: " + file.string() + " is a file owned by another user: not written in a directory that "
                                            "everyone may write\n");
  EXPECT_EQ(ReadFile(file), "mine\n");
  const ProgramRun to_fifo = Quillmark({"report", "node", "--output", fifo.string()}, board_);
  EXPECT_EQ(to_fifo.status, 1);
  EXPECT_NE(to_fifo.err.find("is a FIFO owned by another user"), std::string::npos) << to_fifo.err;
  // The sysop's own report in the same directory is made as anywhere.
  EXPECT_EQ(Quillmark({"report", "users", "--output", (shared_ / "OWN.TXT").string()}, board_).status, 0);
  EXPECT_NE(ReadFile(shared_ / "OWN.TXT").value_or("").find("User 25 of 25: "), std::string::npos);
}

// In a sticky directory the other user owns, that user flips USERS.TXT between a link to
// its FIFO and a link to the sysop's .bashrc: no run follows the link, and .bashrc is kept.
TEST_F(SharedDirectoryEndToEnd, AStrangersLinkInTheirOwnDirectoryIsNeverFollowed) {
  Share(01777);
  GiveAway();
  const fs::path link = shared_ / "USERS.TXT";
  const fs::path fifo = shared_ / "fifo";
  const fs::path flip = shared_ / "flip";
  const std::string bashrc = (sysop_ / ".bashrc").string();
  ASSERT_TRUE(AsAnotherUser([&] { return ::mkfifo(fifo.c_str(), 0666) == 0 && ::symlink(fifo.c_str(), link.c_str()) == 0; }));
  const pid_t flipper = LoopAsAnotherUser([&] {
    for (const std::string& to : {fifo.string(), bashrc}) {
      ::unlink(flip.c_str());
      if (::symlink(to.c_str(), flip.c_str()) == 0) ::rename(flip.c_str(), link.c_str());
      ::usleep(100);
    }
  });
  ASSERT_GT(flipper, 0);
  for (int run = 0; run < 100; ++run) {
    const ProgramRun report = Quillmark({"report", "users", "--output", link.string()}, board_);
    EXPECT_EQ(report.status, 1) << report.err;
    EXPECT_EQ(report.err, "quillmark: " + link.string() +
                              " is a link owned by another user: not written in a directory that everyone may write\n");
    if (ReadFile(sysop_ / ".bashrc") != "alias ll='ls -l'\n") {
      ADD_FAILURE() << ".bashrc was written in run " << run;
      break;
    }
  }
  Stop(flipper);
  // The printer line naming the link, without a race: nothing is appended either.
  ASSERT_TRUE(AsAnotherUser([&] {
    ::unlink(link.c_str());
    return ::symlink(bashrc.c_str(), link.c_str()) == 0;
  }));
  std::ofstream(board_ / "QUILMARK.CFG", std::ios::binary) << board_.string() << "\r\n" << link.string() << "\r\n";
  const ProgramRun printed = Quillmark({"report", "users", "--printer"}, board_);
  EXPECT_EQ(printed.status, 1);
  EXPECT_NE(printed.err.find("is a link owned by another user: not followed in a directory that everyone may write"),
            std::string::npos)
      << printed.err;
  EXPECT_EQ(ReadFile(sysop_ / ".bashrc"), "alias ll='ls -l'\n");
}

// Another user's journal and WAL beside a database in a sticky directory: the export is
// refused, naming them, and yesterday's database is kept; the runner's own are removed, and
// the new database has none beside it.
TEST_F(SharedDirectoryEndToEnd, SqliteSidecarsOfAnotherUserRefuseTheExportAndTheRunnersGo) {
  Share(01777);
  const std::string database = (shared_ / "board.db").string();
  const std::vector<std::string> export_it = {"export", "users", "--format", "sqlite", "--output", database};
  ASSERT_EQ(Quillmark(export_it, board_).status, 0);
  const auto yesterday = ReadFile(database);
  ASSERT_TRUE(AsAnotherUser([&] {
    std::ofstream(database + "-wal") << "their rows";
    std::ofstream(database + "-journal") << "their journal";
    return fs::exists(database + "-wal") && fs::exists(database + "-journal");
  }));
  const ProgramRun refused = Quillmark(export_it, board_);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "quillmark: " + database + " could not be written: " + database + "-journal and " + database +
                             "-wal belong to another user\n");
  EXPECT_EQ(ReadFile(database), yesterday);
  EXPECT_EQ(ReadFile(database + "-wal"), "their rows");

  for (const char* ending : {"-wal", "-journal"}) fs::remove(database + ending);
  for (const char* ending : {"-wal", "-shm"}) WriteBytes(database + ending, "left by a crash");
  const ProgramRun own = Quillmark(export_it, board_);
  EXPECT_EQ(own.status, 0) << own.err;
  for (const char* ending : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(database + ending)) << ending;
}

// Another user watches the shared directory and opens every file made in it at once: a
// private report (0600) is never theirs to open while it is written.
TEST_F(SharedDirectoryEndToEnd, AnotherUserCannotOpenAPrivateReportWhileItIsWritten) {
  Share(01777);
  const fs::path report = shared_ / "USERS.TXT";
  WriteBytes(report, "yesterday's private list\r\n");
  ASSERT_EQ(::chmod(report.c_str(), 0600), 0);
  int opened[2];
  ASSERT_EQ(::pipe2(opened, O_CLOEXEC | O_NONBLOCK), 0);
  int watch = -1;
  const pid_t spy = LoopAsAnotherUser([&] {
    if (watch < 0) {
      watch = ::inotify_init1(IN_CLOEXEC);
      ::inotify_add_watch(watch, shared_.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    alignas(inotify_event) char events[4096];
    const ssize_t got = ::read(watch, events, sizeof events);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      const int fd = event->len > 0 ? ::open((shared_ / event->name).c_str(), O_RDONLY | O_NONBLOCK) : -1;
      if (fd >= 0) {
        [[maybe_unused]] const ssize_t told = ::write(opened[1], "!", 1);
        ::close(fd);
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  });
  ASSERT_GT(spy, 0);
  std::this_thread::sleep_for(100ms);  // the watch is set
  for (int run = 0; run < 100; ++run) {
    const ProgramRun written = Quillmark({"report", "users", "--output", report.string()}, board_);
    ASSERT_EQ(written.status, 0) << written.err;
  }
  Stop(spy);
  char told[256];
  const ssize_t times = ::read(opened[0], told, sizeof told);
  ::close(opened[0]);
  ::close(opened[1]);
  EXPECT_LE(times, 0) << "another user opened a new report file " << times << " times";
  struct stat info {};
  ASSERT_EQ(::stat(report.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// A database export's new file has a name (SQLite opens it by name): one that a killed run
// left is removed by the next run, which says so; one another process holds open, another
// user's, or a name that is not the program's are kept.
TEST_F(ReportFileReplacement, AKilledRunsNamedDatabaseCopyIsRemovedByTheNextRun) {
  const fs::path stale = board_ / ".board.db.quillmark-k1lled";
  const fs::path held = board_ / ".board.db.quillmark-inuse0";
  const fs::path other = board_ / ".board.db.backup";
  for (const fs::path& file : {stale, held, other}) WriteBytes(file, "a copy");
  const int holding = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holding, 0);
  const ProgramRun run = Quillmark({"export", "users", "--format", "sqlite", "--output", "board.db"}, board_);
  ::close(holding);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "quillmark: .board.db.quillmark-k1lled was removed: an unfinished copy of board.db that a run "
                     "which ended left\n");
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(held));
  EXPECT_TRUE(fs::exists(other));
}

}  // namespace
}  // namespace quillmark::e2e
