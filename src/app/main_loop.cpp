#include "app/main_loop.h"

#include <array>
#include <string>
#include <vector>

#include "host/dos_path.h"
#include "base/ascii_text.h"
#include "host/configuration_file.h"
#include "base/runtime_fault.h"
#include "reports/reports.h"
#include "screen/menu.h"
#include "screen/toolkit.h"
#include "app/about.h"

namespace quillmark {

namespace {

// Menu choices 1 to 7.
constexpr std::array<const ReportDescription*, 7> kReports = {
    &kSystemReport,   &kNodeReport,   &kUsersReport,      &kConferenceReport,
    &kFileAreaReport, &kEventsReport, &kDailyLimitsReport};

std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void ShowConfigurationNotice(TextScreen& screen) {
  DrawBox(screen, 12, 19, 70, 23, 0, 7);
  CenterText(screen, 20, 4, 7, "QUILMARK.CFG could not be read from the current directory.");
  CenterText(screen, 22, 0, 7, "Line 1: the BBS home directory.  Line 2: the printer port.");
}

void CloseFiles(ProgramState& state) {
  if (!state.report_channel) return;
  ReportChannel channel = std::move(*state.report_channel);
  state.report_channel.reset();
  channel.Close();
}

}  // namespace

void ReadConfiguration(ProgramState& state) {
  const auto path = ResolveDosPath("QUILMARK.CFG", state.platform.current_directory);
  const std::vector<std::string> lines = ReadConfigurationLines(path, 2);
  if (lines.empty()) throw RuntimeFault("QUILMARK.CFG is empty");
  state.home_path = lines[0];
  if (lines.size() < 2) throw RuntimeFault("QUILMARK.CFG has no printer line");
  state.home_path = UpperCasedAscii(TrimBlanks(lines[0]));
  state.printer_device = UpperCasedAscii(lines[1]) + ":";
}

void EndReport(ProgramState& state) {
  state.ReportTitle.clear();
  CloseFiles(state);
}

void RecoverToMenu(ProgramState& state) {
  try {
    CloseFiles(state);
  } catch (const RuntimeFault&) {
    // The output already failed once; what was written stays written.
  }
}

void ExitProgram(ProgramState& state) {
  RecoverToMenu(state);
  state.screen.SetColour(7, 0);
  state.screen.Clear();
  state.platform.console.Show(state.screen);
}

namespace {

int RunMainLoop(ProgramState& state) {
  TextScreen& screen = state.screen;
  screen.Clear();
  // The desktop is painted and saved before the configuration is read, so a fault there
  // comes back to a menu that has a saved desktop to show.
  DrawDesktop(screen);
  try {
    ReadConfiguration(state);
  } catch (const RuntimeFault&) {
    state.configuration_notice_pending = true;
  }
  for (;;) {
    screen.CopyPage(2, 0);
    if (state.configuration_notice_pending) {
      ShowConfigurationNotice(screen);
      state.configuration_notice_pending = false;
    }
    state.MenuChoice = MenuBarLoop(screen, state.platform.console);
    const int choice = state.MenuChoice;
    if (choice == 0) {
      ExitProgram(state);
      return 0;
    }
    if (choice == 9) {
      state.MenuChoice = 0;
      continue;
    }
    try {
      if (choice == 8) {
        ShowAbout(state);
        continue;
      }
      RunReport(state, *kReports.at(static_cast<std::size_t>(choice - 1)));
      EndReport(state);
    } catch (const RuntimeFault&) {
      RecoverToMenu(state);
    }
  }
}

}  // namespace

int RunQuillmark(ProgramState& state) {
  try {
    return RunMainLoop(state);
  } catch (const LeaveRequested&) {
    ExitProgram(state);
    return 0;
  }
}

}  // namespace quillmark
