// The faults of a board that the user may not read name the part that refused. No
// permission stops root, as whom the tests may run, so each case runs in a child process
// that gives root up first.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "base/runtime_fault.h"
#include "host/configuration_file.h"
#include "host/record_file.h"
#include "host/text_reader.h"
#include "screen/notice_box.h"
#include "screen/text_screen.h"
#include "test_support.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteFile;

constexpr uid_t kNobody = 65534;

// The text of the fault `run` throws when run by a user who is not root ("no fault" when
// it throws none).
std::string FaultOfUnprivilegedRun(const std::function<void()>& run) {
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(3);
    }
    std::string text = "no fault";
    try {
      run();
    } catch (const RuntimeFault& fault) {
      text = fault.what();
    }
    const ssize_t written = ::write(ends[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 4);
  }
  ::close(ends[1]);
  std::string text;
  char buffer[512];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed";
  return text;
}

// What is made in the board (files made as root, then the modes) and what then runs
// unprivileged; the fault (DIR stands for the board).
using OnBoard = std::function<void(const fs::path& board)>;

void Mode(const fs::path& path, mode_t mode) { ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path; }

const testing::Case<std::tuple<OnBoard, OnBoard>, std::string> kCases[] = {
    {{[](const fs::path& b) {
         WriteFile(b / "MWORK" / "MCONF.DAT", "");
         Mode(b / "MWORK", 0);
       },
      [](const fs::path& b) { RecordFile::Open(b.string(), "\\MWORK\\MCONF.DAT", b, 512); }},
     "\\MWORK\\MCONF.DAT could not be read: Permission denied on its folder MWORK: DIR/MWORK/MCONF.DAT",
     "a folder that may not be entered"},
    {{[](const fs::path& b) {
         WriteFile(b / "MWORK" / "MCONF.DAT", "");
         Mode(b, 0);
       },
      [](const fs::path& b) { RecordFile::Open(b.string(), "\\MWORK\\MCONF.DAT", b, 512); }},
     "\\MWORK\\MCONF.DAT could not be read: Permission denied on the folder DIR: DIR/MWORK/MCONF.DAT",
     "a folder further up that may not be entered"},
    {{[](const fs::path& b) {
         WriteFile(b / "MWORK" / "USERS.DAT", "");
         Mode(b / "MWORK" / "USERS.DAT", 0);
       },
      [](const fs::path& b) { RecordFile::Open(b.string(), "\\MWORK\\USERS.DAT", b, 256); }},
     "\\MWORK\\USERS.DAT could not be read: Permission denied on the file: DIR/MWORK/USERS.DAT",
     "a file that may not be read"},
    {{[](const fs::path& b) {
         fs::create_directories(b / "NWORK");
         Mode(b / "NWORK", 0555);
       },
      [](const fs::path& b) { RecordFile::Open(b.string(), "\\NWORK\\EVENTS.DAT", b, 128); }},
     "\\NWORK\\EVENTS.DAT could not be created: Permission denied on its folder NWORK: DIR/NWORK/EVENTS.DAT",
     "a missing file in a folder that may not be written"},
    {{[](const fs::path& b) {
         WriteFile(b / "MWORK" / "DLIMITS.DAT", "10,60,0,60,0,0\r\n");
         Mode(b / "MWORK" / "DLIMITS.DAT", 0);
       },
      [](const fs::path& b) { CommaValueReader::Open(b.string(), "\\MWORK\\DLIMITS.DAT", b); }},
     "\\MWORK\\DLIMITS.DAT could not be read: Permission denied on the file: DIR/MWORK/DLIMITS.DAT",
     "a table that may not be read"},
    {{[](const fs::path& b) {
         WriteFile(b / "QUILMARK.CFG", "C:\\BBS\r\nLPT1\r\n");
         Mode(b / "QUILMARK.CFG", 0);
       },
      [](const fs::path& b) { ReadConfigurationLines(b / "QUILMARK.CFG", 2); }},
     "QUILMARK.CFG could not be read: Permission denied on the file: DIR/QUILMARK.CFG",
     "a configuration that may not be read"},
};

TEST(PermissionFaults, NameTheHostPathAndThePartThatRefused) {
  testing::ForEachNamedCase(kCases, [](const OnBoard& make, const OnBoard& run, const std::string& fault_on_dir) {
    TempDir dir;
    const fs::path board = dir / "board";
    fs::create_directories(board);
    Mode(dir.Path(), 0755);  // the unprivileged user may reach the board
    make(board);
    std::string fault = fault_on_dir;
    for (std::size_t at; (at = fault.find("DIR")) != std::string::npos;) fault.replace(at, 3, board.string());
    EXPECT_EQ(FaultOfUnprivilegedRun([&] { run(board); }), fault);
    // Back to modes that let the directory be removed by a user who is not root.
    for (const auto& entry : fs::recursive_directory_iterator(board, fs::directory_options::skip_permission_denied)) {
      ::chmod(entry.path().c_str(), 0755);
    }
    ::chmod(board.c_str(), 0755);
    for (const char* folder : {"MWORK", "NWORK"}) ::chmod((board / folder).c_str(), 0755);
  });
}

// On a real, long path the notice's reason line is cut at the frame: the part that
// refused still shows, with as much of the host path as fits.
TEST(PermissionFaults, TheNoticeOnALongPathShowsThePartThatRefused) {
  TempDir dir;
  const fs::path board = dir / "srv" / "velbox-bulletin-board" / "nodes";
  WriteFile(board / "MWORK" / "DLIMITS.DAT", "10,60,0,60,0,0\r\n");
  for (fs::path up = board; up != dir.Path(); up = up.parent_path()) Mode(up, 0755);
  Mode(dir.Path(), 0755);
  Mode(board / "MWORK", 0);
  const std::string fault = FaultOfUnprivilegedRun([&] { CommaValueReader::Open(board.string(), "\\MWORK\\DLIMITS.DAT", board); });
  Mode(board / "MWORK", 0755);
  const std::string shown_path = (board / "MWORK" / "DLIMITS.DAT").string();
  ASSERT_GT(shown_path.size(), kNoticeLineRoom);
  ASSERT_EQ(fault, "\\MWORK\\DLIMITS.DAT could not be read: Permission denied on its folder MWORK: " + shown_path);
  const std::string::size_type split = fault.find(": ");

  TextScreen screen;
  DrawNotice(screen, {fault.substr(0, split), fault.substr(split + 2)});
  const std::string line = (std::string("Permission denied on its folder MWORK: ") + shown_path).substr(0, kNoticeLineRoom);
  EXPECT_EQ(testing::RowText(screen, 22, 8, 73), line);
  EXPECT_NE(testing::RowText(screen, 20, 8, 73).find("\\MWORK\\DLIMITS.DAT could not be read"), std::string::npos);
}

}  // namespace
}  // namespace quillmark
