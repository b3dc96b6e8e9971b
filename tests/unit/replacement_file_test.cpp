// A report file written whole: the new file sits beside the target until Commit renames it
// over the target; uncommitted it is removed and the old file stays byte for byte; it keeps
// the old file's permissions; and a signal that ends the program puts it in place or
// removes it, as the run asked.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host/ending_signals.h"
#include "host/output_sink.h"
#include "host/report_file.h"
#include "host/replacement_file.h"
#include "test_support.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::vector<std::string> NamesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void WriteAll(int fd, const std::string& text) { ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size())); }

TEST(ReplacementFile, TakesTheTargetsPlaceOnlyWhenCommitted) {
  TempDir dir;
  WriteFile(dir / "board.db", "yesterday");
  ASSERT_EQ(::chmod((dir / "board.db").c_str(), 0640), 0);
  {
    ReplacementFile file = ReplacementFile::Create(dir / "board.db", "board.db");
    EXPECT_EQ(file.TemporaryPath().parent_path(), dir.Path());
    EXPECT_EQ(NamesIn(dir.Path()).size(), 2u);
    WriteAll(file.Descriptor(), "half of today");
    EXPECT_EQ(ReadFile(dir / "board.db"), "yesterday");
  }
  EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"board.db"});
  EXPECT_EQ(ReadFile(dir / "board.db"), "yesterday");

  ReplacementFile file = ReplacementFile::Create(dir / "board.db", "board.db");
  WriteAll(file.Descriptor(), "today");
  file.Commit();
  EXPECT_EQ(ReadFile(dir / "board.db"), "today");
  EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"board.db"});
  struct stat info {};
  ASSERT_EQ(::stat((dir / "board.db").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u) << "the old file's permissions";
}

TEST(ReplacementFile, ASignalsEndPutsItInPlaceOrRemovesIt) {
  for (const auto at_end : {ReplacementFile::AtSignalEnd::kPutInPlace, ReplacementFile::AtSignalEnd::kRemoved}) {
    TempDir dir;
    WriteFile(dir / "USERS.TXT", "yesterday");
    ReplacementFile file = ReplacementFile::Create(dir / "USERS.TXT", "USERS.TXT", {}, at_end);
    WriteAll(file.Descriptor(), "what was written");
    // As the handler of an ending signal runs it, in a process that ends then (after them no
    // output is written any more).
    const pid_t ending = ::fork();
    if (ending == 0) {
      RunEndingActions();
      ::_exit(0);
    }
    ASSERT_GT(ending, 0);
    int status = -1;
    ASSERT_EQ(::waitpid(ending, &status, 0), ending);
    const bool in_place = at_end == ReplacementFile::AtSignalEnd::kPutInPlace;
    EXPECT_EQ(ReadFile(dir / "USERS.TXT"), in_place ? "what was written" : "yesterday");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"USERS.TXT"});
  }
}

// Whether the filesystem of `directory` makes unnamed files.
bool HasUnnamedFiles(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// A report file has no name while it is written; it takes the old file's permissions as
// it takes its place. A database's new file has a name, private until then.
TEST(ReplacementFile, IsUnnamedOrPrivateUntilItTakesItsPlace) {
  TempDir dir;
  if (!HasUnnamedFiles(dir.Path())) GTEST_SKIP() << "this filesystem makes no unnamed files";
  WriteFile(dir / "USERS.TXT", "yesterday");
  ASSERT_EQ(::chmod((dir / "USERS.TXT").c_str(), 0644), 0);
  std::unique_ptr<OutputSink> sink = CreateReportFile(dir / "USERS.TXT", {}, {}, ReportFileEnd::kKeptOnlyWhenWhole);
  sink->Write("today");
  EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"USERS.TXT"});
  sink->Close();
  EXPECT_EQ(ReadFile(dir / "USERS.TXT"), "today");
  struct stat info {};
  ASSERT_EQ(::stat((dir / "USERS.TXT").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);

  ReplacementFile database = ReplacementFile::Create(dir / "USERS.TXT", "USERS.TXT");
  ASSERT_EQ(::stat(database.TemporaryPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  database.Commit();
  ASSERT_EQ(::stat((dir / "USERS.TXT").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// The sinks the reports use: the File choice keeps what it wrote when it is given up after
// a fault, a batch run does not, and neither replaces the old file with nothing.
TEST(ReplacementFile, AGivenUpReportFileKeepsOrRemovesAsItsRunAsks) {
  // How the file ends and what was written before it was given up; what is left in it.
  const testing::Case<std::tuple<ReportFileEnd, std::string>, std::string> cases[] = {
      {{ReportFileEnd::kKeptHoweverItEnds, "two pages"}, "two pages", "kept however it ends"},
      {{ReportFileEnd::kKeptHoweverItEnds, ""}, "yesterday", "kept however it ends, nothing written"},
      {{ReportFileEnd::kKeptOnlyWhenWhole, "two pages"}, "yesterday", "kept only when whole"},
  };
  testing::ForEachCase(cases, [](ReportFileEnd end, const std::string& written, const std::string& left) {
    TempDir dir;
    WriteFile(dir / "USERS.TXT", "yesterday");
    std::unique_ptr<OutputSink> sink = CreateReportFile(dir / "USERS.TXT", {}, {}, end);
    sink->Write(written);
    sink->Abandon();
    EXPECT_EQ(ReadFile(dir / "USERS.TXT"), left);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"USERS.TXT"});
  });
}

}  // namespace
}  // namespace quillmark
