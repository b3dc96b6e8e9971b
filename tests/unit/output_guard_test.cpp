// Report files and printer paths never reach one of the board's own files, whatever link
// leads there; a report file replaces a link instead of following it; in a directory that
// others may write only a sticky one is used, and there no file of another user; the
// faults say which file it was and why.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "base/runtime_fault.h"
#include "host/board_files.h"
#include "reports/report_list.h"
#include "host/output_sink.h"
#include "host/report_file.h"
#include "host/printer.h"
#include "host/replacement_file.h"
#include "test_support.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr uid_t kOtherUser = 65534;  // nobody

// A board in the directory itself, as the sample generator writes one.
struct BoardDirectory {
  BoardDirectory() {
    WriteFile(dir / "QUILMARK.CFG", dir.Path().string() + "\r\nLPT1\r\n");
    WriteFile(dir / "NODE.DAT", "node record");
    WriteFile(dir / "MWORK" / "USERS.DAT", "user records");
  }
  std::vector<GuardedFile> Guarded() const { return BoardFiles(dir.Path().string(), dir.Path(), BoardDataPaths()); }
  TempDir dir;
};

// The fault of a call, or nothing when it did not throw one.
std::optional<RuntimeFault> FaultOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RuntimeFault& fault) {
    return fault;
  }
  return std::nullopt;
}

TEST(OutputGuard, ReportFileThatLeadsToABoardFileIsRefusedAndTheFileKept) {
  // How the report file (in the board's directory) is made; the fault's headline.
  using MakeReport = std::function<void(const fs::path& board, const fs::path& report)>;
  const testing::Case<MakeReport, std::string> cases[] = {
      {[](const fs::path& b, const fs::path& r) { fs::create_symlink(b / "NODE.DAT", r); },
       "REPORT.TXT is the board's own NODE.DAT", "symbolic link"},
      {[](const fs::path& b, const fs::path& r) {
         fs::create_symlink(b / "NODE.DAT", b / "via");
         fs::create_symlink(b / "via", r);
       },
       "REPORT.TXT is the board's own NODE.DAT", "link to a link"},
      {[](const fs::path& b, const fs::path& r) { fs::create_hard_link(b / "MWORK" / "USERS.DAT", r); },
       "REPORT.TXT is the board's own MWORK\\USERS.DAT", "hard link"},
      {[](const fs::path& b, const fs::path& r) { fs::create_symlink(b / "QUILMARK.CFG", r); },
       "REPORT.TXT is the program's own QUILMARK.CFG", "the configuration"},
  };
  testing::ForEachNamedCase(cases, [](const MakeReport& make, const std::string& headline) {
    BoardDirectory board;
    const fs::path report = board.dir / "REPORT.TXT";
    make(board.dir.Path(), report);
    const auto fault = FaultOf([&] { CreateReportFile(report, board.Guarded()); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->WhatFailed(), headline);
    EXPECT_EQ(fault->Reason(), "not overwritten");
    EXPECT_EQ(ReadFile(board.dir / "NODE.DAT"), "node record");
    EXPECT_EQ(ReadFile(board.dir / "MWORK" / "USERS.DAT"), "user records");

    // The printer, when it is a host path, obeys the same rule.
    const auto printed = FaultOf([&] {
      HostPrinter(PrinterHostSettings{{}, "none", board.dir.Path()}).Open("REPORT.TXT:", board.Guarded());
    });
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->Reason(), "not written to");
  });
}

TEST(OutputGuard, ALinkIsReplacedByTheReportAndWhatItLedToIsKept) {
  // Where the link leads, in the board's directory: an existing file, and a board file that
  // is yet to be made (it has no inode to check).
  const testing::Case<std::string> cases[] = {{"published.txt", {}, "to a file"},
                                              {"MWORK/MCONF.DAT", {}, "to nothing"}};
  testing::ForEachCase(cases, [](const std::string& leads_to) {
    BoardDirectory board;
    WriteFile(board.dir / "published.txt", "last week's list");
    fs::create_symlink(board.dir / leads_to, board.dir / "USERS.TXT");
    auto sink = CreateReportFile(board.dir / "USERS.TXT", board.Guarded());
    sink->Write("this week's list");
    sink->Close();
    EXPECT_EQ(ReadFile(board.dir / "USERS.TXT"), "this week's list");
    EXPECT_FALSE(fs::is_symlink(board.dir / "USERS.TXT"));
    EXPECT_EQ(ReadFile(board.dir / "published.txt"), "last week's list");
    EXPECT_FALSE(fs::exists(board.dir / "MWORK" / "MCONF.DAT"));
  });
}

// Files of another user in a directory that everyone may write, with the sticky bit: the
// program does as protected_regular and protected_fifos would, whatever the host says.
class SharedDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root";
    ASSERT_EQ(::chmod(dir.Path().c_str(), 01777), 0);
    WriteFile(dir / "theirs.txt", "another user's file");
  }
  TempDir dir;
};

