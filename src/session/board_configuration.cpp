#include "session/board_configuration.h"

#include <vector>

#include "base/ascii_text.h"
#include "base/runtime_fault.h"
#include "host/configuration_file.h"
#include "host/dos_path.h"
#include "host/printer.h"

namespace quillmark {

void ReadConfiguration(ProgramState& state) {
  ReadConfiguration(state, ResolveDosPath("QUILMARK.CFG", state.platform.current_directory));
}

void ReadConfiguration(ProgramState& state, const std::filesystem::path& path) {
  state.configuration_path = path;
  const std::vector<std::string> lines = ReadConfigurationLines(path, 2);
  if (lines.empty()) {
    throw RuntimeFault("QUILMARK.CFG is empty", "line 1 names the BBS home directory, line 2 the printer port");
  }
  state.home_path = lines[0];
  if (lines.size() < 2) {
    throw RuntimeFault("QUILMARK.CFG has no printer line", "line 2 names the printer port, such as LPT1");
  }
  state.home_path = HomePathOfLine(lines[0]);
  state.printer_device = PrinterDeviceOfLine(lines[1]);
}

// Kept as written: the paths are matched in DOS's upper case (ResolveDosPath), and a
// fault shows a folder that is missing as QUILMARK.CFG spells it.
std::string HomePathOfLine(const std::string& line) { return std::string(TrimmedBlanks(line)); }

void LoadBoard(ProgramState& state, const BoardChoice& choice) {
  try {
    if (choice.config) {
      ReadConfiguration(state, state.platform.current_directory / *choice.config);
    } else {
      ReadConfiguration(state);
    }
  } catch (const RuntimeFault& fault) {
    state.configuration_fault = fault;
  }
  if (choice.home) state.home_path = HomePathOfLine(*choice.home);
}

}  // namespace quillmark
