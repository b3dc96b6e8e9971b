#pragma once
// The one program-wide state object, and the host services it is handed.
#include <filesystem>
#include <optional>
#include <string>

#include "host/clock.h"
#include "screen/console.h"
#include "screen/menu.h"
#include "host/printer.h"
#include "screen/text_screen.h"
#include "session/report_channel.h"

namespace quillmark {

// What the application core gets from the host; tests hand it scripted ones.
struct Platform {
  Console& console;
  Clock& clock;
  PrinterOpener& printer;
  std::filesystem::path current_directory;
};

struct ProgramState {
  explicit ProgramState(Platform host) : platform(std::move(host)) {}

  Platform platform;
  TextScreen screen;

  std::string home_path;
  std::string printer_device;
  quillmark::MenuChoice MenuChoice = MenuChoice::kExit;
  std::string ReportTitle;
  std::string OutputFileName;
  DosKey Destination;
  // File number 2. File number 1, the running report's data file, lives in the report's
  // own scope, so it is closed however the report ends.
  std::optional<ReportChannel> report_channel;
  // Told once on the first menu when QUILMARK.CFG could not be read.
  bool configuration_notice_pending = false;

  DosKey WaitForKey() { return platform.console.WaitForKey(screen); }
  ReportChannel& Channel() { return *report_channel; }
};

}  // namespace quillmark
