#pragma once
// Helpers for the robustness and password tests: a board of real files below a temporary
// directory, the whole program run over it with any console, every report of the list,
// and a snapshot of the board's tree to prove that nothing in it was changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "reports/report_list.h"
#include "test_support.h"

namespace quillmark::testing::robust {

namespace fs = std::filesystem;


// One report of the pull-down menu and the files it reads and writes.
struct ReportCase {
  char hot_letter;
  std::string name;              // the menu item without its blanks: "MessageConferences"
  std::string data_file;         // below the home directory, host separators
  std::size_t record_length;     // 0: the comma-separated text table
  std::string report_file;       // in the current directory
  bool reads_before_prompt;      // System and Node decode their record before asking
};

// Every report of the report list, in its order.
inline std::vector<ReportCase> ListedReportCases() {
  std::vector<ReportCase> cases;
  for (const ListedReport& listed : ListedReports()) {
    const ReportData& data = listed.report->data;
    ReportCase report{listed.menu_word.front(), {}, {}, 0, std::string(listed.report->output_file_name),
                      data.shape == DataShape::kConfigurationRecord};
    for (const char letter : listed.menu_word) {
      if (letter != ' ') report.name += letter;
    }
    report.data_file = std::string(data.relative_path.substr(1));
    std::replace(report.data_file.begin(), report.data_file.end(), '\\', '/');
    if (data.shape != DataShape::kCommaTable) report.record_length = data.record_length;
    cases.push_back(std::move(report));
  }
  return cases;
}

inline const std::vector<ReportCase> kReports = ListedReportCases();

inline const ReportCase& ReportByLetter(char hot_letter) {
  for (const ReportCase& report : kReports) {
    if (report.hot_letter == hot_letter) return report;
  }
  throw std::logic_error("no such report");
}

// Where a report goes and the keys that take it there from the menu bar: the prompt's
// answer, then the key that closes the printer box or the file notice.
enum class Destination { kScreen, kPrinter, kFile };

inline std::vector<DosKey> KeysToRun(char hot_letter, Destination destination) {
  switch (destination) {
    case Destination::kScreen: return {keys::kAltP, OrdinaryKey(hot_letter), OrdinaryKey('S')};
    case Destination::kPrinter: return {keys::kAltP, OrdinaryKey(hot_letter), OrdinaryKey('P'), keys::kEnter};
    case Destination::kFile: return {keys::kAltP, OrdinaryKey(hot_letter), OrdinaryKey('F'), kAnyKey};
  }
  return {};
}

// A screen view stepped through with `steps` keys, then left with F10. Keys that arrive
// after the view has ended fall on the menu bar, which ignores them.
inline std::vector<DosKey> KeysToView(char hot_letter, int steps) {
  std::vector<DosKey> keys = KeysToRun(hot_letter, Destination::kScreen);
  keys.insert(keys.end(), static_cast<std::size_t>(steps), kAnyKey);
  keys.push_back(keys::kF10);
  return keys;
}

inline void Append(std::vector<DosKey>& keys, const std::vector<DosKey>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
}

using quillmark::testing::ShowsFaultNotice;
using quillmark::testing::ShowsMenuBar;

// Every character of every display page of every screen, one row a line.
inline std::string TextOfScreens(const std::vector<TextScreen>& screens) {
  std::string text;
  for (const TextScreen& screen : screens) {
    for (int page = 0; page < kDisplayPages; ++page) {
      for (int row = 1; row <= kScreenRows; ++row) {
        for (int column = 1; column <= kScreenColumns; ++column) {
          text.push_back(static_cast<char>(screen.At(row, column, page).character));
        }
        text.push_back('\n');
      }
    }
  }
  return text;
}

inline std::size_t CountOf(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

inline std::string RandomBytes(std::mt19937& random, std::size_t size) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(random));
  return bytes;
}

// What a tree holds: for each entry below the root, its kind, and for a file its size,
// modification time and a digest of all its bytes (very large files, which are sparse in
// these tests, by their first and last mebibyte).
class TreeSnapshot {
 public:
  struct Entry {
    fs::file_type type = fs::file_type::none;
    std::uintmax_t size = 0;
    std::int64_t modified_ns = 0;
    std::uint64_t digest = 0;
    bool operator==(const Entry&) const = default;
  };

