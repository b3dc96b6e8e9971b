#include "session/board_configuration.h"

#include <vector>

#include "base/ascii_text.h"
#include "base/runtime_fault.h"
#include "host/configuration_file.h"
#include "host/dos_path.h"
#include "host/printer.h"
#include "host/record_file.h"

namespace quillmark {

namespace {

// The home path that line 1 of QUILMARK.CFG gives, blanks around it dropped. Kept as
// written: the paths are matched in DOS's upper case (ResolveDosPath), and a fault shows a
// folder that is missing as QUILMARK.CFG spells it.
std::string HomePathOfLine(const std::string& line) { return std::string(TrimmedBlanks(line)); }

}  // namespace

void BoardSettings::RequireHome() const {
  if (!home_path.empty()) return;
  if (configuration_fault) throw *configuration_fault;
  throw RuntimeFault(std::string(kNoBoardHome), "its line 1 is empty");
}

void ReadConfigurationIn(BoardSettings& board, const std::filesystem::path& current_directory) {
  ReadConfiguration(board, ResolveDosPath(kConfigurationFileName, current_directory));
}

void ReadConfiguration(BoardSettings& board, const std::filesystem::path& path) {
  board.configuration_path = path;
  const std::vector<std::string> lines = ReadConfigurationLines(path, 2);
  if (lines.empty()) {
    throw RuntimeFault(std::string(kConfigurationFileName) + " is empty",
                       "line 1 names the BBS home directory, line 2 the printer port");
  }
  board.home_path = lines[0];
  if (lines.size() < 2) {
    throw RuntimeFault(std::string(kConfigurationFileName) + " has no printer line",
                       "line 2 names the printer port, such as LPT1");
  }
  board.home_path = HomePathOfLine(lines[0]);
  board.printer_device = PrinterDeviceOfLine(lines[1]);
}

BoardSettings LoadBoard(const BoardChoice& choice, const std::filesystem::path& current_directory) {
  BoardSettings board;
  try {
    if (choice.config) {
      ReadConfiguration(board, current_directory / *choice.config);
    } else {
      ReadConfigurationIn(board, current_directory);
    }
  } catch (const RuntimeFault& fault) {
    board.configuration_fault = fault;
  }
  if (choice.home) board.home_path = HomePathOfLine(*choice.home);
  return board;
}

}  // namespace quillmark
