// The sample-board generator never writes over a board unless told to, and its help is
// ordinary output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "program_run.h"
#include "table_case.h"
#include "tmux_session.h"

namespace quillmark::e2e {
namespace {

namespace fs = std::filesystem;

// Callers pass only what follows the program name; the generator's path is inserted at the front
// of the by-value copy, so their own list stays unchanged.
ProgramRun Generate(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), QUILLMARK_SAMPLE_GENERATOR);
  return RunWithoutTerminal(arguments);
}

// Binary mode keeps line-ending translation out of the comparison. A file that cannot be opened
// yields an empty string, the same as an empty file.
std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SampleGenerator, RefusesADirectoryThatHoldsABoardUnlessForced) {
  // What the directory holds already, as named there (none: a whole board the generator
  // makes itself, below).
  const quillmark::testing::Case<std::vector<const char*>> cases[] = {
      {{}, {}, "a whole board"},
      {{"QUILMARK.CFG"}, {}, "its configuration only"},
      {{"mwork/users.dat"}, {}, "one data file, named in lower case"},
      {{"SYSDAT1.DAT"}, {}, "the system record only"},
  };
  quillmark::testing::ForEachCase(cases, [](const std::vector<const char*>& files) {
    ScratchDirectory scratch;
    const fs::path board = scratch / "board";
    // An empty list stands for the whole board, made with 3 users so that the later runs with 0
    // users would visibly change it. A failed ASSERT leaves only this lambda call.
    if (files.empty()) {
      ASSERT_EQ(Generate({board.string(), "--users", "3"}).status, 0);
    } else {
      for (const char* file : files) WriteBytes(board / file, "kept");
    }
    // The snapshot must be taken before the refused run, since both the byte comparison and the
    // file count below rely on it.
    std::vector<std::pair<fs::path, std::string>> before;
    for (const auto& entry : fs::recursive_directory_iterator(board)) {
      if (entry.is_regular_file()) before.emplace_back(entry.path(), Bytes(entry.path()));
    }

    const ProgramRun refused = Generate({board.string(), "--users", "0"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    // The message names the resolved path, so the expectation does too; a scratch directory
    // reached through a symbolic link would otherwise not match.
    EXPECT_NE(refused.err.find(fs::canonical(board).string() + " already holds a board ("), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("Give --force to write over it."), std::string::npos);
    for (const auto& [path, bytes] : before) EXPECT_EQ(Bytes(path), bytes) << path;
    // The loop above sees only files that existed before, so the count is what catches an added
    // one.
    std::size_t files_now = 0;
    for (const auto& entry : fs::recursive_directory_iterator(board)) files_now += entry.is_regular_file();
    EXPECT_EQ(files_now, before.size()) << "nothing new is written";

    const ProgramRun forced = Generate({board.string(), "--users", "0", "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_TRUE(fs::exists(board / "QUILMARK.CFG"));
    // At 256 bytes a user, the whole board's file must shrink from 768 bytes to 0, which shows
    // that force really replaced it.
    EXPECT_EQ(fs::file_size(board / "MWORK" / "USERS.DAT"), 0u);
  });
}

TEST(SampleGenerator, WritesIntoADirectoryWithoutABoard) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "board" / "NOTES.TXT", "not the board's");
  const ProgramRun run = Generate({(scratch / "board").string(), "--users", "2"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Two users give 512 bytes, without --force, because an unrelated file does not count as a
  // board.
  EXPECT_EQ(fs::file_size(scratch / "board" / "MWORK" / "USERS.DAT"), 2u * 256u);
}

// Every name below the directory the generator would write through, as a link to a place
// outside it, dangling or not, with and without --force: refused, and nothing appears or
// changes outside.
TEST(SampleGenerator, RefusesALinkInTheDirectoryAndWritesNothingOutsideIt) {
  // The link's name in the board, and whether its target outside already exists.
  const quillmark::testing::Case<std::tuple<const char*, bool>> cases[] = {
      {{"QUILMARK.CFG", false}, {}, "a dangling link as the configuration"},
      {{"MWORK/USERS.DAT", false}, {}, "a dangling link as a data file"},
      {{"MWORK/USERS.DAT", true}, {}, "a link to a file outside"},
      {{"MWORK", false}, {}, "a dangling link as a data directory"},
      {{"MWORK", true}, {}, "a link to a directory outside"},
      {{"NOTES/ELSEWHERE", true}, {}, "a link the board does not use"},
  };
  quillmark::testing::ForEachCase(cases, [](const char* name, bool target_exists) {
    for (const bool forced : {false, true}) {
      SCOPED_TRACE(forced ? "--force" : "without --force");
      ScratchDirectory scratch;
      const fs::path board = scratch / "board", outside = scratch / "outside";
      if (forced) {
        ASSERT_EQ(Generate({board.string(), "--users", "1"}).status, 0);
      }
      fs::create_directories((board / name).parent_path());
      fs::remove_all(board / name);
      if (target_exists && std::string_view(name) == "MWORK") {
        fs::create_directories(outside);
      } else if (target_exists) {
        WriteBytes(outside, "outside");
      }
      fs::create_symlink(outside, board / name);

      std::vector<std::string> arguments = {board.string(), "--users", "2"};
      if (forced) arguments.push_back("--force");
      const ProgramRun run = Generate(arguments);
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find((fs::canonical(board) / name).string() + " is a symbolic link; nothing was written."),
                std::string::npos)
          << run.err;
      EXPECT_EQ(fs::exists(outside), target_exists);
      if (fs::is_regular_file(outside)) {
        EXPECT_EQ(Bytes(outside), "outside");
      }
      if (fs::is_directory(outside)) {
        EXPECT_TRUE(fs::is_empty(outside));
      }
    }
  });
}

// --force puts new files in place of the old ones: a second name of an old file keeps its
// bytes.
TEST(SampleGenerator, ForceReplacesFilesInsteadOfWritingIntoThem) {
  ScratchDirectory scratch;
  const fs::path board = scratch / "board";
  ASSERT_EQ(Generate({board.string(), "--users", "1"}).status, 0);
  const std::string old_users = Bytes(board / "MWORK" / "USERS.DAT");
  fs::create_hard_link(board / "MWORK" / "USERS.DAT", scratch / "users-kept");

  const ProgramRun run = Generate({board.string(), "--users", "3", "--force"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fs::file_size(board / "MWORK" / "USERS.DAT"), 3u * 256u);
  EXPECT_EQ(Bytes(scratch / "users-kept"), old_users);
  const auto entries = std::distance(fs::directory_iterator(board / "MWORK"), fs::directory_iterator());
  EXPECT_EQ(entries, 4) << "no temporary file is left beside the data files";
}

TEST(SampleGenerator, HelpIsOutputAndAWrongArgumentAUsageError) {
  for (const char* flag : {"--help", "-h"}) {
    const ProgramRun help = Generate({flag});
    EXPECT_EQ(help.status, 0) << flag;
    EXPECT_EQ(help.err, "") << flag;
    // Searching backwards from position 0 can match only at the start, making this a prefix check.
    EXPECT_EQ(help.out.rfind("Usage: generate-sample-bbs DIR", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--force"), std::string::npos);
  }
  // In order: no directory, an option without its value, a value that is not a number, and a
  // misspelt option. Status 2 keeps these apart from the refusal's 1.
  for (const std::vector<std::string>& wrong :
       std::vector<std::vector<std::string>>{{}, {"DIR", "--users"}, {"DIR", "--users", "many"}, {"DIR", "--frce"}}) {
    const ProgramRun run = Generate(wrong);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Try 'generate-sample-bbs --help' for more information."), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace quillmark::e2e
