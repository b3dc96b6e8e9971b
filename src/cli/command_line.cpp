#include "cli/command_line.h"

#include <ostream>

namespace quillmark {

namespace {

constexpr const char* kDescription =
    "Quillmark shows, prints or saves the configuration and data files of a Velbox\n"
    "BBS on an 80x25 full-screen text desktop. It only reads the board's files.\n";

constexpr const char* kFooter =
    "Run it in a directory that holds QUILMARK.CFG, two lines ended by CR LF:\n"
    "  line 1  the BBS home directory, the DOS way (C:\\VELBOX) or as a Linux path\n"
    "  line 2  the printer: LPT1, LPT2, LPT3 (or PRN), or the path of a file or FIFO\n"
    "Report files (SYSTEM.TXT, USERS.TXT, ...) are saved in that directory.\n"
    "\n"
    "Keys:\n"
    "  Alt+P            open the report menu; S N U M F E D A pick a report\n"
    "  Up, Down, Enter  move the highlight, pick the highlighted report\n"
    "  Esc              close the menu, or leave the destination prompt\n"
    "  S, P, F, Q       at the prompt: Screen, Printer, File, back to the menu\n"
    "  any key          next page or record of a screen view\n"
    "  F10 or Esc 0     leave a screen view at once\n"
    "  Alt+X or Alt+E   leave Quillmark\n"
    "\n"
    "Exit status:\n"
    "  0      left with Alt+X or Alt+E; --help and --version\n"
    "  1      the terminal's input ended, or a report or export failed\n"
    "  2      a usage error, no terminal, or no readable current directory\n"
    "  128+N  ended by signal N (the terminal is restored first)\n"
    "\n"
    "The report and export commands run without the terminal, for scripts and the\n"
    "board's scheduled events: quillmark report --help, quillmark export --help.\n"
    "\n"
    "See quillmark(1) for more.\n";

// One line naming what was wrong, then where to look.
std::string UsageError(const CLI::App* app, const CLI::Error& error) {
  return app->get_name() + ": " + error.what() + "\nTry '" + app->get_name() + " --help' for more information.\n";
}

}  // namespace

std::string VersionText() { return "quillmark " QUILLMARK_VERSION; }

CommandLine::CommandLine() : app_(kDescription, "quillmark") {
  app_.footer(kFooter);
  app_.set_help_flag("-h,--help", "Print this help and exit");
  app_.set_version_flag("--version", VersionText(), "Print the version and exit");
  app_.failure_message(UsageError);
  // At most one subcommand; without one the full-screen program runs.
  app_.require_subcommand(0, 1);
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  try {
    app_.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app_.exit(error, out, err);
    return status == static_cast<int>(CLI::ExitCodes::Success) ? kExitSuccess : kExitUsage;
  }
  return std::nullopt;
}

}  // namespace quillmark
