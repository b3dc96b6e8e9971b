/*
 * Runs the program from a painted desktop to a cleared screen. Each pass of the loop shows the
 * menu, with a notice when one is pending, and acts on the choice. Faults do not end the loop:
 * they become the notice of the next pass. A request to leave passes through the loop and ends the
 * program as the Exit choice does.
 */
#include "app/main_loop.h"

#include <vector>

#include "app/about.h"
#include "base/exit_status.h"
#include "base/runtime_fault.h"
#include "reports/report_frame.h"
#include "reports/report_list.h"
#include "screen/menu.h"
#include "screen/toolkit.h"
#include "session/board_configuration.h"
#include "session/report_end.h"

namespace quillmark {

std::vector<MenuItem> ProgramMenuItems() {
  std::vector<MenuItem> items;
  for (const ListedReport& listed : ListedReports()) items.push_back({listed.menu_word, listed.choice});
  items.push_back({"About Quillmark", MenuChoice::kAbout});
  return items;
}

void ExitProgram(ProgramState& state) {
  // Recovery comes first, so that the clearing below is the last thing drawn; Show then brings it
  // to the console.
  RecoverToMenu(state);
  state.screen.SetColour(colour::kGreyOnBlack);
  state.screen.Clear();
  state.platform.console.Show(state.screen);
}

namespace {

int RunMainLoop(ProgramState& state, const BoardChoice& board) {
  TextScreen& screen = state.screen;
  const std::vector<MenuItem> menu_items = ProgramMenuItems();
  screen.Clear();
  // The desktop is painted and saved before the configuration is read, so a fault there
  // comes back to a menu that has a saved desktop to show.
  DrawDesktop(screen);
  LoadBoard(state, board);
  // A configuration fault is kept in the state, so the first menu appears with its notice.
  if (const auto& fault = state.configuration_fault) state.pending_notice = Notice{fault->WhatFailed(), fault->Reason()};
  for (;;) {
    screen.CopyPage(2, 0);
    if (state.pending_notice) {
      DrawNotice(screen, *state.pending_notice);
      state.pending_notice.reset();
    }
    state.MenuChoice = MenuBarLoop(screen, state.platform.console, menu_items);
    const MenuChoice choice = state.MenuChoice;
    if (choice == MenuChoice::kExit) {
      ExitProgram(state);
      return kExitSuccess;
    }
    if (choice == MenuChoice::kMenuClosed) {
      state.MenuChoice = MenuChoice::kExit;
      continue;
    }
    try {
      if (choice == MenuChoice::kAbout) {
        ShowAbout(state);
        // Goes straight back to the menu: EndReport is for reports only.
        continue;
      }
      RunReport(state, *ReportOfChoice(choice));
      EndReport(state);
    } catch (const RuntimeFault& fault) {
      // The fault may have skipped EndReport, so recovery takes its place here.
      RecoverToMenu(state);
      state.pending_notice = Notice{fault.WhatFailed(), fault.Reason()};
    }
  }
}

}  // namespace

int RunQuillmark(ProgramState& state, const BoardChoice& board) {
  try {
    return RunMainLoop(state, board);
  } catch (const LeaveRequested&) {
    ExitProgram(state);
    return kExitSuccess;
  }
}

}  // namespace quillmark
