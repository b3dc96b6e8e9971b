#include "batch/batch_run.h"

#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "base/exit_status.h"
#include "base/runtime_fault.h"
#include "base/visible_text.h"
#include "base/write_error.h"
#include "batch/batch_board.h"
#include "batch/export_fields.h"
#include "batch/export_html.h"
#include "batch/export_sqlite.h"
#include "batch/report_names.h"
#include "batch/progress_line.h"
#include "reports/report_list.h"
#include "host/ending_signals.h"
#include "host/host_error.h"
#include "host/dos_path.h"
#include "host/descriptor_sink.h"
#include "host/output_sink.h"
#include "host/utf8_text_sink.h"
#include "session/board_configuration.h"
#include "session/report_end.h"
#include "session/report_outputs.h"

namespace quillmark {

namespace {

// One line, the same words the full-screen notice shows. What the words quote from
// QUILMARK.CFG (line 2's printer name) may hold control bytes, which must not reach the
// terminal that shows standard error: they are written out as the paths in it are.
void PrintFault(const RuntimeFault& fault, const char* afterwards = nullptr) {
  const std::string shown = VisibleText(fault.what());
  if (afterwards) {
    std::fprintf(stderr, "quillmark: %s; %s\n", shown.c_str(), afterwards);
  } else {
    std::fprintf(stderr, "quillmark: %s\n", shown.c_str());
  }
}

// Text sent down a pipe whose reader has gone ends the program quietly, as with any tool
// of a pipeline, instead of as a fault.
std::unique_ptr<OutputSink> OpenStandardOutputForAPipeline() {
  BatchSignalEnding::EndOn(SIGPIPE);
  return OpenStandardOutput();
}

void OpenReportOutput(ReportRun& run, const ReportCommand& command) {
  const ReportText text = command.utf8 ? ReportText::kUtf8 : ReportText::kBoardBytes;
  if (command.to_printer) {
    OpenPrinterChannel(run);
  } else if (command.output && *command.output == kStandardOutput) {
    run.channel.emplace(InTextForm(OpenStandardOutputForAPipeline(), text), 0);
  } else {
    OpenReportFileChannel(run, command.output ? std::optional<std::filesystem::path>(*command.output) : std::nullopt,
                          text, ReportFileEnd::kKeptOnlyWhenWhole);
  }
}

std::unique_ptr<OutputSink> OpenExportOutput(const ReportRun& run, const std::optional<std::string>& output) {
  if (!output || *output == kStandardOutput) return OpenStandardOutputForAPipeline();
  std::unique_ptr<OutputSink> sink = CreateReportOutput(run, std::filesystem::path(*output));
  // A FIFO that stalls is reported on standard error, as a report's output is.
  run.output_watch.Begin(*output, false);
  sink->SetWatcher(&run.output_watch);
  return sink;
}

// A report's table in a database: its batch name, "file-areas" as file_areas.
std::string TableNameOf(const ReportDescription& report) {
  for (const ListedReport& named : ListedReports()) {
    if (named.report != &report) continue;
    std::string name(named.name);
    for (char& c : name) c = c == '-' ? '_' : c;
    return name;
  }
  return "records";
}

std::string ProgressName(const ReportDescription& report) { return std::string(DosFileName(report.data.relative_path)); }

// Reads the board's configuration and does the work on it. A run-time fault is reported on
// standard error once the work has given its output up.
template <typename Work>
int RunOnBoard(const BoardOptions& options, Work&& work) {
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  if (error) {
    std::fprintf(stderr, "quillmark: %s\n", CurrentDirectoryFault(error.value()).c_str());
    return kExitFault;
  }
  // A signal that ends the run kills a running spooler first and blanks the progress line.
  const BatchSignalEnding signal_ending;
  BatchBoard board(directory, options);
  try {
    work(board);
    return kExitSuccess;
  } catch (const RuntimeFault& fault) {
    PrintFault(fault);
    return kExitFault;
  }
}

// The report's printed lines into the output the command names. After a run-time fault the
// output is given up: a report file written whole is removed, so the last good one stays
// byte for byte (a printer keeps what it printed, a pipe what it took).
void PrintToOutput(ReportRun& run, const BoardOptions& options, const ReportCommand& command) {
  try {
    ProgressLine progress(STDERR_FILENO, !options.quiet, ProgressName(*command.report));
    DamagedRecordHandler skip;
    if (command.skip_damaged) {
      skip = [&](const DamagedRecord& fault) {
        progress.Clear();
        PrintFault(fault, "its page is left out");
      };
    }
    // No progress line in the middle of a report that goes to the terminal itself.
    bool to_terminal = false;
    PrintReport(
        run, *command.report,
        [&] {
          OpenReportOutput(run, command);
          to_terminal = run.Channel().OutputIsTerminal();
        },
        [&](std::uint64_t done, std::uint64_t count) {
          if (!to_terminal) progress.Update(done, count);
        },
        skip);
    progress.Clear();
    EndReport(run);  // closing delivers the last of the text, which may still fail
  } catch (const RuntimeFault&) {
    RecoverToMenu(run);
    throw;
  }
}

}  // namespace

int RunReportCommand(const BoardOptions& options, const ReportCommand& command) {
  return RunOnBoard(options, [&](BatchBoard& board) {
    ReportRun run = board.RunOf(*command.report);
    PrintToOutput(run, options, command);
  });
}

namespace {

// The columns of one report's export, as the command chose them.
// A web page is public: without --fields it shows only the report's public columns.
std::vector<ExportColumn> ChosenColumns(const ReportDescription& report, const ExportCommand& command) {
  std::vector<ExportColumn> columns = ExportColumnsOf(report, command.dates);
  if (!command.fields.empty()) {
    ChooseColumns(columns, command.fields);  // checked by the command line
  } else if (command.format == ExportFormat::kHtml && !command.list_fields) {
    const std::span<const std::string_view> shown = PublicColumnNames(report);
    if (!shown.empty()) ChooseColumns(columns, std::vector<std::string>(shown.begin(), shown.end()));
  }
  return columns;
}

// One report's records through the writer `open_output` gives once the data file is
// open: a board that is not there begins no output. The records before a fault stay
// written, as a report's pages do.
// No progress line is shown while `to_terminal` says the output is a terminal. Returns how
// many stored dates could not be read.
std::uint64_t ExportReport(const ReportRun& run, const BoardOptions& options, const ExportCommand& command,
                           const ReportDescription& report, const std::function<ExportWriter&()>& open_output,
                           const bool& to_terminal) {
  ExportRecordValues values(ChosenColumns(report, command), command.dates);
  ExportWriter* writer = nullptr;
  ProgressLine progress(STDERR_FILENO, !options.quiet, ProgressName(report));
  ForEachRecord(
      run, report,
      [&] {
        writer = &open_output();
        writer->Begin(ColumnHeadsOf(values.Columns()));
      },
      [&](const StoredRecord& stored) { writer->WriteRecord(values, stored); },
      [&](const DamagedRecord& fault) {
        if (!command.skip_damaged) throw fault;
        progress.Clear();
        PrintFault(fault, "skipped");
      },
      [&](std::uint64_t done, std::uint64_t count) {
        if (!to_terminal) progress.Update(done, count);
      });
  return values.UnreadableDates();
}

// Makes the writer of one output once it is open.
using WriterMaker = std::function<std::unique_ptr<ExportWriter>(OutputSink&)>;

// One report into one file or standard output, written by the writer `make_writer` gives.
std::uint64_t ExportAsText(BatchBoard& board, const BoardOptions& options, const ExportCommand& command,
                           const WriterMaker& make_writer) {
  const ReportRun run = board.RunOf(*command.report);
  std::unique_ptr<OutputSink> sink;
  std::unique_ptr<ExportWriter> writer;
  bool to_terminal = false;
  const auto open_output = [&]() -> ExportWriter& {
    sink = OpenExportOutput(run, command.output);
    to_terminal = sink->IsTerminal();
    if (to_terminal) sink = AsTerminalUtf8(std::move(sink));
    writer = make_writer(*sink);
    return *writer;
  };
  std::uint64_t unreadable = 0;
  try {
    unreadable = ExportReport(run, options, command, *command.report, open_output, to_terminal);
  } catch (const RuntimeFault&) {
    try {
      if (writer) writer->Finish();
    } catch (const RuntimeFault&) {
    }
    throw;
  }
  writer->Finish();
  sink->Close();
  return unreadable;
}

std::uint64_t ExportAsDatabase(BatchBoard& board, const BoardOptions& options, const ExportCommand& command) {
  const std::string& output = *command.output;  // the command line asks for one
  SqliteExport database(CreateReportReplacement(board.Host(), board.GuardedFiles(), output), output);
  std::uint64_t unreadable = 0;
  for (const ListedReport& named : ListedReports()) {
    if (command.report && named.report != command.report) continue;
    const std::unique_ptr<ExportWriter> table = database.Table(TableNameOf(*named.report));
    const bool to_terminal = false;  // a database file
    unreadable += ExportReport(board.RunOf(*named.report), options, command, *named.report,
                               [&]() -> ExportWriter& { return *table; }, to_terminal);
    table->Finish();
  }
  database.Commit();
  return unreadable;
}

// The board's name and its sysop's, from its System record: a web page says which board
// it is of.
struct BoardNames {
  std::string board;
  std::string sysop;
};

BoardNames ReadBoardNames(BatchBoard& board) {
  ExportCommand names_only;
  names_only.fields = {"BoardName", "SysopName"};
  ExportRecordValues values(ChosenColumns(kSystemReport, names_only), DateForm::kIso);
  BoardNames names;
  ForEachRecord(
      board.RunOf(kSystemReport), kSystemReport, [] {},
      [&](const StoredRecord& stored) {
        const std::span<const ExportValue> read = values.Of(stored);
        names = {std::string(read[0].text), std::string(read[1].text)};
      },
      [](const DamagedRecord& fault) { throw fault; });
  return names;
}

// A report's page: its title, the board's name, when, and each column's heading.
HtmlPageText PageTextOf(const ReportDescription& report, const ExportCommand& command, const BoardNames& names,
                        const std::string& made_at, bool in_a_site) {
  HtmlPageText text = {.title = std::string(report.report_title), .board_name = names.board, .made_at = made_at};
  for (const ExportColumn& column : ChosenColumns(report, command)) text.headings.push_back(ColumnHeading(column));
  text.links_to_index = in_a_site;
  return text;
}

std::uint64_t ExportAsWebPage(BatchBoard& board, const BoardOptions& options, const ExportCommand& command) {
  const BoardNames names = ReadBoardNames(board);
  HtmlPageText text = PageTextOf(*command.report, command, names, board.Host().clock.CurrentDateTimeIso(), false);
  return ExportAsText(board, options, command,
                      [&](OutputSink& sink) { return MakeHtmlPageWriter(sink, std::move(text)); });
}

// The site's directory, made when it is not there yet (its parent must be).
void MakeSiteDirectory(const BatchBoard& board, const std::string& directory) {
  const std::filesystem::path path = board.Host().current_directory / directory;
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
    const int error = errno;
    throw RuntimeFault(directory + " could not be created", WhyPathFailed(path, error));
  }
}

// One page a report and the index, each made whole beside its old one; all of them take
// the old ones' places only once every page is written, so a run that fails leaves the
// site as it was.
std::uint64_t ExportAsWebSite(BatchBoard& board, const BoardOptions& options, const ExportCommand& command) {
  const BoardNames names = ReadBoardNames(board);
  const std::string made_at = board.Host().clock.CurrentDateTimeIso();
  const std::filesystem::path directory = *command.output;  // the command line asks for one
  MakeSiteDirectory(board, *command.output);
  HtmlIndexText index = {.board_name = names.board, .sysop_name = names.sysop, .made_at = made_at};
  std::vector<std::unique_ptr<OutputSink>> pages;
  std::uint64_t unreadable = 0;
  for (const ListedReport& listed : ListedReports()) {
    const std::string file = std::string(listed.name) + ".html";
    const ReportRun run = board.RunOf(*listed.report);
    std::unique_ptr<HtmlPageWriter> writer;
    const auto open_output = [&]() -> ExportWriter& {
      pages.push_back(OpenExportOutput(run, (directory / file).string()));
      writer = MakeHtmlPageWriter(*pages.back(), PageTextOf(*listed.report, command, names, made_at, true));
      return *writer;
    };
    const bool to_terminal = false;  // a file of the site
    unreadable += ExportReport(run, options, command, *listed.report, open_output, to_terminal);
    writer->Finish();
    index.entries.push_back({std::string(listed.menu_word), file, writer->RecordsWritten()});
  }
  pages.push_back(OpenExportOutput(board.RunOf(kSystemReport), (directory / "index.html").string()));
  WriteHtmlIndex(*pages.back(), index);
  for (const std::unique_ptr<OutputSink>& page : pages) page->Close();
  return unreadable;
}

std::uint64_t ExportAsWebPages(BatchBoard& board, const BoardOptions& options, const ExportCommand& command) {
  return command.report ? ExportAsWebPage(board, options, command) : ExportAsWebSite(board, options, command);
}

// Once, after a whole export, on standard error even with --quiet (which leaves out only
// the progress line): the sysop's cron mail should show that dates were lost, and how to
// keep them. The status stays 0: everything the board stored that can be read is written.
void TellOfUnreadableDates(std::uint64_t count) {
  if (count == 0) return;
  std::fprintf(stderr,
               "quillmark: %llu stored date%s could not be read and %s left empty; --dates stored keeps the "
               "stored text\n",
               static_cast<unsigned long long>(count), count == 1 ? "" : "s", count == 1 ? "was" : "were");
}

// A listing on standard output; a listing that cannot be written whole is a fault.
int WriteListing(const std::string& listing) {
  errno = 0;  // the first failing write of the listing or of its flush says why
  std::fputs(listing.c_str(), stdout);
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return kExitSuccess;
  std::fputs(WriteErrorLine(errno).c_str(), stderr);
  return kExitFault;
}

}  // namespace

int RunExportCommand(const BoardOptions& options, const ExportCommand& command) {
  // Every column with its type and the report line it comes from, one a line.
  if (command.list_fields) return WriteListing(ColumnListing(ChosenColumns(*command.report, command)));
  return RunOnBoard(options, [&](BatchBoard& board) {
    board.Settings().RequireHome();  // before anything is written
    std::uint64_t unreadable_dates = 0;
    switch (command.format) {
      case ExportFormat::kCsv:
      case ExportFormat::kJsonLines:
      case ExportFormat::kJson:
        unreadable_dates = ExportAsText(board, options, command, [&](OutputSink& sink) {
          return MakeTextExportWriter(command.format, sink,
                                      {.csv_header = command.csv_header, .formula_guard = command.formula_guard});
        });
        break;
      case ExportFormat::kSqlite:
        unreadable_dates = ExportAsDatabase(board, options, command);
        break;
      case ExportFormat::kHtml:
        unreadable_dates = ExportAsWebPages(board, options, command);
        break;
    }
    TellOfUnreadableDates(unreadable_dates);
  });
}

int RunReportListing() { return WriteListing(ReportListing()); }

}  // namespace quillmark
