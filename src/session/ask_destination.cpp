#include "session/ask_destination.h"

#include <string>

#include "screen/toolkit.h"
#include "session/report_outputs.h"

namespace quillmark {

namespace {

void DrawPrompt(TextScreen& screen) {
  DrawBox(screen, {{Row(11), Column(18)}, {Row(13), Column(63)}}, colour::kBlackOnGrey);
  struct Piece {
    std::string_view text;
    DosColour colour;
  };
  static const std::string kTail = std::string(">uit:   ") + glyph::kVertical;
  constexpr DosColour kText = colour::kBlackOnGrey;
  constexpr DosColour kKey = colour::kRedOnGrey;
  const Piece pieces[] = {{"<", kText}, {"S", kKey}, {">creen, ", kText}, {"<", kText},   {"P", kKey},
                          {">rinter, <", kText}, {"F", kKey}, {">ile, or <", kText}, {"Q", kKey}, {kTail, kText}};
  screen.Locate({Row(12), Column(20)});
  for (const Piece& piece : pieces) {
    screen.SetColour(piece.colour);
    screen.Write(piece.text);
  }
}

void PreparePrinter(ProgramState& state, ReportRun& run) {
  TextScreen& screen = state.screen;
  DrawDesktop(screen);
  ShowStatusLineTitle(screen, run.title);
  DrawBox(screen, {{Row(8), Column(4)}, {Row(10), Column(75)}}, colour::kBlackOnGrey);
  WriteAt(screen, {Row(9), Column(6)}, colour::kBlackOnGrey,
          "Please make sure that the printer is online and then press <ENTER>.");
  screen.EndLine();
  state.WaitForKey();
  // The desktop reaches the terminal before the device is opened or the spooler started,
  // which may take a while; an unusable device shows only now, after the key.
  DrawDesktop(screen);
  state.platform.console.Show(screen);
  OpenPrinterChannel(run);
}

void PrepareFile(ProgramState& state, ReportRun& run) {
  TextScreen& screen = state.screen;
  // Created (or emptied) before the notice, so a file that cannot be made shows no notice.
  state.platform.console.Show(screen);
  OpenReportFileChannel(run);
  ShowStatusLineTitle(screen, run.title);
  DrawBox(screen, {{Row(8), Column(5)}, {Row(14), Column(75)}}, colour::kBlackOnGrey);
  CenterText(screen, Row(9), colour::kBlackOnGrey, "File will be saved in the current directory as: ");
  CenterText(screen, Row(11), colour::kRedOnGrey, run.output_file_name);
  CenterText(screen, Row(13), colour::kBlackOnGrey, "Press any key to continue");
  state.WaitForKey();
  DrawDesktop(screen);
}

}  // namespace

std::optional<ReportDestination> AskDestination(ProgramState& state, ReportRun& run) {
  TextScreen& screen = state.screen;
  DrawDesktop(screen);
  ShowStatusLineTitle(screen, run.title);
  DrawPrompt(screen);
  screen.SetColour(colour::kRedOnGrey);
  const DosKey answer = state.WaitForKey().UpperCased();
  if (answer == OrdinaryKey('S')) return ReportDestination::kScreen;
  if (answer == OrdinaryKey('P')) {
    PreparePrinter(state, run);
    return ReportDestination::kPrinter;
  }
  if (answer == OrdinaryKey('F')) {
    PrepareFile(state, run);
    return ReportDestination::kFile;
  }
  // Esc goes straight back to the menu, every other key through EndReport: both close
  // files 1 and 2 and show the saved desktop, so the report simply returns.
  return std::nullopt;
}

}  // namespace quillmark
