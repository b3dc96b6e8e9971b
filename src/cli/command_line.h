#pragma once
// The command line: --help, --version and the subcommands, read before anything opens the
// terminal, so that none of it can change the terminal's modes.
//
//   CommandLine command_line;
//   AddSubcommands(command_line);
//   if (const auto status = command_line.Parse(argc, argv)) return *status;
//   if (command_line.HasSubcommand()) return command_line.RunSubcommand();
//   ... run the full-screen program on command_line.FullScreenBoard() ...
//
// The parser behind it (CLI11) is command_line_parser.h's, for the subcommands'
// definitions; nothing of it shows here.
#include <iosfwd>
#include <memory>
#include <optional>

#include "session/board_configuration.h"

namespace quillmark {

class CommandLine {
 public:
  // The parser and the work its callbacks chose (cli/command_line_parser.h).
  class Parser;

  CommandLine();
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Reads the arguments (argv[0] is the program's name). Returns the exit status when the
  // run ends here: after --help or --version (text on `out`, status 0; 1 with a message on
  // `err` when it cannot be written) or a usage error (one line and the usage hint on
  // `err`, status 2). Nothing when the program goes on.
  std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
  // The same on standard output and standard error, which it sets up on its first call.
  std::optional<int> Parse(int argc, const char* const* argv);

  // After Parse: true when a subcommand was chosen, false for the full-screen program.
  bool HasSubcommand() const;
  int RunSubcommand() const;
  // After Parse, without a subcommand: the board its --config and --home name.
  const BoardChoice& FullScreenBoard() const;

  // For the subcommands' definitions.
  Parser& GetParser() { return *parser_; }

 private:
  std::unique_ptr<Parser> parser_;
};

// Defines every subcommand on the command line.
void AddSubcommands(CommandLine& command_line);

}  // namespace quillmark
