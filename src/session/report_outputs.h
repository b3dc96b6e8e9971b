#pragma once
// Where a report run's text goes: the run's channel on the printer or on a report file,
// and the same file as a bare output. The Printer and File choices of the destination
// prompt open them, and so do the runs without a terminal, which need no prompt. None of
// them may be one of the board's own files (ReportRun::GuardedFiles): QUILMARK.CFG, the
// configuration read, or one of the reports' data files below the home path.
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "host/guarded_file.h"
#include "host/output_sink.h"
#include "host/replacement_file.h"
#include "host/report_file.h"
#include "session/host_services.h"
#include "session/report_run.h"

namespace quillmark {

// The printer: the board's configured device, once the sysop has said it is online.
void OpenPrinterChannel(ReportRun& run);
// How a report file holds the text: the board's own bytes, as the File choice writes
// them, or as UTF-8 text (AsUtf8Text) for pagers, mail and other programs.
enum class ReportText { kBoardBytes, kUtf8 };

// The report file: the run's output file name in the directory the program started in,
// or the file at `host_path` (relative to the current directory). It is written whole and
// takes the old file's place as `end` says (an existing FIFO or device is written into).
void OpenReportFileChannel(ReportRun& run, const std::optional<std::filesystem::path>& host_path = std::nullopt,
                           ReportText text = ReportText::kBoardBytes,
                           ReportFileEnd end = ReportFileEnd::kKeptHoweverItEnds);
// The output in the form `text` asks for; an output that is a terminal always as UTF-8.
std::unique_ptr<OutputSink> InTextForm(std::unique_ptr<OutputSink> output, ReportText text);
// The same file as a bare output, for text that does not go through the report channel
// (the exports): Close puts it in place; Abandon, or destroying it unclosed, removes it.
std::unique_ptr<OutputSink> CreateReportOutput(const ReportRun& run, const std::optional<std::filesystem::path>& host_path,
                                               ReportFileEnd end = ReportFileEnd::kKeptOnlyWhenWhole);
// The new file for `host_path` with the same checks against `guarded` (GuardedBoardFiles),
// for writers that write a file by its name (SQLite): write at TemporaryPath(), then
// Commit(); destroyed uncommitted it is removed. A target that is not a regular file (a
// FIFO, a device) is a fault.
ReplacementFile CreateReportReplacement(const HostServices& host, std::span<const GuardedFile> guarded,
                                        const std::filesystem::path& host_path);

}  // namespace quillmark
