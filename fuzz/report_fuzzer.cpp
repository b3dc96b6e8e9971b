// Feeds arbitrary bytes to one report as its data file and runs the report through the
// whole program: to the report file, to a printer port (whose lines must keep to 80
// characters) and through the screen view. Built once per report.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

#ifndef FUZZ_MENU_LETTER
#error "FUZZ_MENU_LETTER and FUZZ_DATA_FILE name the report"
#endif

namespace {

using quillmark::DosKey;
namespace testing = quillmark::testing;
namespace fuzzing = quillmark::fuzzing;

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto data_path = Directory() / FUZZ_DATA_FILE;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  testing::WriteFile(data_path, bytes);

  const DosKey alt_p = quillmark::keys::kAltP;
  const DosKey alt_x = quillmark::keys::kAltX;
  const DosKey letter = quillmark::OrdinaryKey(FUZZ_MENU_LETTER);
  // One run of the program: the report to File, to a printer port, then on screen (last,
  // since a view may have more pages than keys). A report that ends early leaves its
  // remaining keys to the menu bar, which ignores them.
  std::vector<DosKey> keys = {alt_p, letter, quillmark::OrdinaryKey('F'), quillmark::keys::kEnter,
                              alt_p, letter, quillmark::OrdinaryKey('P'), quillmark::keys::kEnter,
                              alt_p, letter, quillmark::OrdinaryKey('S')};
  for (int page = 0; page < 24; ++page) keys.push_back(quillmark::OrdinaryKey(' '));
  keys.push_back(alt_x);
  fuzzing::PortWidthPrinter printer;
  fuzzing::RunProgram(std::move(keys), Directory().Path(), printer);

  // The reports only read their data file.
  fuzzing::Require(testing::ReadFile(data_path) == bytes);
  return 0;
}
