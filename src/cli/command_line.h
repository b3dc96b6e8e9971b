#pragma once
// The command line: --help, --version and the subcommands, read before anything opens the
// terminal, so that none of it can change the terminal's modes.
//
//   CommandLine command_line;
//   if (const auto status = command_line.Parse(argc, argv, std::cout, std::cerr)) return *status;
//   if (command_line.HasSubcommand()) return command_line.RunSubcommand();
//   ... run the full-screen program ...
//
// A subcommand is added in AddSubcommands (subcommands.cpp): it defines its options on
// App() and, from its CLI11 callback, hands Choose() the work to do once parsing is over.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "base/exit_status.h"

namespace quillmark {

// The work of a chosen subcommand; returns the exit status.
using SubcommandAction = std::function<int()>;

class CommandLine {
 public:
  CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Reads the arguments (argv[0] is the program's name). Returns the exit status when the
  // run ends here: after --help or --version (text on `out`, status 0) or a usage error
  // (one line and the usage hint on `err`, status 2). Nothing when the program goes on.
  std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

  // After Parse: true when a subcommand was chosen, false for the full-screen program.
  bool HasSubcommand() const { return static_cast<bool>(chosen_); }
  int RunSubcommand() const { return chosen_(); }

  // For the subcommands' definitions.
  CLI::App& App() { return app_; }
  void Choose(SubcommandAction action) { chosen_ = std::move(action); }

 private:
  CLI::App app_;
  SubcommandAction chosen_;
};

// The version line printed by --version.
std::string VersionText();

// Defines every subcommand on the command line (none yet: the program is full-screen only).
void AddSubcommands(CommandLine& command_line);

}  // namespace quillmark
