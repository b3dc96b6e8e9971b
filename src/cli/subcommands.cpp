#include <memory>
#include <string>

#include "batch/batch_run.h"
#include "batch/report_names.h"
#include "cli/command_line.h"

namespace quillmark {

namespace {

struct ReportArguments {
  std::string name;
  BoardOptions board;
  ReportCommand command;
};

struct ExportArguments {
  std::string name;
  std::string format;
  BoardOptions board;
  ExportCommand command;
};

// NAME: one of the reports, in either case, or a prefix of only one of them.
CLI::Validator ReportNameCheck() {
  return CLI::Validator(
      [](std::string& given) -> std::string {
        if (FindNamedReport(given)) return {};
        return "unknown report '" + given + "'; the reports are " + NamedReportList();
      },
      "");
}

// The options every batch command shares.
void AddBoardOptions(CLI::App& command, BoardOptions& board) {
  command.add_option("--config", board.config, "Read PATH in place of ./QUILMARK.CFG")
      ->type_name("PATH");
  command.add_option("--home", board.home, "The BBS home directory, in place of line 1")
      ->type_name("DIR");
  command.add_flag("-q,--quiet", board.quiet, "No progress line on standard error");
}

constexpr const char* kReportFooter =
    "Writes exactly what the File choice of the full-screen program writes (with\n"
    "--printer, what its Printer choice prints), with no terminal at all; --utf8\n"
    "writes the same text in UTF-8, each letter as itself and a NUL as a blank.\n"
    "NAME: system, node, users, conferences, file-areas, events or daily-limits\n"
    "(letters in either case; a prefix of only one name will do).\n"
    "Exit status: 0 written whole; 1 a run-time fault, said on standard error (what\n"
    "was written before it stays); 2 a usage error.\n";

constexpr const char* kExportFooter =
    "The decoded records of the report's data file in UTF-8: csv has a header row and\n"
    "a row a record, jsonl an object a line. Fields are named as in the record\n"
    "layouts and come in record order; no password is ever exported.\n"
    "NAME: system, node, users, conferences, file-areas, events or daily-limits.\n"
    "Exit status: 0 written whole; 1 a run-time fault or a damaged record, said on\n"
    "standard error (what was written before it stays); 2 a usage error.\n";

void AddReport(CommandLine& command_line) {
  CLI::App* report = command_line.App().add_subcommand(
      "report", "Save a report's file without the terminal");
  report->footer(kReportFooter);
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
  report->callback([&command_line, arguments] {
    arguments->command.report = FindNamedReport(arguments->name)->report;
    command_line.Choose([arguments] { return RunReportCommand(arguments->board, arguments->command); });
  });
}

void AddExport(CommandLine& command_line) {
  CLI::App* exporter = command_line.App().add_subcommand(
      "export", "Write a report's records as CSV or JSON Lines");
  exporter->footer(kExportFooter);
  auto arguments = std::make_shared<ExportArguments>();
  exporter->add_option("NAME", arguments->name, "The report")->type_name("")->required()->check(ReportNameCheck());
  exporter->add_option("-f,--format", arguments->format, "csv or jsonl")
      ->required()
      ->check(CLI::IsMember({"csv", "jsonl"}, CLI::ignore_case));
  AddBoardOptions(*exporter, arguments->board);
  exporter->add_option("-o,--output", arguments->command.output, "Write FILE in place of standard output")
      ->type_name("FILE");
  exporter->add_flag("--skip-damaged", arguments->command.skip_damaged,
                     "Tell of each damaged record and go on");
  exporter->callback([&command_line, arguments] {
    arguments->command.report = FindNamedReport(arguments->name)->report;
    const bool jsonl = arguments->format.size() == 5 && CLI::detail::to_lower(arguments->format) == "jsonl";
    arguments->command.format = jsonl ? ExportFormat::kJsonLines : ExportFormat::kCsv;
    command_line.Choose([arguments] { return RunExportCommand(arguments->board, arguments->command); });
  });
}

}  // namespace

void AddSubcommands(CommandLine& command_line) {
  AddReport(command_line);
  AddExport(command_line);
}

}  // namespace quillmark
