// generate-sample-bbs: writes a complete sample Velbox BBS (data files and QUILMARK.CFG)
// for trying Quillmark out and for benchmarks.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/board_files.h"
#include "reports/report_list.h"
#include "sample_bbs/board_tables.h"
#include "sample_bbs/record_buffer.h"
#include "sample_bbs/users.h"

namespace fs = std::filesystem;
using namespace quillmark::sample;

namespace {

// Turns the command line into Options, checks that the target does not already hold a board, and
// then writes the data files and the configuration one after the other. Fixed-length records are
// built in a RecordBuffer, while the daily limits and the configuration are plain text lines; both
// go out through OutputFile, which throws on failure. Nothing below main handles those exceptions,
// so the first error ends the run, and files written before it stay on disk. The exit status is 0
// for success, 1 for a failure and 2 for a wrong command line.
constexpr std::string_view kUsage =
    "Usage: generate-sample-bbs DIR [--seed N] [--users N] [--force]\n"
    "Writes a sample Velbox BBS into DIR and DIR/QUILMARK.CFG naming DIR as its home.\n"
    "\n"
    "  --seed N     vary the generated users (the same seed gives the same bytes)\n"
    "  --users N    number of users (default 25); written one at a time, so millions are fine\n"
    "  --force      write over a board that DIR already holds\n"
    "  -h, --help   print this help and exit\n"
    "\n"
    "A DIR that already holds QUILMARK.CFG or any of the board's data files is refused\n"
    "without --force, so that a real board named by mistake is left as it is.\n";

constexpr std::string_view kUsageHint = "Try 'generate-sample-bbs --help' for more information.\n";

// When help is set, directory may still be empty, so main has to test help before it uses the
// rest.
struct Options {
  fs::path directory;
  std::uint64_t seed = kDefaultSeed;
  std::uint64_t user_count = kDefaultUserCount;
  bool force = false;
  bool help = false;
};

// Accepts digits only, and all of the text must be used: "25" gives 25, while "", "-1", "12x" and
// a number too large for 64 bits give no value. Zero is allowed and leads to an empty user file.
std::optional<std::uint64_t> ParseCount(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Returns nothing for a wrong command line. Help wins over whatever follows it, but an error
// before it is met first. A repeated --seed or --users takes the last value, and a second
// directory is refused.
std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  bool have_directory = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      return options;
    }
    if (argument == "--force") {
      options.force = true;
    } else if (argument == "--seed" || argument == "--users") {
      if (i + 1 >= argc) return std::nullopt;
      // Moves past the value as well, so that it is not taken for the directory. In "--users
      // --force" the second word is read as the number and refused.
      const auto value = ParseCount(argv[++i]);
      if (!value) return std::nullopt;
      (argument == "--seed" ? options.seed : options.user_count) = *value;
    } else if (!argument.empty() && argument[0] != '-' && !have_directory) {
      options.directory = argument;
      have_directory = true;
    } else {
      return std::nullopt;
    }
  }
  if (!have_directory) return std::nullopt;
  return options;
}

// A binary output file that reports a failed write instead of leaving a short file behind
// unnoticed.
class OutputFile {
 public:
  // Opening empties a file that is already there, so the check for an existing board must come
  // before the first OutputFile.
  explicit OutputFile(const fs::path& path) : path_(path), stream_(path, std::ios::binary | std::ios::trunc) {
    if (!stream_) throw std::runtime_error("cannot create " + path_.string());
  }
  void Write(std::string_view bytes) {
    stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!stream_) throw std::runtime_error("cannot write " + path_.string());
  }
  // Buffered bytes may reach the disk only here, so a full disk can first show at this point. The
  // writers call it themselves because the stream's destructor would drop such an error silently.
  void Close() {
    stream_.close();
    if (!stream_) throw std::runtime_error("cannot write " + path_.string());
  }

 private:
  fs::path path_;
  std::ofstream stream_;
};

void WriteSingleRecord(const fs::path& path, std::size_t length, std::span<const FieldValue> values) {
  // The record is filled before the file is opened, so an exception from Fill leaves an existing
  // file as it was.
  RecordBuffer record(length);
  Fill(record, values);
  OutputFile file(path);
  file.Write(record.Bytes());
  file.Close();
}

// Writes one record of the given length for each row, in table order. One buffer serves all rows
// and is cleared before each, so that a value from one row cannot carry over into the next.
template <typename Row>
void WriteRows(const fs::path& path, std::size_t length, std::span<const Row> rows,
               std::span<const Column<Row>> columns) {
  OutputFile file(path);
  RecordBuffer record(length);
  for (const Row& row : rows) {
    record.Clear();
    FillRow(record, row, columns);
    // The other paths are a repeated field written apart from the columns: path n starts n widths
    // after the first. With if constexpr, row types without other_paths still compile.
    if constexpr (std::is_same_v<Row, FileArea>) {
      for (std::size_t n = 0; n < row.other_paths.size(); ++n) {
        record.PutText(kOtherPathsOffset + n * kOtherPathWidth, kOtherPathWidth, row.other_paths[n]);
      }
    }
    file.Write(record.Bytes());
  }
  file.Close();
}

