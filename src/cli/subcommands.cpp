#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/export_format.h"
#include "batch/export_fields.h"
#include "batch/report_names.h"
#include "cli/command_line.h"
#include "cli/command_line_parser.h"
#include "cli/exit_status_help.h"
#include "cli/help_format.h"
#include "cli/usage_error.h"

namespace quillmark {

namespace {

// `name` is the text as typed; the callback resolves it into command.report.
struct ReportArguments {
  std::string name;
  BoardOptions board;
  ReportCommand command;
};

struct ExportArguments {
  std::string name;
  std::string format;
  std::string dates = "iso";
  bool no_header = false;
  bool no_formula_guard = false;
  BoardOptions board;
  ExportCommand command;
};

// The export's NAME may also be "all", for a database of every report.
constexpr std::string_view kAllReports = "all";
// Only the whole word counts, in either case; unlike a report's name it has no short forms.
bool IsAll(const std::string& name) { return CLI::detail::to_lower(name) == kAllReports; }

// NAME: one of the reports, in either case, or a prefix of only one of them.
CLI::Validator ReportNameCheck(bool all_too = false) {
  // CLI11 takes an empty result as acceptance and any other text as the error message. Without
  // all_too, "all" is refused like any unknown name.
  return CLI::Validator(
      [all_too](std::string& given) -> std::string {
        if (FindNamedReport(given) || (all_too && IsAll(given))) return {};
        return "unknown report '" + given + "'; the reports are " + NamedReportList() + (all_too ? ", or all" : "");
      },
      "");
}

// The options every batch command shares.
void AddBoardOptions(CLI::App& command, BoardOptions& board) {
  AddBoardChoiceOptions(command, board);
  command.add_flag("-q,--quiet", board.quiet, "No progress line on standard error");
}

constexpr const char* kReportAbout =
    "Writes exactly what the File choice of the full-screen program writes (with\n"
    "--printer, what its Printer choice prints), with no terminal at all; --utf8\n"
    "writes the same text in UTF-8, each letter as itself and a NUL as a blank.\n";

constexpr const char* kExportAbout =
    "The records of the report's data file, typed: csv has a header row and a row a\n"
    "record (UTF-8; a text that begins with = + - @ gets a leading ' so that no\n"
    "spreadsheet takes it for a formula), jsonl an object a line, json one array,\n"
    "sqlite a table a report in the database FILE (NAME all: every report), made\n"
    "whole and then put in FILE's place; html one web page (a table of the\n"
    "records), with NAME all and --output DIR a site: index.html and a page a\n"
    "report, each made whole and put in place once all are written. Record comes\n"
    "first, then the fields in record order; dates are ISO 8601, empty or null\n"
    "when none can be read (their count is told on standard error at the end,\n"
    "even with --quiet; --dates stored keeps the stored text). No password is\n"
    "ever exported. A web page is public: its Users page shows only Record,\n"
    "UserName, Alias, LastCallTime, TotalCalls, MessagesPosted, FilesUploaded and\n"
    "FilesDownloaded unless --fields names others. --list-fields shows every\n"
    "column with its type.\n"
    "The ' guards a spreadsheet, but a program that reads the CSV keeps it as part\n"
    "of the text (+44 2079460 becomes '+44 2079460, unlike in json and sqlite):\n"
    "--no-formula-guard writes the texts as they are, for programs; a spreadsheet\n"
    "would then run a text such as =HYPERLINK(...) as a formula.\n";

// The footers name the reports as the report list has them.
std::string ReportFooter() {
  return kReportAbout + FilledLines("NAME: " + NamedReportChoice()) +
         "(letters in either case; a prefix of only one name will do).\n" + ExitStatusParagraph(&ExitStatusMeaning::report);
}

std::string ExportFooter() {
  std::string footer = kExportAbout + FilledLines("NAME: " + NamedReportChoice());
  if (const std::string aliases = ReportFileAliasList(); !aliases.empty()) {
    footer += FilledLines("(or the report files' names: " + aliases + ").");
  }
  return footer + ExitStatusParagraph(&ExitStatusMeaning::exporter);
}

void AddReport(CommandLine::Parser& command_line) {
  CLI::App* report = command_line.App().add_subcommand(
      "report", "Save a report's file without the terminal");
  report->footer(ReportFooter());
  auto arguments = std::make_shared<ReportArguments>();
  report->add_option("NAME", arguments->name, "The report")->type_name("")->required()->check(ReportNameCheck());
  AddBoardOptions(*report, arguments->board);
  CLI::Option* output = report->add_option("-o,--output", arguments->command.output,
                                           "Write FILE, not its own file; - for stdout")
                            ->type_name("FILE");
  CLI::Option* printer =
      report->add_flag("--printer", arguments->command.to_printer, "Print it on the printer of line 2 instead");
  output->excludes(printer);
  report->add_flag("--utf8", arguments->command.utf8, "The same text in UTF-8, for pagers and pipes")->excludes(printer);
  report->add_flag("--skip-damaged", arguments->command.skip_damaged,
                   "Leave out damaged records' pages and go on");
  report->callback([&command_line, arguments] {
    arguments->command.report = FindNamedReport(arguments->name)->report;
    command_line.Choose([arguments] { return RunReportCommand(arguments->board, arguments->command); });
  });
}

// The checks of the export's options against each other, once all are read.
void CheckExportArguments(ExportArguments& arguments) {
  ExportCommand& command = arguments.command;
  command.format = ExportFormatNamed(CLI::detail::to_lower(arguments.format)).value_or(ExportFormat::kCsv);
  command.dates = CLI::detail::to_lower(arguments.dates) == "stored" ? DateForm::kStored : DateForm::kIso;
  command.csv_header = !arguments.no_header;
  command.formula_guard = !arguments.no_formula_guard;
  command.report = IsAll(arguments.name) ? nullptr : FindNamedReport(arguments.name)->report;
  if (!command.list_fields && arguments.format.empty()) throw CLI::RequiredError("--format");
  const bool every_report = command.format == ExportFormat::kSqlite || command.format == ExportFormat::kHtml;
  if (!command.report && (command.list_fields || !every_report)) {
    throw CLI::ValidationError("NAME",
                               "all is for --format sqlite, which writes every report into one database, and for "
                               "--format html, which writes a page of each into a directory");
  }
  const bool to_standard_output = !command.output || *command.output == kStandardOutput;
  if (command.format == ExportFormat::kSqlite && !command.list_fields && to_standard_output) {
    throw CLI::RequiredError("--output FILE (the database)");
  }
  if (!command.report && command.format == ExportFormat::kHtml && to_standard_output) {
    throw CLI::RequiredError("--output DIR (the site's directory)");
  }
  if (!command.fields.empty()) {
    if (!command.report) throw CLI::ValidationError("--fields", "names the columns of one report, not of all");
    // A column twice would be a JSON key twice and a duplicate column in SQLite.
    for (auto name = command.fields.begin(); name != command.fields.end(); ++name) {
      if (std::find(command.fields.begin(), name, *name) != name) {
        throw CLI::ValidationError("--fields", "field '" + *name + "' is named twice");
      }
    }
    std::vector<ExportColumn> columns = ExportColumnsOf(*command.report, command.dates);
    const std::vector<ExportColumn> every = columns;
    if (const auto unknown = ChooseColumns(columns, command.fields)) {
      std::string names;
      for (const ExportColumn& column : every) names += (names.empty() ? "" : ", ") + std::string(column.name);
      throw CLI::ValidationError("--fields", "unknown field '" + *unknown + "'; the fields are " + names);
    }
  }
}

void AddExport(CommandLine::Parser& command_line) {
  CLI::App* exporter = command_line.App().add_subcommand(
      "export", "Write a report's records: CSV, JSON, SQLite, HTML");
  exporter->footer(ExportFooter());
  auto arguments = std::make_shared<ExportArguments>();
  exporter->add_option("NAME", arguments->name, "The report, or all (sqlite, html)")
      ->type_name("")
      ->required()
      ->check(ReportNameCheck(true));
  std::vector<std::string> format_names;
  for (const NamedExportFormat& named : kExportFormats) format_names.emplace_back(named.name);
  exporter->add_option("-f,--format", arguments->format, AlternativesText(format_names))
      ->type_name("FORMAT")
      ->check(CLI::IsMember(format_names, CLI::ignore_case));
  AddBoardOptions(*exporter, arguments->board);
  exporter->add_option("-o,--output", arguments->command.output, "Write FILE, not standard output (html all: a DIR)")
      ->type_name("FILE");
  exporter->add_flag("--skip-damaged", arguments->command.skip_damaged,
                     "Tell of each damaged record and go on");
  exporter->add_option("--fields", arguments->command.fields, "Only these columns, in this order")
      ->type_name("A,B,...")
      ->delimiter(',');
  exporter->add_flag("--no-header", arguments->no_header, "CSV without its header row");
  exporter->add_flag("--no-formula-guard", arguments->no_formula_guard,
                     "CSV without the ' before = + - @ (for programs)");
  exporter->add_option("--dates", arguments->dates, "iso (1958-09-02) or stored (the board's 09-02-58)")
      ->type_name("FORM")
      ->check(CLI::IsMember({"iso", "stored"}, CLI::ignore_case));
  exporter->add_flag("--list-fields", arguments->command.list_fields,
                     "List the columns with their types and report lines");
  exporter->callback([&command_line, arguments] {
    CheckExportArguments(*arguments);
    command_line.Choose([arguments] { return RunExportCommand(arguments->board, arguments->command); });
  });
}

// --list-reports, left out of the help: the reports' names, one a line in the menu's order,
// each with its report file, its data file and its menu item, for the bash completion and
// the checks of the sample board.
void AddReportListing(CommandLine::Parser& command_line) {
  auto asked = std::make_shared<bool>(false);
  command_line.App().add_flag("--list-reports", *asked)->group("");
  command_line.App().callback([&command_line, asked] {
    if (*asked) command_line.Choose([] { return RunReportListing(); });
  });
}

}  // namespace

void AddSubcommands(CommandLine& command_line) {
  CommandLine::Parser& parser = command_line.GetParser();
  AddReport(parser);
  AddExport(parser);
  AddReportListing(parser);
}

}  // namespace quillmark