  static TreeSnapshot Of(const fs::path& root) {
    TreeSnapshot snapshot;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      Entry entry;
      entry.type = item.symlink_status().type();
      if (entry.type == fs::file_type::regular) {
        struct stat info {};
        ::stat(item.path().c_str(), &info);
        entry.size = static_cast<std::uintmax_t>(info.st_size);
        entry.modified_ns = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        entry.digest = DigestOf(item.path(), entry.size);
      }
      snapshot.entries_[fs::relative(item.path(), root).generic_string()] = entry;
    }
    return snapshot;
  }

  // Every entry is as it was; a new entry may only be an empty file named like a data file,
  // the one trace a report may leave when the file was missing.
  void ExpectUnchangedIn(const TreeSnapshot& after) const {
    for (const auto& [name, entry] : entries_) {
      const auto found = after.entries_.find(name);
      if (found == after.entries_.end()) {
        ADD_FAILURE() << name << " has gone";
      } else {
        EXPECT_TRUE(found->second == entry) << name << " was changed";
      }
    }
    for (const auto& [name, entry] : after.entries_) {
      if (entries_.count(name) != 0) continue;
      const bool empty_file = entry.type == fs::file_type::regular && entry.size == 0;
      EXPECT_TRUE(empty_file && IsDataFileName(name)) << name << " was created";
    }
  }

 private:
  static bool IsDataFileName(const std::string& relative) {
    for (const ReportCase& report : kReports) {
      if (relative == report.data_file) return true;
    }
    return false;
  }

  static std::uint64_t DigestOf(const fs::path& path, std::uintmax_t size) {
    constexpr std::uintmax_t kWhole = 256u << 20;
    constexpr std::size_t kEnds = 1u << 20;
    std::ifstream in(path, std::ios::binary);
    std::uint64_t digest = 1469598103934665603ull;  // FNV-1a over words
    std::vector<char> chunk(1u << 16);
    auto take = [&](std::uintmax_t from, std::uintmax_t length) {
      in.clear();
      in.seekg(static_cast<std::streamoff>(from));
      while (length > 0 && in) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uintmax_t>(length, chunk.size()));
        in.read(chunk.data(), static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(in.gcount());
        // Eight bytes a step: the tests' largest files are tens of megabytes.
        for (std::size_t i = 0; i < got; i += 8) {
          std::uint64_t word = 0;
          std::memcpy(&word, chunk.data() + i, std::min<std::size_t>(8, got - i));
          digest = (digest ^ word) * 1099511628211ull;
        }
        length -= got;
        if (got == 0) break;
      }
    };
    if (size <= kWhole) {
      take(0, size);
    } else {
      take(0, kEnds);
      take(size - kEnds, kEnds);
    }
    return digest;
  }

  std::map<std::string, Entry> entries_;
};

// The test board with an ordinary file as the printer (host paths are opened for
// appending, never created), and the boards the robustness tests start from.
class Board : public TestBbs {
 public:
  explicit Board(const std::string& printer_line = "PRINTER.OUT") : TestBbs(printer_line) {
    WriteFile(Path() / "PRINTER.OUT", "");
  }

  // Every data file valid and all zeros (empty texts, numbers 0), `users` users whose
  // names are "User 1", "User 2" ..., and a two-row daily-limits table.
  void WriteZeroBoard(int users = 3) const {
    for (const ReportCase& report : kReports) {
      if (report.record_length != 0) WriteData(report.data_file, std::string(report.record_length, '\0'));
    }
    WriteData("MWORK/USERS.DAT", UserFile(users));
    WriteData("MWORK/DLIMITS.DAT", "10,60,3,30,10,0\r\n20,90,5,45,0,2048\r\n");
  }

  static std::string UserRecordNamed(const std::string& name) {
    std::string record(256, '\0');
    record.replace(0, name.size(), name);
    return record;
  }
  static std::string UserFile(int users, int first = 1) {
    std::string bytes;
    for (int n = first; n < first + users; ++n) bytes += UserRecordNamed("User " + std::to_string(n));
    return bytes;
  }

  // The sample board of the generate-sample-bbs tool in the home directory. False when the
  // tool has not been built next to the test binary.
  bool GenerateSample(int users = 25, int seed = 7) const {
    const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" /
                          "generate-sample-bbs";
    if (!fs::exists(tool)) return false;
    const std::string command = tool.string() + " '" + Home().string() + "' --users " + std::to_string(users) +
                                " --seed " + std::to_string(seed);
    const int status = std::system(command.c_str());
    if (status != 0) return false;
    // The tool names its directory by absolute path; the board is reached through "BBS".
    fs::remove(Home() / "QUILMARK.CFG");
    return true;
  }

  TreeSnapshot SnapshotOfHome() const { return TreeSnapshot::Of(Home()); }

  // The program over the keys, then Alt+X, which must find it back on the menu bar.
  std::vector<TextScreen> Run(std::vector<DosKey> keys) const {
    keys.push_back(keys::kAltX);
    ScriptedConsole console(std::move(keys));
    RunOver(console);
    return console.waits;
  }
  void RunOver(ScriptedConsole& console) const {
    RunProgramOver(console, Path());
    if (!console.waits.empty()) {
      EXPECT_TRUE(ShowsMenuBar(console.waits.back())) << "the program did not leave from the menu bar";
    }
  }
};

}  // namespace quillmark::testing::robust
