#include "cli/command_line.h"

namespace quillmark {

void AddSubcommands(CommandLine& command_line) {
  // Each subcommand adds itself here.
  (void)command_line;
}

}  // namespace quillmark
