#pragma once
// The command line: --help, --version and the subcommands, read before anything opens the
// terminal, so that none of it can change the terminal's modes.
//
//   CommandLine command_line;
//   if (const auto status = command_line.Parse(argc, argv, std::cout, std::cerr)) return *status;
//   if (command_line.HasSubcommand()) return command_line.RunSubcommand();
//   ... run the full-screen program on command_line.FullScreenBoard() ...
//
// A subcommand is added in AddSubcommands (subcommands.cpp): it defines its options on
// App() and, from its CLI11 callback, hands Choose() the work to do once parsing is over.
// Its help and its usage errors take the program's form by themselves (help_format.h,
// usage_error.h).
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "base/exit_status.h"
#include "session/board_configuration.h"

namespace quillmark {

// The work of a chosen subcommand; returns the exit status.
using SubcommandAction = std::function<int()>;

class CommandLine {
 public:
  CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Reads the arguments (argv[0] is the program's name). Returns the exit status when the
  // run ends here: after --help or --version (text on `out`, status 0; 1 with a message on
  // `err` when it cannot be written) or a usage error (one line and the usage hint on
  // `err`, status 2). Nothing when the program goes on.
  std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

  // After Parse: true when a subcommand was chosen, false for the full-screen program.
  bool HasSubcommand() const { return static_cast<bool>(chosen_); }
  int RunSubcommand() const { return chosen_(); }
  // After Parse, without a subcommand: the board its --config and --home name.
  const BoardChoice& FullScreenBoard() const { return full_screen_board_; }

  // For the subcommands' definitions.
  CLI::App& App() { return app_; }
  void Choose(SubcommandAction action) { chosen_ = std::move(action); }

 private:
  // Writes the text --help or --version asked for; the status: 0, or 1 when `out` could
  // not take it.
  int Answer(const CLI::ParseError& asked, std::ostream& out, std::ostream& err);

  CLI::App app_;
  SubcommandAction chosen_;
  BoardChoice full_screen_board_;
};

// What --version prints: the version line and the rights notice.
std::string VersionText();

// The options that name the board (--config PATH, --home DIR), for the full-screen
// program and every batch command alike.
void AddBoardChoiceOptions(CLI::App& command, BoardChoice& board);

// Defines every subcommand on the command line.
void AddSubcommands(CommandLine& command_line);

}  // namespace quillmark
