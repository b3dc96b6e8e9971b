#pragma once
// Where a report's text goes: the report channel on the printer or on a report file, and
// the same file as a bare output. The Printer and File choices of the destination prompt
// open them, and so do the runs without a terminal, which need no prompt. None of them may
// be one of the board's own files: QUILMARK.CFG or one of `board_data_paths`, every
// report's data file below the home path.
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "host/output_sink.h"
#include "host/replacement_file.h"
#include "host/report_file.h"
#include "session/program_state.h"

namespace quillmark {

// The printer: the configured device, once the sysop has said it is online.
void OpenPrinterChannel(ProgramState& state, std::span<const std::string_view> board_data_paths);
// How a report file holds the text: the board's own bytes, as the File choice writes
// them, or as UTF-8 text (AsUtf8Text) for pagers, mail and other programs.
enum class ReportText { kBoardBytes, kUtf8 };

// The report file: OutputFileName in the directory the program started in, or the file
// at `host_path` (relative to the current directory). Nor may it be the configuration
// read. It is written whole and takes the old file's place as `end` says (an existing
// FIFO or device is written into).
void OpenReportFileChannel(ProgramState& state, std::span<const std::string_view> board_data_paths,
                           const std::optional<std::filesystem::path>& host_path = std::nullopt,
                           ReportText text = ReportText::kBoardBytes,
                           ReportFileEnd end = ReportFileEnd::kKeptHoweverItEnds);
// The output in the form `text` asks for; an output that is a terminal always as UTF-8.
std::unique_ptr<OutputSink> InTextForm(std::unique_ptr<OutputSink> output, ReportText text);
// The same file as a bare output, for text that does not go through the report channel
// (the exports): Close puts it in place; Abandon, or destroying it unclosed, removes it.
std::unique_ptr<OutputSink> CreateReportOutput(ProgramState& state, std::span<const std::string_view> board_data_paths,
                                               const std::optional<std::filesystem::path>& host_path,
                                               ReportFileEnd end = ReportFileEnd::kKeptOnlyWhenWhole);
// The new file for `host_path` with the same checks, for writers that write a file by its
// name (SQLite): write at TemporaryPath(), then Commit(); destroyed uncommitted it is
// removed. A target that is not a regular file (a FIFO, a device) is a fault.
ReplacementFile CreateReportReplacement(ProgramState& state, std::span<const std::string_view> board_data_paths,
                                        const std::filesystem::path& host_path);

}  // namespace quillmark
