#include "cli/command_line.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "base/rights_notice.h"
#include "base/write_error.h"
#include "cli/command_line_parser.h"
#include "cli/exit_status_help.h"
#include "cli/help_format.h"
#include "cli/usage_error.h"
#include "host/configuration_file.h"

namespace quillmark {

namespace {

constexpr const char* kDescription =
    "Quillmark shows, prints or saves the configuration and data files of a Velbox\n"
    "BBS on an 80x25 full-screen text desktop. It only reads the board's files.\n";

// The footer after "Run it in a directory that holds QUILMARK.CFG" and before the exit
// statuses.
constexpr const char* kFooterStart =
    ", two lines ended by CR LF:\n"
    "  line 1  the BBS home directory, the DOS way (C:\\VELBOX) or as a Linux path\n"
    "  line 2  the printer: LPT1, LPT2, LPT3 (or PRN), or the path of a file or FIFO\n"
    "Report files (SYSTEM.TXT, USERS.TXT, ...) are saved in that directory.\n"
    "\n"
    "Keys:\n"
    "  Alt+P            open the report menu; S N U M F E D A pick a report\n"
    "  Up, Down, Enter  move the highlight, pick the highlighted report\n"
    "  Esc              close the menu, or leave the destination prompt\n"
    "  S, P, F, Q       at the prompt: Screen, Printer, File, back to the menu\n"
    "  F1               the keys of the menu bar, the menu or the screen view\n"
    "  Alt+X or Alt+E   leave Quillmark\n"
    "In a screen view:\n"
    "  PgUp, Home, End  the page before, the first page, the last record\n"
    "  Ctrl+G, /, F3    go to a record, find a text, find it again\n"
    "  any other key    the next page or record\n"
    "  F10, Esc, Esc 0  leave the view at once\n"
    "\n";

constexpr const char* kFooterEnd =
    "\n"
    "The report and export commands run without the terminal, for scripts and the\n"
    "board's scheduled events: quillmark report --help, quillmark export --help.\n"
    "\n"
    "See quillmark(1) for more.\n";

std::string ProgramFooter() {
  return "Run it in a directory that holds " + std::string(kConfigurationFileName) + kFooterStart +
         ExitStatusLines() + kFooterEnd;
}

// What --version prints: the version line and the rights notice.
std::string VersionText() {
  return "quillmark " QUILLMARK_VERSION "\n" + std::string(kCopyrightLine) + "\n" + std::string(kLicenceLine) +
         ": you are free to change and redistribute it.\nThere is NO WARRANTY, to the extent permitted by law.";
}

}  // namespace

void AddBoardChoiceOptions(CLI::App& command, BoardChoice& board) {
  command.add_option("--config", board.config, "Read PATH in place of ./" + std::string(kConfigurationFileName))
      ->type_name("PATH");
  command.add_option("--home", board.home, "The BBS home directory, in place of line 1")->type_name("DIR");
}

CommandLine::Parser::Parser() : app_(kDescription, "quillmark") {
  // Set before any subcommand is added: each takes the formatter of the program.
  app_.formatter(GnuHelpFormatter());
  app_.footer(ProgramFooter());
  app_.set_help_flag("-h,--help", "Print this help and exit");
  app_.set_version_flag("--version", VersionText(), "Print the version and exit");
  AddBoardChoiceOptions(app_, full_screen_board_);
  // At most one subcommand; without one the full-screen program runs.
  app_.require_subcommand(0, 1);
}

std::optional<int> CommandLine::Parser::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  try {
    app_.parse(argc, argv);
  } catch (const CLI::CallForHelp& asked) {
    return Answer(asked, out, err);
  } catch (const CLI::CallForAllHelp& asked) {
    return Answer(asked, out, err);
  } catch (const CLI::CallForVersion& asked) {
    return Answer(asked, out, err);
  } catch (const CLI::ParseError& error) {
    err << UsageErrorText(app_, error) << std::flush;
    return kExitUsage;
  }
  if (!app_.get_subcommands().empty()) {
    // The board of the full-screen program is no option of a command's: said, not ignored.
    for (const char* option : {"--config", "--home"}) {
      if (app_.get_option(option)->count() == 0) continue;
      const std::string command = app_.get_subcommands().front()->get_name();
      err << "quillmark: " << option << " goes after the command: quillmark " << command << " " << option
          << " ...\nTry 'quillmark " << command << " --help' for more information.\n"
          << std::flush;
      return kExitUsage;
    }
  }
  return std::nullopt;
}

int CommandLine::Parser::Answer(const CLI::ParseError& asked, std::ostream& out, std::ostream& err) {
  errno = 0;
  app_.exit(asked, out, err);
  out.flush();
  if (out) return kExitSuccess;
  const int error = errno;
  err << WriteErrorLine(error) << std::flush;
  return kExitFault;
}

CommandLine::CommandLine() : parser_(std::make_unique<Parser>()) {}
CommandLine::~CommandLine() = default;

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  return parser_->Parse(argc, argv, out, err);
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) {
  // Built on the first use, not as the program starts (cli/cli11.h); flushed at its end.
  static const std::ios_base::Init standard_streams;
  return parser_->Parse(argc, argv, std::cout, std::cerr);
}

bool CommandLine::HasSubcommand() const { return static_cast<bool>(parser_->Chosen()); }
int CommandLine::RunSubcommand() const { return parser_->Chosen()(); }
const BoardChoice& CommandLine::FullScreenBoard() const { return parser_->FullScreenBoard(); }

}  // namespace quillmark