TEST_F(SharedDirectory, AnotherUsersLinkFileOrFifoIsRefusedAndKept) {
  // How the report file is made; the fault's headline.
  using MakeReport = std::function<void(const fs::path&)>;
  const testing::Case<MakeReport, std::string> cases[] = {
      {[this](const fs::path& p) { fs::create_symlink(dir / "theirs.txt", p); },
       "USERS.TXT is a link owned by another user", "a link"},
      {[this](const fs::path& p) { fs::create_hard_link(dir / "theirs.txt", p); },
       "USERS.TXT is a file owned by another user", "a file"},
      {[](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }, "USERS.TXT is a FIFO owned by another user",
       "a FIFO"},
  };
  testing::ForEachNamedCase(cases, [this](const MakeReport& make, const std::string& headline) {
    const fs::path report = dir / "USERS.TXT";
    fs::remove(report);
    make(report);
    ASSERT_EQ(::lchown(report.c_str(), kOtherUser, kOtherUser), 0);
    const auto fault = FaultOf([&] { CreateReportFile(report); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->WhatFailed(), headline);
    EXPECT_EQ(fault->Reason(), "not written in a directory that everyone may write");
    EXPECT_EQ(ReadFile(dir / "theirs.txt"), "another user's file");
    EXPECT_TRUE(fs::exists(fs::symlink_status(report)));
  });
  // The program's own link is replaced as anywhere else.
  fs::remove(dir / "USERS.TXT");
  fs::create_symlink(dir / "theirs.txt", dir / "USERS.TXT");
  auto sink = CreateReportFile(dir / "USERS.TXT");
  sink->Write("the list");
  sink->Close();
  EXPECT_EQ(ReadFile(dir / "USERS.TXT"), "the list");
  EXPECT_EQ(ReadFile(dir / "theirs.txt"), "another user's file");
}

TEST(OutputGuard, ADirectoryOthersMayWriteWithoutTheStickyBitIsRefused) {
  for (const mode_t mode : {mode_t{0777}, mode_t{0775}, mode_t{01777}}) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), mode), 0);
    const auto fault = FaultOf([&] { CreateReportFile(dir / "USERS.TXT")->Close(); });
    if (mode & S_ISVTX) {
      EXPECT_FALSE(fault) << std::oct << mode;
      EXPECT_TRUE(fs::exists(dir / "USERS.TXT"));
      continue;
    }
    ASSERT_TRUE(fault) << std::oct << mode;
    EXPECT_EQ(fault->WhatFailed(), "USERS.TXT could not be created");
    EXPECT_EQ(fault->Reason(), "other users may write its directory, which has no sticky bit (as /tmp has)");
    EXPECT_TRUE(fs::is_empty(dir.Path()));
  }
}

TEST(OutputGuard, ReportFileFaultsSayWhy) {
  TempDir dir;
  fs::create_directory(dir / "SYSTEM.TXT");
  const auto directory = FaultOf([&] { CreateReportFile(dir / "SYSTEM.TXT"); });
  ASSERT_TRUE(directory);
  EXPECT_EQ(directory->WhatFailed(), "SYSTEM.TXT could not be created");
  EXPECT_EQ(directory->Reason(), "Is a directory");

  ASSERT_EQ(::mkfifo((dir / "NODE.TXT").c_str(), 0600), 0);
  const auto fifo = FaultOf([&] { CreateReportFile(dir / "NODE.TXT"); });
  ASSERT_TRUE(fifo) << "a FIFO nobody reads would hang the open";
  EXPECT_EQ(fifo->Reason(), "it is a FIFO that no program is reading");

  // The report channel buffers; the sink hands each write straight on, so the fault comes
  // with the write.
  auto full = CreateReportFile("/dev/full");
  const auto written = FaultOf([&] { full->Write("text"); });
  ASSERT_TRUE(written);
  EXPECT_EQ(written->WhatFailed(), "full could not be written");
  EXPECT_EQ(written->Reason(), "No space left on device");
}

// Every fault names what it is about: a name that is no file name, and a directory that
// was removed after the program started in it.
TEST(OutputGuard, FaultsNeverNameNothing) {
  TempDir dir;
  fs::create_directory(dir / "adir");
  // The name given; the fault's headline and reason.
  const testing::Case<std::string, std::tuple<std::string, std::string>> cases[] = {
      {"", {"The report file could not be created", "no file name was given"}},
      {"adir/", {"adir/ could not be created", "it names a directory, not a file"}},
      {".", {". could not be created", "it names a directory, not a file"}},
  };
  testing::ForEachCase(cases, [&dir](const std::string& given, const std::string& what_failed,
                                     const std::string& reason) {
    const auto fault = FaultOf([&] { CreateReportFile(dir / given, {}, given); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->WhatFailed(), what_failed);
    EXPECT_EQ(fault->Reason(), reason);
    // A database export's file: the same words, and no new file left or made meanwhile.
    const auto database = FaultOf([&] { ReplacementFile::Create(dir / given, given); });
    ASSERT_TRUE(database);
    EXPECT_EQ(database->WhatFailed(), what_failed);
    EXPECT_EQ(database->Reason(), reason);
    EXPECT_TRUE(fs::is_empty(dir / "adir"));
  });

  const fs::path gone = dir / "gone";
  fs::create_directory(gone);
  const int directory = ::open(gone.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(directory, 0);
  fs::remove(gone);
  const auto removed = FaultOf([&] { CreateReportFile(directory, "USERS.TXT"); });
  ::close(directory);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->what(), std::string("USERS.TXT could not be created: the directory it goes in has been removed"));
}

}  // namespace
}  // namespace quillmark
