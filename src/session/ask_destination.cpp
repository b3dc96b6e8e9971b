#include "session/ask_destination.h"

#include <memory>
#include <string>
#include <vector>

#include "host/board_files.h"
#include "host/dos_path.h"
#include "screen/toolkit.h"

namespace quillmark {

namespace {

void ShowTitleOnStatusLine(ProgramState& state) {
  CenterText(state.screen, Row(25), colour::kBlackOnGrey, std::string(80, ' '));
  CenterText(state.screen, Row(25), colour::kBlackOnGrey, state.ReportTitle);
}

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

// Printer ports print 80 characters a line; other devices take lines of any length.
int LineWidthOf(const std::string& device) { return IsPrinterPort(device) ? 80 : 0; }

void PreparePrinter(ProgramState& state) {
  TextScreen& screen = state.screen;
  DrawDesktop(screen);
  ShowTitleOnStatusLine(state);
  DrawBox(screen, {{Row(8), Column(4)}, {Row(10), Column(75)}}, colour::kBlackOnGrey);
  WriteAt(screen, {Row(9), Column(6)}, colour::kBlackOnGrey,
          "Please make sure that the printer is online and then press <ENTER>.");
  screen.EndLine();
  state.WaitForKey();
  // The desktop reaches the terminal before the device is opened or the spooler started,
  // which may take a while; an unusable device shows only now, after the key.
  DrawDesktop(screen);
  state.platform.console.Show(screen);
  OpenPrinterChannel(state);
}

void PrepareFile(ProgramState& state) {
  TextScreen& screen = state.screen;
  // Created (or emptied) before the notice, so a file that cannot be made shows no notice.
  state.platform.console.Show(screen);
  OpenReportFileChannel(state);
  ShowTitleOnStatusLine(state);
  DrawBox(screen, {{Row(8), Column(5)}, {Row(14), Column(75)}}, colour::kBlackOnGrey);
  CenterText(screen, Row(9), colour::kBlackOnGrey, "File will be saved in the current directory as: ");
  CenterText(screen, Row(11), colour::kRedOnGrey, state.OutputFileName);
  CenterText(screen, Row(13), colour::kBlackOnGrey, "Press any key to continue");
  state.WaitForKey();
  DrawDesktop(screen);
}

}  // namespace

void OpenPrinterChannel(ProgramState& state) {
  const std::vector<GuardedFile> board_files = BoardFiles(state.home_path, state.platform.current_directory);
  std::unique_ptr<OutputSink> sink = state.platform.printer.Open(state.printer_device, board_files);
  state.output_watch.Begin(PrinterName(state.printer_device), true);
  sink->SetWatcher(&state.output_watch);
  state.report_channel.emplace(std::move(sink), LineWidthOf(state.printer_device));
}

std::unique_ptr<OutputSink> CreateReportOutput(ProgramState& state, const std::optional<std::filesystem::path>& host_path) {
  const std::vector<GuardedFile> board_files = BoardFiles(state.home_path, state.platform.current_directory);
  if (host_path) return CreateReportFile(state.platform.current_directory / *host_path, board_files, host_path->string());
  if (state.platform.directory_fd >= 0) {
    return CreateReportFile(state.platform.directory_fd, state.OutputFileName, board_files);
  }
  return CreateReportFile(state.platform.current_directory / state.OutputFileName, board_files);
}

void OpenReportFileChannel(ProgramState& state, const std::optional<std::filesystem::path>& host_path) {
  std::unique_ptr<OutputSink> sink = CreateReportOutput(state, host_path);
  state.output_watch.Begin(host_path ? host_path->string() : state.OutputFileName, false);
  sink->SetWatcher(&state.output_watch);
  state.report_channel.emplace(std::move(sink), 0);
}

std::optional<ReportDestination> AskDestination(ProgramState& state) {
  TextScreen& screen = state.screen;
  DrawDesktop(screen);
  ShowTitleOnStatusLine(state);
  DrawPrompt(screen);
  screen.SetColour(colour::kRedOnGrey);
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
