#pragma once
// One report run: what it reads, where its text goes and what it is called. The front end
// that runs a report builds its run (the main loop for the report chosen from the menu, a
// batch command for the report it names) and hands it down to the report frame, the
// destination prompt and the outputs; nothing of it outlives the report.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/guarded_file.h"
#include "host/missing_file.h"
#include "session/board_configuration.h"
#include "session/host_services.h"
#include "session/output_watch.h"
#include "session/report_channel.h"

namespace quillmark {

struct ReportRun {
  const HostServices& host;
  // The home path the data paths are below, and the printer the Printer choice opens.
  const BoardSettings& board;
  // Every report's data file below the home path ("\MWORK\USERS.DAT"): with the
  // configuration read, the board's own files, which no report file or printer may be.
  std::span<const std::string_view> board_data_paths;
  // What opening the report's data file does when it is not there: the full-screen
  // program makes it empty; runs from scripts create and change nothing in the board.
  MissingFile missing_data;
  // Watches the output as it delivers the text: the full-screen program's stall notice,
  // or a batch command's line on standard error.
  ReportOutputWatcher& output_watch;
  // The report file's name in the directory the program started in ("USERS.TXT"), and the
  // title on the status line.
  std::string_view output_file_name;
  std::string_view title;
  // The report's output, once it is open. Its data file lives in the frame's own scope,
  // so it is closed however the report ends.
  std::optional<ReportChannel> channel = std::nullopt;

  // The board's own files as they are when this is asked (as the output opens, so a data
  // file made meanwhile is among them), by device and inode.
  std::vector<GuardedFile> GuardedFiles() const;
  ReportChannel& Channel() { return *channel; }
};

// The board's own files as they are now: QUILMARK.CFG, the configuration read and every
// one of `board_data_paths` below the home path.
std::vector<GuardedFile> GuardedBoardFiles(const HostServices& host, const BoardSettings& board,
                                           std::span<const std::string_view> board_data_paths);

}  // namespace quillmark
