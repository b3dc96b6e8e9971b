#pragma once
// The one program-wide state object, and the host services it is handed.
#include <filesystem>
#include <optional>
#include <string>

#include "base/runtime_fault.h"
#include "host/clock.h"
#include "host/record_file.h"
#include "host/printer.h"
#include "screen/console.h"
#include "screen/notice_box.h"
#include "screen/text_screen.h"
#include "session/output_watch.h"
#include "session/report_channel.h"

namespace quillmark {

// What the application core gets from the host; tests hand it scripted ones.
struct Platform {
  Console& console;
  Clock& clock;
  PrinterOpener& printer;
  std::filesystem::path current_directory;
  // The directory the program started in, kept open so report files land there even when
  // it is moved meanwhile; -1 opens `current_directory` by its path instead.
  int directory_fd = -1;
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

  std::string home_path;
  std::string printer_device;
  // The configuration file read (QUILMARK.CFG here, or the one --config names): no output
  // may reach it.
  std::filesystem::path configuration_path;
  // These three keep the names the program's design documents give the state every report
  // reads and sets, capitals and all, so the code and the design say the same words; every
  // other member is named as members are.
  std::string ReportTitle;
  std::string OutputFileName;
  // File number 2. File number 1, the running report's data file, lives in the report's
  // own scope, so it is closed however the report ends.
  std::optional<ReportChannel> report_channel;
  // Why QUILMARK.CFG could not be read, when it could not.
  std::optional<RuntimeFault> configuration_fault;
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

  // Every report starts here: without a home path the data paths would name files in the
  // host's root directory, so no report may open or create anything. Throws the
  // configuration's own fault, or one that says line 1 is empty.
  void RequireBoardHome() const {
    if (!home_path.empty()) return;
    if (configuration_fault) throw *configuration_fault;
    throw RuntimeFault(std::string(kNoBoardHome), "its line 1 is empty");
  }
};

}  // namespace quillmark
