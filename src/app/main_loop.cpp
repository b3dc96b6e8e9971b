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

// The report of each report choice of the menu.
const ReportDescription* ReportFor(MenuChoice choice) {
  switch (choice) {
    case MenuChoice::kSystem: return &kSystemReport;
    case MenuChoice::kNode: return &kNodeReport;
    case MenuChoice::kUsers: return &kUsersReport;
    case MenuChoice::kConferences: return &kConferenceReport;
    case MenuChoice::kFileAreas: return &kFileAreaReport;
    case MenuChoice::kEvents: return &kEventsReport;
    case MenuChoice::kDailyLimits: return &kDailyLimitsReport;
    case MenuChoice::kExit:
    case MenuChoice::kAbout:
    case MenuChoice::kMenuClosed: break;
  }
  return nullptr;
}

std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void CloseFiles(ProgramState& state) {
  if (!state.report_channel) return;
  ReportChannel channel = std::move(*state.report_channel);
  state.report_channel.reset();
  channel.Close();
}

}  // namespace

void ReadConfiguration(ProgramState& state) {
  ReadConfiguration(state, ResolveDosPath("QUILMARK.CFG", state.platform.current_directory));
}

void ReadConfiguration(ProgramState& state, const std::filesystem::path& path) {
  const std::vector<std::string> lines = ReadConfigurationLines(path, 2);
  if (lines.empty()) {
    throw RuntimeFault("QUILMARK.CFG is empty", "line 1 names the BBS home directory, line 2 the printer port");
  }
  state.home_path = lines[0];
  if (lines.size() < 2) {
    throw RuntimeFault("QUILMARK.CFG has no printer line", "line 2 names the printer port, such as LPT1");
  }
  state.home_path = HomePathOfLine(lines[0]);
  state.printer_device = UpperCasedAscii(lines[1]) + ":";
}

std::string HomePathOfLine(const std::string& line) { return UpperCasedAscii(TrimBlanks(line)); }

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
  state.screen.SetColour(colour::kGreyOnBlack);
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
  } catch (const RuntimeFault& fault) {
    state.configuration_fault = fault;
    state.pending_notice = Notice{fault.WhatFailed(), fault.Reason()};
  }
  for (;;) {
    screen.CopyPage(2, 0);
    if (state.pending_notice) {
      DrawNotice(screen, *state.pending_notice);
      state.pending_notice.reset();
    }
    state.MenuChoice = MenuBarLoop(screen, state.platform.console);
    const MenuChoice choice = state.MenuChoice;
    if (choice == MenuChoice::kExit) {
      ExitProgram(state);
      return 0;
    }
    if (choice == MenuChoice::kMenuClosed) {
      state.MenuChoice = MenuChoice::kExit;
      continue;
    }
    try {
      if (choice == MenuChoice::kAbout) {
        ShowAbout(state);
        continue;
      }
      RunReport(state, *ReportFor(choice));
      EndReport(state);
    } catch (const RuntimeFault& fault) {
      RecoverToMenu(state);
      state.pending_notice = Notice{fault.WhatFailed(), fault.Reason()};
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
