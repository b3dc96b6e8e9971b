#pragma once
// Scripted stand-ins for the host and small helpers for files and the text screen, without
// GoogleTest: the unit tests take them through test_support.h, the fuzz targets directly.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "session/keyless_console.h"
#include "host/clock.h"
#include "host/printer.h"
#include "screen/console.h"
#include "screen/text_screen.h"
#include "session/program_state.h"

namespace quillmark::testing {

// Thrown when the script has no key left: the test has seen what it wanted.
struct ScriptFinished {};

// Hands out scripted keys and keeps a copy of the screen at every wait.
class ScriptedConsole : public KeylessConsole {
 public:
  explicit ScriptedConsole(std::vector<DosKey> keys = {}) : keys_(keys.begin(), keys.end()) {}
  void Push(const DosKey& key) { keys_.push_back(key); }

  DosKey WaitForKey(const TextScreen& screen) override {
    waits.push_back(screen);
    if (keys_.empty()) throw ScriptFinished{};
    DosKey key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Show(const TextScreen& screen) override { shows.push_back(screen); }

  std::vector<TextScreen> waits;  // the screen as it was at each wait for a key
  std::vector<TextScreen> shows;

 private:
  std::deque<DosKey> keys_;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(std::string date = "12-05-1994") : date(std::move(date)) {}
  std::string CurrentDateText() override { return date; }
  std::int64_t CurrentSecond() override { return second; }
  std::string date;
  std::int64_t second = 0;
};

// A temporary directory removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmark-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The characters of a row (1 to 25), or of columns first..last of it.
inline std::string RowText(const TextScreen& screen, int row, int first = 1, int last = kScreenColumns) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    text.push_back(static_cast<char>(screen.At(row, column).character));
  }
  return text;
}

inline std::uint8_t AttributeAt(const TextScreen& screen, int row, int column) {
  return screen.At(row, column).attribute;
}

// Little-endian field writers for building records.
inline void PutInt16(std::string& record, std::size_t offset, int value) {
  record[offset] = static_cast<char>(value & 0xFF);
  record[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}
inline void PutInt32(std::string& record, std::size_t offset, long long value) {
  for (int i = 0; i < 4; ++i) record[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
inline void PutText(std::string& record, std::size_t offset, const std::string& text) {
  record.replace(offset, text.size(), text);
}

// A printer opener that finds port devices and the spooler only inside the test's
// directory, so the host's own printers are never used.
inline PrinterHostSettings TestPrinterSettings(const std::filesystem::path& directory) {
  PrinterHostSettings settings;
  settings.port_device_prefixes = {(directory / "dev-lp").string()};
  settings.spooler_command = (directory / "no-spooler").string();
  settings.current_directory = directory;
  return settings;
}

// The whole program over any console, a fixed clock and a printer opener that resolves
// devices in the test's directory.
struct ProgramOver {
  ProgramOver(Console& console, const std::filesystem::path& directory)
      : printer(TestPrinterSettings(directory)), state(Platform{console, clock, printer, directory}) {}

  FixedClock clock;
  HostPrinter printer;
  ProgramState state;
};

// The same over a script of keys.
struct ProgramUnderTest {
  explicit ProgramUnderTest(const std::filesystem::path& directory, std::vector<DosKey> keys = {})
      : console(std::move(keys)), program(console, directory) {}

  ScriptedConsole console;
  ProgramOver program;
  ProgramState& state = program.state;
};

}  // namespace quillmark::testing
