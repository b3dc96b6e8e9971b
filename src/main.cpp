// Quillmark: the report and print utility for the Velbox BBS data files.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "base/exit_status.h"
#include "cli/command_line.h"
#include "host/clock.h"
#include "host/host_error.h"
#include "host/printer.h"
#include "host/unique_fd.h"
#include "terminal/terminal.h"
#include "app/main_loop.h"

int main(int argc, char** argv) {
  // The command line is read before anything opens the terminal, so --help, --version and
  // a usage error leave its modes alone. Settings come from QUILMARK.CFG (or the one
  // --config names).
  // A plain start names no command and no option, so there is nothing to parse: the
  // parser, its commands and the standard streams are made only for arguments, which keeps
  // them out of the start of the desktop.
  std::optional<quillmark::CommandLine> command_line;
  if (argc > 1) {
    command_line.emplace();
    quillmark::AddSubcommands(*command_line);
    if (const auto status = command_line->Parse(argc, argv)) return *status;
  }

  // The user's locale, never changed: where its character set is not UTF-8, the screen
  // draws its boxes with the terminal's line-drawing set.
  std::setlocale(LC_ALL, "");
  ::signal(SIGPIPE, SIG_IGN);  // a spooler that dies shows as a failed write instead
  ::signal(SIGXFSZ, SIG_IGN);  // a file past the size limit likewise: the write fails with EFBIG
  if (command_line && command_line->HasSubcommand()) return command_line->RunSubcommand();
  const quillmark::BoardChoice board = command_line ? command_line->FullScreenBoard() : quillmark::BoardChoice{};

  std::error_code error;
  const std::filesystem::path current_directory = std::filesystem::current_path(error);
  if (error) {
    std::fprintf(stderr, "quillmark: %s\n", quillmark::CurrentDirectoryFault(error.value()).c_str());
    return quillmark::kExitUsage;
  }
  // Report files are made in this directory even if it is moved or replaced meanwhile.
  const quillmark::UniqueFd start_directory(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!start_directory.Valid()) {
    std::fprintf(stderr, "quillmark: cannot open the current directory\n");
    return quillmark::kExitUsage;
  }
  try {
    quillmark::Terminal terminal;
    quillmark::HostClock clock;
    quillmark::PrinterHostSettings printer_settings;
    printer_settings.current_directory = current_directory;
    quillmark::HostPrinter printer(printer_settings);
    quillmark::ProgramState state(quillmark::Platform{terminal, clock, printer, current_directory, start_directory.Get()});
    try {
      return quillmark::RunQuillmark(state, board);
    } catch (const quillmark::InputEnded&) {
      return quillmark::kExitFault;
    }
  } catch (const quillmark::NoTerminal& problem) {
    std::fprintf(stderr, "quillmark: %s\n", problem.what());
    return quillmark::kExitUsage;
  }
}
