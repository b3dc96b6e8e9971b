#include "session/report_outputs.h"

#include <string>
#include <vector>

#include "host/board_files.h"
#include "host/printer.h"
#include "host/utf8_text_sink.h"

namespace quillmark {

namespace {

// Printer ports print 80 characters a line; other devices take lines of any length.
int LineWidthOf(const std::string& device) { return IsPrinterPort(device) ? 80 : 0; }

// The board's files and the configuration that was read, which no output may reach.
std::vector<GuardedFile> GuardedFilesOf(const ProgramState& state, std::span<const std::string_view> board_data_paths) {
  return BoardFiles(state.board.home_path, state.platform.host.current_directory, board_data_paths,
                    state.board.configuration_path);
}

}  // namespace

void OpenPrinterChannel(ProgramState& state, std::span<const std::string_view> board_data_paths) {
  const std::vector<GuardedFile> board_files = GuardedFilesOf(state, board_data_paths);
  // A printer line that names a terminal (/dev/tty) gets glyphs, as any terminal does.
  std::unique_ptr<OutputSink> sink =
      InTextForm(state.platform.host.printer.Open(state.board.printer_device, board_files), ReportText::kBoardBytes);
  state.output_watch.Begin(PrinterName(state.board.printer_device), true);
  sink->SetWatcher(&state.output_watch);
  state.report_channel.emplace(std::move(sink), LineWidthOf(state.board.printer_device));
}

std::unique_ptr<OutputSink> CreateReportOutput(ProgramState& state, std::span<const std::string_view> board_data_paths,
                                               const std::optional<std::filesystem::path>& host_path, ReportFileEnd end) {
  const std::vector<GuardedFile> board_files = GuardedFilesOf(state, board_data_paths);
  if (host_path) {
    return CreateReportFile(state.platform.host.current_directory / *host_path, board_files, host_path->string(), end);
  }
  if (state.platform.host.directory_fd >= 0) {
    return CreateReportFile(state.platform.host.directory_fd, state.OutputFileName, board_files, end);
  }
  return CreateReportFile(state.platform.host.current_directory / state.OutputFileName, board_files, {}, end);
}

ReplacementFile CreateReportReplacement(ProgramState& state, std::span<const std::string_view> board_data_paths,
                                        const std::filesystem::path& host_path) {
  return ReplacementFile::Create(state.platform.host.current_directory / host_path, host_path.string(),
                                 GuardedFilesOf(state, board_data_paths));
}

std::unique_ptr<OutputSink> InTextForm(std::unique_ptr<OutputSink> output, ReportText text) {
  // A terminal would take the board's control bytes as its own commands: it gets glyphs.
  const bool as_glyphs = text == ReportText::kUtf8 || output->IsTerminal();
  return as_glyphs ? AsUtf8Text(std::move(output)) : std::move(output);
}

void OpenReportFileChannel(ProgramState& state, std::span<const std::string_view> board_data_paths,
                           const std::optional<std::filesystem::path>& host_path, ReportText text, ReportFileEnd end) {
  std::unique_ptr<OutputSink> sink = InTextForm(CreateReportOutput(state, board_data_paths, host_path, end), text);
  state.output_watch.Begin(host_path ? host_path->string() : state.OutputFileName, false);
  sink->SetWatcher(&state.output_watch);
  state.report_channel.emplace(std::move(sink), 0);
}

}  // namespace quillmark
