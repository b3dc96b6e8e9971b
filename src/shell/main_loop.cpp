#include "shell/main_loop.h"

#include <array>
#include <string>

#include "platform/dos_path.h"
#include "platform/record_file.h"
#include "platform/runtime_fault.h"
#include "platform/unique_fd.h"
#include "reports/reports.h"
#include "screen/menu.h"
#include "screen/toolkit.h"
#include "shell/about.h"

#include <unistd.h>

namespace quillmark {

std::string UpperCasedAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

namespace {

using ReportRoutine = void (*)(ProgramState&);
// Menu choices 1 to 7.
constexpr std::array<ReportRoutine, 7> kReports = {
    RunSystemReport, RunNodeReport,   RunUsersReport,      RunConferenceReport,
    RunFileAreaReport, RunEventsReport, RunDailyLimitsReport};

std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// A line is the text up to its carriage return (and the line feed after it); a lone line
// feed ends a line too, as files edited on the host have them. False at the end of the file.
bool ReadLine(int fd, std::string& line) {
  line.clear();
  char c;
  bool any = false;
  for (;;) {
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0) throw RuntimeFault("cannot read QUILMARK.CFG");
    if (got == 0) return any;
    any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      const ssize_t next = ::read(fd, &c, 1);
      if (next > 0 && c != '\n') ::lseek(fd, -1, SEEK_CUR);
      return true;
    }
    line.push_back(c);
    if (line.size() > 4096) throw RuntimeFault("QUILMARK.CFG line too long");
  }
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
  UniqueFd file = OpenDataFileForReading(path, false);
  std::string line;
  if (!ReadLine(file.Get(), line)) throw RuntimeFault("QUILMARK.CFG is empty");
  state.home_path = line;
  std::string second;
  if (!ReadLine(file.Get(), second)) throw RuntimeFault("QUILMARK.CFG has no printer line");
  state.home_path = UpperCasedAscii(TrimBlanks(line));
  state.printer_device = UpperCasedAscii(second) + ":";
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

int RunQuillmark(ProgramState& state) {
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
      kReports.at(static_cast<std::size_t>(choice - 1))(state);
      EndReport(state);
    } catch (const RuntimeFault&) {
      RecoverToMenu(state);
    }
  }
}

}  // namespace quillmark
