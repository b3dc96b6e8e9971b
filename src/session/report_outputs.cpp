#include "session/report_outputs.h"

#include <string>
#include <vector>

#include "host/printer.h"
#include "host/utf8_text_sink.h"

namespace quillmark {

namespace {

// Printer ports print 80 characters a line; other devices take lines of any length.
int LineWidthOf(const std::string& device) { return IsPrinterPort(device) ? 80 : 0; }

}  // namespace

void OpenPrinterChannel(ReportRun& run) {
  const std::string& device = run.board.printer_device;
  const std::vector<GuardedFile> board_files = run.GuardedFiles();
  // A printer line that names a terminal (/dev/tty) gets glyphs, as any terminal does.
  std::unique_ptr<OutputSink> sink = InTextForm(run.host.printer.Open(device, board_files), ReportText::kBoardBytes);
  run.output_watch.Begin(PrinterName(device), true);
  sink->SetWatcher(&run.output_watch);
  run.channel.emplace(std::move(sink), LineWidthOf(device));
}

std::unique_ptr<OutputSink> CreateReportOutput(const ReportRun& run, const std::optional<std::filesystem::path>& host_path,
                                               ReportFileEnd end) {
  const std::vector<GuardedFile> board_files = run.GuardedFiles();
  const HostServices& host = run.host;
  if (host_path) return CreateReportFile(host.current_directory / *host_path, board_files, host_path->string(), end);
  const std::string name(run.output_file_name);
  if (host.directory_fd >= 0) return CreateReportFile(host.directory_fd, name, board_files, end);
  return CreateReportFile(host.current_directory / name, board_files, {}, end);
}

ReplacementFile CreateReportReplacement(const HostServices& host, std::span<const GuardedFile> guarded,
                                        const std::filesystem::path& host_path) {
  return ReplacementFile::Create(host.current_directory / host_path, host_path.string(), guarded);
}

std::unique_ptr<OutputSink> InTextForm(std::unique_ptr<OutputSink> output, ReportText text) {
  // A terminal would take the board's control bytes as its own commands, and UTF-8 as
  // C1 controls outside a UTF-8 locale: it gets glyphs in its own character set.
  if (output->IsTerminal()) return AsTerminalText(std::move(output));
  return text == ReportText::kUtf8 ? AsUtf8Text(std::move(output)) : std::move(output);
}

void OpenReportFileChannel(ReportRun& run, const std::optional<std::filesystem::path>& host_path, ReportText text,
                           ReportFileEnd end) {
  std::unique_ptr<OutputSink> sink = InTextForm(CreateReportOutput(run, host_path, end), text);
  run.output_watch.Begin(host_path ? host_path->string() : std::string(run.output_file_name), false);
  sink->SetWatcher(&run.output_watch);
  run.channel.emplace(std::move(sink), 0);
}

}  // namespace quillmark
