#include "app/main_loop.h"

#include "app/about.h"
#include "base/runtime_fault.h"
#include "reports/reports.h"
#include "screen/menu.h"
#include "screen/toolkit.h"
#include "session/board_configuration.h"
#include "session/report_end.h"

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

}  // namespace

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
