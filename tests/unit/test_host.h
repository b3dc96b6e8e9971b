#pragma once
// The host the unit tests run the whole program over: the support library's scripted
// console, fixed clock, scratch files and record writers, a printer opener kept inside the
// test's directory, and small readers of the text screen.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/printer.h"
#include "screen/text_screen.h"
#include "session/program_state.h"
#include "support/fixed_clock.h"
#include "support/record_bytes.h"
#include "support/scratch_files.h"
#include "support/scripted_console.h"

namespace quillmark::testing {

// The support library's scripted console, clock, scratch files and record writers, by
// their short names.
using support::FixedClock;
using support::PutInt16;
using support::PutInt32;
using support::PutText;
using support::PutTextZ;
using support::ReadFile;
using support::ScriptedConsole;
using support::ScriptFinished;
using support::TempDir;
using support::WriteFile;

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
