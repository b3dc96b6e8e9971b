// Feeds arbitrary bytes to one report as its data file and runs the report through the
// whole program, to the report file and to the screen view. Built once per report.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../tests/unit/test_support.h"
#include "app/main_loop.h"

#ifndef FUZZ_MENU_LETTER
#error "FUZZ_MENU_LETTER and FUZZ_DATA_FILE name the report"
#endif

namespace {

using quillmark::DosKey;
using quillmark::ExtendedKey;
namespace testing = quillmark::testing;

const testing::TempDir& Directory() {
  static const testing::TempDir directory;
  static const bool configured = [] {
    // A relative home path: upper-casing an absolute temporary path would make every open
    // search its directories by case.
    testing::WriteFile(directory / "QUILMARK.CFG", ".\r\nLPT1\r\n");
    std::filesystem::create_directories(directory / "MWORK");
    std::filesystem::create_directories(directory / "NWORK");
    return true;
  }();
  (void)configured;
  return directory;
}

// Scripted keys without the screen snapshots of the test console, for speed.
class KeysOnlyConsole : public quillmark::Console {
 public:
  explicit KeysOnlyConsole(std::vector<DosKey> keys) : keys_(std::move(keys)) {}
  DosKey WaitForKey(const quillmark::TextScreen&) override {
    if (next_ == keys_.size()) throw testing::ScriptFinished{};
    return keys_[next_++];
  }
  void Show(const quillmark::TextScreen&) override {}

 private:
  std::vector<DosKey> keys_;
  std::size_t next_ = 0;
};

void RunWithKeys(std::vector<DosKey> keys) {
  KeysOnlyConsole console(std::move(keys));
  testing::FixedClock clock("12-05-1994");
  quillmark::PrinterHostSettings settings;
  settings.port_device_prefixes = {};
  settings.spooler_command = {};
  settings.current_directory = Directory().Path();
  quillmark::HostPrinter printer(settings);
  quillmark::ProgramState state(quillmark::Platform{console, clock, printer, Directory().Path()});
  try {
    quillmark::RunQuillmark(state);
  } catch (const testing::ScriptFinished&) {
    // The view had more pages than keys: enough has been seen.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto data_path = Directory() / FUZZ_DATA_FILE;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  testing::WriteFile(data_path, bytes);

  const DosKey alt_p = quillmark::keys::kAltP;
  const DosKey alt_x = quillmark::keys::kAltX;
  const DosKey letter = quillmark::OrdinaryKey(FUZZ_MENU_LETTER);
  RunWithKeys({alt_p, letter, quillmark::OrdinaryKey('F'), quillmark::keys::kEnter, alt_x});
  std::vector<DosKey> view_keys = {alt_p, letter, quillmark::OrdinaryKey('S')};
  for (int page = 0; page < 24; ++page) view_keys.push_back(quillmark::OrdinaryKey(' '));
  view_keys.push_back(alt_x);
  RunWithKeys(view_keys);

  // The reports only read their data file.
  if (testing::ReadFile(data_path) != bytes) std::abort();
  return 0;
}
