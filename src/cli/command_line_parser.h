#pragma once
// The CLI11 parser behind a CommandLine, for the definitions of its subcommands (and their
// tests): the program's own options, help and version are defined on it when it is made.
//
// A subcommand defines its options on App() and, from its CLI11 callback, hands Choose()
// the work to do once parsing is over. Its help and its usage errors take the program's
// form by themselves (help_format.h, usage_error.h).
#include <functional>
#include <iosfwd>
#include <optional>

#include "cli/cli11.h"

#include "cli/command_line.h"
#include "session/board_configuration.h"

namespace quillmark {

// The work of a chosen subcommand; returns the exit status.
using SubcommandAction = std::function<int()>;

class CommandLine::Parser {
 public:
  Parser();

  CLI::App& App() { return app_; }
  void Choose(SubcommandAction action) { chosen_ = std::move(action); }

  // As CommandLine's.
  std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
  const SubcommandAction& Chosen() const { return chosen_; }
  const BoardChoice& FullScreenBoard() const { return full_screen_board_; }

 private:
  // Writes the text --help or --version asked for; the status: 0, or 1 when `out` could
  // not take it.
  int Answer(const CLI::ParseError& asked, std::ostream& out, std::ostream& err);

  CLI::App app_;
  SubcommandAction chosen_;
  BoardChoice full_screen_board_;
};

// The options that name the board (--config PATH, --home DIR), for the full-screen
// program and every batch command alike.
void AddBoardChoiceOptions(CLI::App& command, BoardChoice& board);

}  // namespace quillmark
