#pragma once
// The one program-wide state object, and the host services it is handed.
#include <filesystem>
#include <optional>
#include <string>

#include "base/runtime_fault.h"
#include "screen/console.h"
#include "screen/notice_box.h"
#include "screen/text_screen.h"
#include "session/board_configuration.h"
#include "session/host_services.h"
#include "session/output_watch.h"
#include "session/report_channel.h"

namespace quillmark {

// What the full-screen program gets from the host: the terminal's console and the host
// services every report run uses; tests hand it scripted ones.
struct Platform {
  Console& console;
  HostServices host;
  // Runs from scripts create and change nothing in the board: a missing data file is a
  // fault there, where the full-screen program makes it empty.
  bool leaves_the_board_unchanged = false;
};

struct ProgramState {
  explicit ProgramState(Platform host) : platform(std::move(host)) {}

  Platform platform;
  TextScreen screen;
  // Shows the screen before report output and keeps the keyboard alive while it waits.
  OutputWatch output_watch{platform.console, screen};

  BoardSettings board;
  // These three keep the names the program's design documents give the state every report
  // reads and sets, capitals and all, so the code and the design say the same words; every
  // other member is named as members are.
  std::string ReportTitle;
  std::string OutputFileName;
  // File number 2. File number 1, the running report's data file, lives in the report's
  // own scope, so it is closed however the report ends.
  std::optional<ReportChannel> report_channel;
  // Drawn over the saved desktop when the menu comes back next, then forgotten: why the
  // configuration or the last report failed.
  std::optional<Notice> pending_notice;

  // The report channel's text goes out before every wait for a key and before the screen
  // is shown: the printer then has all there is while the program waits or paints.
  DosKey WaitForKey() {
    FlushReportChannel();
    return platform.console.WaitForKey(screen);
  }
  void ShowScreen() {
    FlushReportChannel();
    platform.console.Show(screen);
  }
  void FlushReportChannel() {
    if (report_channel) report_channel->Flush();
  }
  ReportChannel& Channel() { return *report_channel; }
};

}  // namespace quillmark
