// Report files and printer paths never reach one of the board's own files, whatever link
// leads there, and in a directory that everyone may write they follow the kernel's rules
// for links of other users; the faults say which file it was and why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/runtime_fault.h"
#include "host/board_files.h"
#include "reports/report_list.h"
#include "host/output_sink.h"
#include "host/printer.h"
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
  struct Case {
    const char* name;
    std::function<void(const fs::path& board, const fs::path& report)> make;
    std::string headline;
  };
  const Case cases[] = {
      {"symbolic link", [](const fs::path& b, const fs::path& r) { fs::create_symlink(b / "NODE.DAT", r); },
       "REPORT.TXT is the board's own NODE.DAT"},
      {"link to a link", [](const fs::path& b, const fs::path& r) {
         fs::create_symlink(b / "NODE.DAT", b / "via");
         fs::create_symlink(b / "via", r);
       },
       "REPORT.TXT is the board's own NODE.DAT"},
      {"hard link", [](const fs::path& b, const fs::path& r) { fs::create_hard_link(b / "MWORK" / "USERS.DAT", r); },
       "REPORT.TXT is the board's own MWORK\\USERS.DAT"},
      {"the configuration", [](const fs::path& b, const fs::path& r) { fs::create_symlink(b / "QUILMARK.CFG", r); },
       "REPORT.TXT is the program's own QUILMARK.CFG"},
  };
  for (const Case& c : cases) {
    BoardDirectory board;
    const fs::path report = board.dir / "REPORT.TXT";
    c.make(board.dir.Path(), report);
    const auto fault = FaultOf([&] { CreateReportFile(report, board.Guarded()); });
    ASSERT_TRUE(fault) << c.name;
    EXPECT_EQ(fault->WhatFailed(), c.headline) << c.name;
    EXPECT_EQ(fault->Reason(), "not overwritten") << c.name;
    EXPECT_EQ(ReadFile(board.dir / "NODE.DAT"), "node record") << c.name;
    EXPECT_EQ(ReadFile(board.dir / "MWORK" / "USERS.DAT"), "user records") << c.name;

    // The printer, when it is a host path, obeys the same rule.
    const auto printed = FaultOf([&] {
      HostPrinter(PrinterHostSettings{{}, "none", board.dir.Path()}).Open("REPORT.TXT:", board.Guarded());
    });
    ASSERT_TRUE(printed) << c.name;
    EXPECT_EQ(printed->Reason(), "not written to") << c.name;
  }
}

TEST(OutputGuard, OtherLinksAreFollowedAndTheirFileEmptied) {
  BoardDirectory board;
  WriteFile(board.dir / "published.txt", "last week's list");
  fs::create_symlink(board.dir / "published.txt", board.dir / "USERS.TXT");
  auto sink = CreateReportFile(board.dir / "USERS.TXT", board.Guarded());
  sink->Write("this week's list");
  sink->Close();
  EXPECT_EQ(ReadFile(board.dir / "published.txt"), "this week's list");
}

TEST(OutputGuard, NoFileIsCreatedThroughALink) {
  BoardDirectory board;
  // The board has no conference file yet: a report must not make one with its text.
  fs::create_symlink(board.dir / "MWORK" / "MCONF.DAT", board.dir / "SYSTEM.TXT");
  const auto fault = FaultOf([&] { CreateReportFile(board.dir / "SYSTEM.TXT", board.Guarded()); });
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->WhatFailed(), "SYSTEM.TXT is a link to a file that does not exist");
  EXPECT_FALSE(fs::exists(board.dir / "MWORK" / "MCONF.DAT"));
}

// Files of another user in a directory that everyone may write, with the sticky bit: the
// program does as protected_symlinks and protected_hardlinks would, whatever the host says.
class SharedDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to another user needs root";
    ASSERT_EQ(::chmod(dir.Path().c_str(), 01777), 0);
    WriteFile(dir / "theirs.txt", "another user's file");
  }
  TempDir dir;
};

TEST_F(SharedDirectory, AnotherUsersLinkIsNotFollowed) {
  fs::create_symlink(dir / "theirs.txt", dir / "USERS.TXT");
  ASSERT_EQ(::lchown((dir / "USERS.TXT").c_str(), kOtherUser, kOtherUser), 0);
  const auto fault = FaultOf([&] { CreateReportFile(dir / "USERS.TXT"); });
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->WhatFailed(), "USERS.TXT is a link owned by another user");
  EXPECT_EQ(fault->Reason(), "not followed in a directory that everyone may write");
  EXPECT_EQ(ReadFile(dir / "theirs.txt"), "another user's file");

  // A link of the program's own user is followed as anywhere else.
  ASSERT_EQ(::lchown((dir / "USERS.TXT").c_str(), 0, 0), 0);
  CreateReportFile(dir / "USERS.TXT")->Close();
  EXPECT_EQ(ReadFile(dir / "theirs.txt"), "");
}

TEST_F(SharedDirectory, HardLinkToAnotherUsersFileIsNotEmptied) {
  ASSERT_EQ(::chown((dir / "theirs.txt").c_str(), kOtherUser, kOtherUser), 0);
  fs::create_hard_link(dir / "theirs.txt", dir / "USERS.TXT");
  const auto fault = FaultOf([&] { CreateReportFile(dir / "USERS.TXT"); });
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->WhatFailed(), "USERS.TXT is a hard link to another user's file");
  EXPECT_EQ(fault->Reason(), "not emptied in a directory that everyone may write");
  EXPECT_EQ(ReadFile(dir / "theirs.txt"), "another user's file");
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

}  // namespace
}  // namespace quillmark