// Each user is made from its number, counted from 1, and the seed, then written before the next is
// made, so memory use does not grow with the count.
void WriteUsers(const fs::path& path, std::uint64_t count, std::uint64_t seed) {
  OutputFile file(path);
  RecordBuffer record(kUserRecordLength);
  for (std::uint64_t number = 1; number <= count; ++number) {
    record.Clear();
    FillRow(record, MakeUser(number, seed), UserColumns());
    file.Write(record.Bytes());
  }
  file.Close();
}

void WriteDailyLimits(const fs::path& path) {
  OutputFile file(path);
  for (const DailyLimit& row : DailyLimits()) {
    // A text line rather than a fixed-length record: six numbers separated by commas, in this
    // order, ended by CR LF.
    const std::string line = std::to_string(row.security_level) + "," + std::to_string(row.time_per_day) + "," +
                             std::to_string(row.calls_per_day) + "," + std::to_string(row.time_per_call) + "," +
                             std::to_string(row.files_per_day) + "," + std::to_string(row.bytes_per_day) + "\r\n";
    file.Write(line);
  }
  file.Close();
}

// Line 1 the home path, line 2 the printer port. The home path is written without a
// trailing separator because the data file names are appended to it with a backslash.
void WriteConfiguration(const fs::path& home) {
  // The length test in the loop leaves a home of "/" as it is instead of emptying it.
  std::string home_text = home.string();
  while (home_text.size() > 1 && home_text.back() == '/') home_text.pop_back();
  OutputFile file(home / "QUILMARK.CFG");
  file.Write(home_text + "\r\nLPT1\r\n");
  file.Close();
}

// The first of the board's files (as the program itself finds them) that `home` holds.
std::optional<std::string> BoardFileIn(const fs::path& home) {
  // With the error code, a path that is missing or cannot be examined gives false instead of an
  // exception.
  std::error_code error;
  if (!fs::is_directory(home, error)) return std::nullopt;
  const auto files = quillmark::BoardFiles(home.string(), home, quillmark::BoardDataPaths());
  if (files.empty()) return std::nullopt;
  return files.front().description;
}

void WriteBoard(const Options& options) {
  // Comes before canonical, which fails on a path that does not exist. A directory created here is
  // empty, so the check below has nothing to refuse.
  fs::create_directories(options.directory);
  const fs::path home = fs::canonical(options.directory);
  if (!options.force) {
    if (const auto found = BoardFileIn(home)) {
      throw std::runtime_error(home.string() + " already holds a board (" + *found +
                               "); nothing was written. Give --force to write over it.");
    }
  }
  // The files below go into these two directories, and opening a file does not create its
  // directory.
  fs::create_directories(home / "MWORK");
  fs::create_directories(home / "NWORK");

  WriteSingleRecord(home / "SYSDAT1.DAT", kSystemRecordLength, SystemRecordValues());
  WriteSingleRecord(home / "NODE.DAT", kNodeRecordLength, NodeRecordValues());
  WriteUsers(home / "MWORK" / "USERS.DAT", options.user_count, options.seed);
  WriteRows(home / "MWORK" / "MCONF.DAT", kConferenceRecordLength, Conferences(), ConferenceColumns());
  WriteRows(home / "MWORK" / "FAREA.DAT", kFileAreaRecordLength, FileAreas(), FileAreaColumns());
  WriteRows(home / "NWORK" / "EVENTS.DAT", kEventRecordLength, Events(), EventColumns());
  WriteDailyLimits(home / "MWORK" / "DLIMITS.DAT");
  // Last, so a run that failed on a data file has not written a new configuration.
  WriteConfiguration(home);
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << "generate-sample-bbs: a directory, and nothing but the options below, is needed\n" << kUsageHint;
    return 2;
  }
  if (options->help) {
    std::cout << kUsage << std::flush;
    // The flush above forces the text out, so that a closed or full output is noticed here and
    // gives status 1.
    if (!std::cout) {
      std::cerr << "generate-sample-bbs: the help could not be written\n";
      return 1;
    }
    return 0;
  }
  try {
    // Also catches the file system library's own errors, such as a directory that cannot be
    // created.
    WriteBoard(*options);
  } catch (const std::exception& problem) {
    std::cerr << "generate-sample-bbs: " << problem.what() << "\n";
    return 1;
  }
  return 0;
}
