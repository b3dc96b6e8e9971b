#include "app/main_loop.h"

#include <array>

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

namespace {

constexpr std::size_t kReportCount = ListedReports().size();
// The item after the reports.
constexpr std::size_t kAboutItem = kReportCount;

constexpr std::array<std::string_view, kReportCount + 1> kMenuWords = [] {
  std::array<std::string_view, kReportCount + 1> words;
  for (std::size_t i = 0; i < kReportCount; ++i) words[i] = ListedReports()[i].menu_word;
  words[kAboutItem] = "About Quillmark";
  return words;
}();
static_assert(HotLettersAreDistinct(kMenuWords),
              "two items of the pull-down menu (a report of the report list, or About) begin with the same letter");

}  // namespace

std::span<const std::string_view> ProgramMenuItems() { return kMenuWords; }

namespace {

// Clears the screen to light grey on black (a report being left has given its output up).
void ExitProgram(ProgramState& state) {
  state.screen.SetColour(colour::kGreyOnBlack);
  state.screen.Clear();
  state.platform.console.Show(state.screen);
}

// The report chosen from the menu, in a run of its own over the board as loaded. A fault
// of the run, or Alt+X where the run could not show the menu, gives its output up before
// the program goes on.
void RunChosenReport(ProgramState& state, const ReportDescription& report) {
  ReportRun run{.host = state.platform.host,
                .board = state.board,
                .board_data_paths = BoardDataPaths(),
                .missing_data = MissingFile::kCreateEmpty,
                .output_watch = state.output_watch,
                .output_file_name = report.output_file_name,
                .title = report.report_title};
  try {
    RunReport(state, run, report);
    EndReport(run);
  } catch (const RuntimeFault&) {
    RecoverToMenu(run);
    throw;
  } catch (const LeaveRequested&) {
    RecoverToMenu(run);
    throw;
  }
}

int RunMainLoop(ProgramState& state, const BoardChoice& board) {
  TextScreen& screen = state.screen;
  screen.Clear();
  // The desktop is painted and saved before the configuration is read, so a fault there
  // comes back to a menu that has a saved desktop to show.
  DrawDesktop(screen);
  state.board = LoadBoard(board, state.platform.host.current_directory);
  if (const auto& fault = state.board.configuration_fault) {
    state.pending_notice = Notice{fault->WhatFailed(), fault->Reason()};
  }
  for (;;) {
    screen.CopyPage(2, 0);
    if (state.pending_notice) {
      DrawNotice(screen, *state.pending_notice);
      state.pending_notice.reset();
    }
    const MenuOutcome outcome = MenuBarLoop(screen, state.platform.console, kMenuWords);
    if (outcome.kind == MenuOutcome::Kind::kExit) {
      ExitProgram(state);
      return kExitSuccess;
    }
    if (outcome.kind == MenuOutcome::Kind::kMenuClosed) continue;
    try {
      if (outcome.item == kAboutItem) {
        ShowAbout(state);
        continue;
      }
      RunChosenReport(state, *ListedReports()[outcome.item].report);
    } catch (const RuntimeFault& fault) {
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
