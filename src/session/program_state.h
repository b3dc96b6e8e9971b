#pragma once
// What the full-screen program holds from one report to the next, and the host services
// it is handed. Each report runs in a ReportRun of its own (session/report_run.h).
#include <optional>

#include "screen/console.h"
#include "screen/notice_box.h"
#include "screen/text_screen.h"
#include "session/board_configuration.h"
#include "session/host_services.h"
#include "session/output_watch.h"

namespace quillmark {

// What the full-screen program gets from the host: the terminal's console and the host
// services every report run uses; tests hand it scripted ones.
struct Platform {
  Console& console;
  HostServices host;
};

struct ProgramState {
  explicit ProgramState(Platform host) : platform(std::move(host)) {}

  Platform platform;
  TextScreen screen;
  // Shows the screen before report output and keeps the keyboard alive while it waits.
  OutputWatch output_watch{platform.console, screen};
  BoardSettings board;
  // Drawn over the saved desktop when the menu comes back next, then forgotten: why the
  // configuration or the last report failed.
  std::optional<Notice> pending_notice;

  DosKey WaitForKey() { return platform.console.WaitForKey(screen); }
  void ShowScreen() { platform.console.Show(screen); }
};

}  // namespace quillmark
