#pragma once
// The Screen / Printer / File / Quit prompt every report asks first.
#include <filesystem>
#include <memory>
#include <optional>

#include "session/program_state.h"

namespace quillmark {

enum class ReportDestination { kScreen, kPrinter, kFile };

// Shows the prompt with ReportTitle on the status line and sets Destination to the key.
// For Printer and File it opens the report channel first. Returns nothing when the report
// must go back to the menu (Esc, Q or any other key); a device or file that cannot be
// opened is a RuntimeFault.
std::optional<ReportDestination> AskDestination(ProgramState& state);

// The report channel as the Printer and File choices open it, for these choices and for
// runs without a terminal, which need no prompt. The printer: the configured device, once
// the sysop has said it is online.
void OpenPrinterChannel(ProgramState& state);
// The report file: OutputFileName in the directory the program started in, or the file
// at `host_path` (relative to the current directory). Neither may be one of the board's
// own files.
void OpenReportFileChannel(ProgramState& state, const std::optional<std::filesystem::path>& host_path = std::nullopt);
// The same file as a bare output, for text that does not go through the report channel.
std::unique_ptr<OutputSink> CreateReportOutput(ProgramState& state, const std::optional<std::filesystem::path>& host_path);

}  // namespace quillmark
