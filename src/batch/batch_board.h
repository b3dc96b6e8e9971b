#pragma once
// What a batch command works on: the host's clock and printer, the directory it started
// in and the board as its configuration and the command line name it. There is no screen
// and no keyboard: nothing here opens /dev/tty or reads TERM or HOME, so it works from
// cron, from the board's own events and in a pipe.
#include <filesystem>
#include <vector>

#include "batch/stalled_output_log.h"
#include "host/clock.h"
#include "host/guarded_file.h"
#include "host/printer.h"
#include "reports/report_description.h"
#include "session/board_configuration.h"
#include "session/host_services.h"
#include "session/report_run.h"

namespace quillmark {

class BatchBoard {
 public:
  BatchBoard(const std::filesystem::path& current_directory, const BoardChoice& choice);
  BatchBoard(const BatchBoard&) = delete;
  BatchBoard& operator=(const BatchBoard&) = delete;

  // A run of `report` over this board. Runs from scripts create and change nothing in the
  // board, so a missing data file is a fault; a stalled output is reported on standard
  // error.
  ReportRun RunOf(const ReportDescription& report);
  const HostServices& Host() const { return host_; }
  const BoardSettings& Settings() const { return settings_; }
  // The board's own files as they are now (GuardedBoardFiles), for an output that is
  // made before any report runs.
  std::vector<GuardedFile> GuardedFiles() const;

 private:
  HostClock clock_;
  HostPrinter printer_;
  HostServices host_;
  BoardSettings settings_;
  StalledOutputLog output_log_;
};

}  // namespace quillmark
