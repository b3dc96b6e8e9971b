#pragma once
// The board's settings, read from QUILMARK.CFG the same way for the full-screen program and
// the runs without a terminal.
#include <filesystem>
#include <optional>
#include <string>

#include "base/runtime_fault.h"

namespace quillmark {

// The board as its configuration and the command line name it.
struct BoardSettings {
  std::string home_path;
  std::string printer_device;
  // The configuration file read (QUILMARK.CFG here, or the one --config names): no output
  // may reach it.
  std::filesystem::path configuration_path;
  // Why the configuration could not be read, when it could not.
  std::optional<RuntimeFault> configuration_fault;

  // Every report starts here: without a home path the data paths would name files in the
  // host's root directory, so no report may open or create anything. Throws the
  // configuration's own fault, or one that says line 1 is empty.
  void RequireHome() const;
};

// Reads QUILMARK.CFG in `current_directory` into the home path and printer device. Throws
// RuntimeFault when it is missing, unreadable or has fewer than two lines; the values keep
// what had been read by then.
void ReadConfigurationIn(BoardSettings& board, const std::filesystem::path& current_directory);
// The same from another configuration file, a host path.
void ReadConfiguration(BoardSettings& board, const std::filesystem::path& path);

// The board as the command line names it (--config, --home), for both front ends.
struct BoardChoice {
  std::optional<std::filesystem::path> config;  // another QUILMARK.CFG (a host path)
  std::optional<std::string> home;              // in place of line 1 (a DOS or host path)
};

// Reads the configuration the choice names (QUILMARK.CFG in `current_directory` without
// one, another relative to it), then puts its home in place of line 1. A configuration
// that cannot be read whole is kept in configuration_fault, not thrown: a report needs only
// the home directory, and only the printer needs line 2.
BoardSettings LoadBoard(const BoardChoice& choice, const std::filesystem::path& current_directory);

}  // namespace quillmark
