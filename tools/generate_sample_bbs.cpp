// generate-sample-bbs: writes a complete sample Velbox BBS (data files and QUILMARK.CFG)
// for trying Quillmark out and for benchmarks.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/board_files.h"
#include "reports/report_list.h"
#include "sample_bbs/board_directory.h"
#include "sample_bbs/board_tables.h"
#include "sample_bbs/record_fields.h"
#include "sample_bbs/users.h"
#include "support/record_bytes.h"

namespace fs = std::filesystem;
using namespace quillmark::sample;

namespace {

constexpr std::string_view kUsage =
    "Usage: generate-sample-bbs DIR [--seed N] [--users N] [--force]\n"
    "Writes a sample Velbox BBS into DIR and DIR/QUILMARK.CFG naming DIR as its home.\n"
    "\n"
    "  --seed N     vary the generated users (the same seed gives the same bytes)\n"
    "  --users N    number of users (default 25); written one at a time, so millions are fine\n"
    "  --force      replace the files of a board that DIR already holds\n"
    "  -h, --help   print this help and exit\n"
    "\n"
    "A DIR that already holds QUILMARK.CFG or any of the board's data files is refused\n"
    "without --force, so that a real board named by mistake is left as it is. A DIR that\n"
    "holds a symbolic link anywhere is refused, so that nothing is written outside DIR.\n";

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

// Each sample data file is written for the report that reads it, in the report's record
// length; `data` is the report's.
struct SampleRun {
  const quillmark::ReportData& data;
  const Options& options;
};

void WriteSingleRecord(SampleFile& file, std::size_t length, std::span<const FieldValue> values) {
  std::string record(length, '\0');
  Fill(record, values);
  file.Write(record);
}

template <typename Row>
void WriteRows(SampleFile& file, std::size_t length, std::span<const Row> rows, std::span<const Column<Row>> columns) {
  std::string record;
  for (const Row& row : rows) {
    record.assign(length, '\0');
    FillRow(record, row, columns);
    if constexpr (std::is_same_v<Row, FileArea>) {
      for (std::size_t n = 0; n < row.other_paths.size(); ++n) {
        quillmark::support::PutTextField(record, kOtherPathsOffset + n * kOtherPathWidth, kOtherPathWidth,
                                         row.other_paths[n]);
      }
    }
    file.Write(record);
  }
}

void WriteSystem(SampleFile& file, const SampleRun& run) {
  WriteSingleRecord(file, run.data.record_length, SystemRecordValues());
}

void WriteNode(SampleFile& file, const SampleRun& run) {
  WriteSingleRecord(file, run.data.record_length, NodeRecordValues());
}

void WriteUsers(SampleFile& file, const SampleRun& run) {
  std::string record;
  for (std::uint64_t number = 1; number <= run.options.user_count; ++number) {
    record.assign(run.data.record_length, '\0');
    FillRow(record, MakeUser(number, run.options.seed), UserColumns());
    file.Write(record);
  }
}

void WriteConferences(SampleFile& file, const SampleRun& run) {
  WriteRows(file, run.data.record_length, Conferences(), ConferenceColumns());
}

void WriteFileAreas(SampleFile& file, const SampleRun& run) {
  WriteRows(file, run.data.record_length, FileAreas(), FileAreaColumns());
}

void WriteEvents(SampleFile& file, const SampleRun& run) {
  WriteRows(file, run.data.record_length, Events(), EventColumns());
}

void WriteDailyLimits(SampleFile& file, const SampleRun&) {
  for (const DailyLimit& row : DailyLimits()) {
    const std::string line = std::to_string(row.security_level) + "," + std::to_string(row.time_per_day) + "," +
                             std::to_string(row.calls_per_day) + "," + std::to_string(row.time_per_call) + "," +
                             std::to_string(row.files_per_day) + "," + std::to_string(row.bytes_per_day) + "\r\n";
    file.Write(line);
  }
}

// What the sample board holds in each data file, named by a report that reads it. A report
// of the program's list whose data file has no row here stops the generator, so every
// report has its data on the sample board; reports that read the same file share its row.
struct SampleData {
  const quillmark::ReportDescription* report;
  void (*write)(SampleFile& file, const SampleRun& run);
};

constexpr SampleData kSampleData[] = {
    {&quillmark::kSystemReport, WriteSystem},         {&quillmark::kNodeReport, WriteNode},
    {&quillmark::kUsersReport, WriteUsers},           {&quillmark::kConferenceReport, WriteConferences},
    {&quillmark::kFileAreaReport, WriteFileAreas},    {&quillmark::kEventsReport, WriteEvents},
    {&quillmark::kDailyLimitsReport, WriteDailyLimits},
};

// A data file's path below the home path ("\MWORK\USERS.DAT") as a host path below `home`.
fs::path DataFilePath(const fs::path& home, std::string_view relative_path) {
  fs::path path = home;
  for (std::size_t begin = 0; begin < relative_path.size();) {
    const std::size_t end = std::min(relative_path.find('\\', begin), relative_path.size());
    if (end > begin) path /= std::string(relative_path.substr(begin, end - begin));
    begin = end + 1;
  }
  return path;
}

// The data file of each report of the list, once each.
void WriteDataFiles(const BoardDirectory& board, const Options& options) {
  std::vector<std::string_view> written;
  for (const quillmark::ListedReport& listed : quillmark::ListedReports()) {
    const quillmark::ReportData& data = listed.report->data;
    if (std::find(written.begin(), written.end(), data.relative_path) != written.end()) continue;
    const auto sample = std::find_if(std::begin(kSampleData), std::end(kSampleData),
                                     [&](const SampleData& row) { return row.report->data.relative_path == data.relative_path; });
    if (sample == std::end(kSampleData)) {
      throw std::logic_error("the sample board has no data for the " + std::string(listed.name) + " report");
    }
    SampleFile file = board.NewFile(DataFilePath({}, data.relative_path));
    sample->write(file, {data, options});
    file.Close();
    written.push_back(data.relative_path);
  }
}

// Line 1 the home path, line 2 the printer port. The home path is written without a
// trailing separator because the data file names are appended to it with a backslash.
void WriteConfiguration(const BoardDirectory& board, const fs::path& home) {
  std::string home_text = home.string();
  while (home_text.size() > 1 && home_text.back() == '/') home_text.pop_back();
  SampleFile file = board.NewFile("QUILMARK.CFG");
  file.Write(home_text + "\r\nLPT1\r\n");
  file.Close();
}

// The first of the board's files (as the program itself finds them) that `home` holds.
std::optional<std::string> BoardFileIn(const fs::path& home) {
  std::error_code error;
  if (!fs::is_directory(home, error)) return std::nullopt;
  const auto files = quillmark::BoardFiles(home.string(), home, quillmark::BoardDataPaths());
  for (const quillmark::GuardedFile& file : files) {
    if (file.Exists()) return file.description;
  }
  return std::nullopt;
}

void WriteBoard(const Options& options) {
  fs::create_directories(options.directory);
  const fs::path home = fs::canonical(options.directory);
  const BoardDirectory board(home, options.force);
  board.RefuseLinks();
  if (!options.force) {
    if (const auto found = BoardFileIn(home)) {
      throw std::runtime_error(home.string() + " already holds a board (" + *found +
                               "); nothing was written. Give --force to write over it.");
    }
  }
  WriteDataFiles(board, options);
  WriteConfiguration(board, home);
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
