#include "session/ask_destination.h"

#include <string>

#include "host/dos_path.h"
#include "screen/toolkit.h"

namespace quillmark {

namespace {

void ShowTitleOnStatusLine(ProgramState& state) {
  CenterText(state.screen, 25, 0, 7, std::string(80, ' '));
  CenterText(state.screen, 25, 0, 7, state.ReportTitle);
}

void DrawPrompt(TextScreen& screen) {
  DrawBox(screen, 18, 11, 63, 13, 0, 7);
  struct Piece {
    std::string_view text;
    int foreground;
  };
  static const std::string kTail = std::string(">uit:   ") + glyph::kVertical;
  const Piece pieces[] = {{"<", 0}, {"S", 4}, {">creen, ", 0}, {"<", 0}, {"P", 4},
                          {">rinter, <", 0}, {"F", 4}, {">ile, or <", 0}, {"Q", 4}, {kTail, 0}};
  screen.Locate(12, 20);
  for (const Piece& piece : pieces) {
    screen.SetColour(piece.foreground, 7);
    screen.Write(piece.text);
  }
}

int LineWidthOf(const std::string& device) { return IsPrinterPort(device) ? 80 : 0; }

void PreparePrinter(ProgramState& state) {
  TextScreen& screen = state.screen;
  DrawDesktop(screen);
  ShowTitleOnStatusLine(state);
  DrawBox(screen, 4, 8, 75, 10, 0, 7);
  WriteAt(screen, 9, 6, 0, 7, "Please make sure that the printer is online and then press <ENTER>.");
  screen.EndLine();
  state.WaitForKey();
  // An unusable device shows only now, after the key.
  state.report_channel.emplace(state.platform.printer.Open(state.printer_device),
                               LineWidthOf(state.printer_device));
  DrawDesktop(screen);
}

void PrepareFile(ProgramState& state) {
  TextScreen& screen = state.screen;
  // Created (or emptied) before the notice, so a file that cannot be made shows no notice.
  state.report_channel.emplace(CreateReportFile(state.platform.current_directory / state.OutputFileName), 0);
  ShowTitleOnStatusLine(state);
  DrawBox(screen, 5, 8, 75, 14, 0, 7);
  CenterText(screen, 9, 0, 7, "File will be saved in the current directory as: ");
  CenterText(screen, 11, 4, 7, state.OutputFileName);
  CenterText(screen, 13, 0, 7, "Press any key to continue");
  state.WaitForKey();
  DrawDesktop(screen);
}

}  // namespace

std::optional<ReportDestination> AskDestination(ProgramState& state) {
  TextScreen& screen = state.screen;
  DrawDesktop(screen);
  ShowTitleOnStatusLine(state);
  DrawPrompt(screen);
  screen.SetColour(4, 7);
  state.Destination = DosKey();
  state.Destination = state.WaitForKey();
  const DosKey answer = state.Destination.UpperCased();
  if (answer == OrdinaryKey('S')) return ReportDestination::kScreen;
  if (answer == OrdinaryKey('P')) {
    PreparePrinter(state);
    return ReportDestination::kPrinter;
  }
  if (answer == OrdinaryKey('F')) {
    PrepareFile(state);
    return ReportDestination::kFile;
  }
  // Esc goes straight back to the menu, every other key through EndReport: both close
  // files 1 and 2 and show the saved desktop, so the report simply returns.
  return std::nullopt;
}

}  // namespace quillmark
