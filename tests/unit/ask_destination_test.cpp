// The Screen / Printer / File / Quit prompt, its printer and file boxes, and where each
// answer leads.
#include <gtest/gtest.h>

#include <optional>

#include "base/runtime_fault.h"
#include "reports/report_list.h"
#include "session/ask_destination.h"
#include "test_support.h"

namespace quillmark {
namespace {

using namespace testing;

const std::string kReportTitle = "Velbox Test Information";  // 23 characters: columns 29 to 51

struct Prompt {
  explicit Prompt(std::vector<DosKey> keys) : program(dir.Path(), std::move(keys)) {
    program.state.board.printer_device = "LPT1:";
  }
  std::optional<ReportDestination> Ask() { return AskDestination(program.state, run); }
  const TextScreen& Screen() const { return program.state.screen; }
  const std::vector<TextScreen>& Waits() const { return program.console.waits; }

  TempDir dir;
  ProgramUnderTest program;
  ReportRun run{.host = program.state.platform.host,
                .board = program.state.board,
                .board_data_paths = BoardDataPaths(),
                .missing_data = MissingFile::kCreateEmpty,
                .output_watch = program.state.output_watch,
                .output_file_name = "TEST.TXT",
                .title = kReportTitle};
};

void ExpectTitleOnStatusLine(const TextScreen& screen) {
  // 28 blanks, the 23 characters of the title and 29 blanks make up the full 80 columns, so
  // anything left over from an earlier status line fails here too.
  EXPECT_EQ(RowText(screen, 25), std::string(28, ' ') + kReportTitle + std::string(29, ' '));
  EXPECT_EQ(AttributeAt(screen, 25, 1), 0x70);
}

TEST(AskDestination, PromptBoxWithFourRedLetters) {
  Prompt prompt({OrdinaryKey('s')});
  EXPECT_EQ(prompt.Ask(), ReportDestination::kScreen);
  ASSERT_EQ(prompt.Waits().size(), 1u);
  const TextScreen& screen = prompt.Waits()[0];
  ExpectTitleOnStatusLine(screen);
  EXPECT_EQ(RowText(screen, 11, 18, 62), "\xDA" + std::string(43, '\xC4') + "\xBF");
  EXPECT_EQ(RowText(screen, 12, 18, 62), "\xB3 <S>creen, <P>rinter, <F>ile, or <Q>uit:   \xB3");
  EXPECT_EQ(RowText(screen, 13, 18, 62), "\xC0" + std::string(43, '\xC4') + "\xD9");
  for (int column = 19; column <= 61; ++column) {
    const bool red = column == 21 || column == 31 || column == 42 || column == 53;
    EXPECT_EQ(AttributeAt(screen, 12, column), red ? 0x74 : 0x70) << column;
  }
  // The shadow: two columns right of the frame and the row below, grey on black.
  EXPECT_EQ(AttributeAt(screen, 12, 63), 0x07);
  EXPECT_EQ(AttributeAt(screen, 14, 64), 0x07);
  EXPECT_EQ(AttributeAt(screen, 14, 20), 0x07);
  EXPECT_EQ(RowText(screen, 10, 1, 80), std::string(80, '\xB0'));  // the desktop around it
  // Screen comes back with the prompt still showing, in red on grey, nothing opened.
  EXPECT_TRUE(prompt.Screen().Page(0) == screen.Page(0));
  EXPECT_EQ(prompt.Screen().CurrentAttribute(), 0x74);
  EXPECT_FALSE(prompt.run.channel.has_value());
}

TEST(AskDestination, AnswersInEitherCase) {
  const Case<DosKey, std::optional<ReportDestination>> cases[] = {
      {OrdinaryKey('s'), ReportDestination::kScreen},  {OrdinaryKey('S'), ReportDestination::kScreen},
      {OrdinaryKey('p'), ReportDestination::kPrinter}, {OrdinaryKey('P'), ReportDestination::kPrinter},
      {OrdinaryKey('f'), ReportDestination::kFile},    {OrdinaryKey('F'), ReportDestination::kFile},
      {OrdinaryKey('q'), std::nullopt},  {OrdinaryKey('Q'), std::nullopt},  {keys::kEnter, std::nullopt},
      {OrdinaryKey('1'), std::nullopt},  {keys::kEscape, std::nullopt}, {OrdinaryKey(' '), std::nullopt},
      {keys::kUp, std::nullopt}, {keys::kF10, std::nullopt},
      {ExtendedKey(31), std::nullopt, "Alt+S is not S"},
  };
  ForEachCase(cases, [](const DosKey& key, const std::optional<ReportDestination>& destination) {
    Prompt prompt({key, OrdinaryKey('x')});
    WriteFile(prompt.dir / "dev-lp0", "");
    EXPECT_EQ(prompt.Ask(), destination);
    const bool opened = destination && *destination != ReportDestination::kScreen;
    EXPECT_EQ(prompt.run.channel.has_value(), opened);
    if (opened) prompt.run.Channel().Close();  // a report file takes its place now
    EXPECT_EQ(std::filesystem::exists(prompt.dir / "TEST.TXT"), destination == ReportDestination::kFile);
  });
}

TEST(AskDestination, PrinterBoxWaitsForTheKeyBeforeOpening) {
  Prompt prompt({OrdinaryKey('p'), keys::kEnter});
  WriteFile(prompt.dir / "dev-lp0", "earlier|");
  EXPECT_EQ(prompt.Ask(), ReportDestination::kPrinter);
  ASSERT_EQ(prompt.Waits().size(), 2u);
  const TextScreen& box = prompt.Waits()[1];
  ExpectTitleOnStatusLine(box);
  EXPECT_EQ(RowText(box, 8, 4, 74), "\xDA" + std::string(69, '\xC4') + "\xBF");
  EXPECT_EQ(RowText(box, 9, 4, 74),
            "\xB3 Please make sure that the printer is online and then press <ENTER>. \xB3");
  EXPECT_EQ(AttributeAt(box, 9, 6), 0x70);
  EXPECT_FALSE(ScreenShows(box, "uit:"));  // the prompt box is gone
  // Back on a fresh desktop with the banner, in black on grey; the channel reaches the port.
  EXPECT_TRUE(prompt.Screen().Page(0) == prompt.Screen().Page(2));
  EXPECT_EQ(prompt.Screen().CurrentAttribute(), 0x70);
  prompt.run.Channel().WriteText("page");
  prompt.run.Channel().Close();
  EXPECT_EQ(ReadFile(prompt.dir / "dev-lp0"), "earlier|page");
}

TEST(AskDestination, UnusablePrinterIsFoundOnlyAfterTheKey) {
  // With no key left the prompt stops at the printer box: the missing device has not
  // been tried yet, or it would have faulted before.
  Prompt waiting({OrdinaryKey('p')});
  EXPECT_THROW(waiting.Ask(), ScriptFinished);
  EXPECT_EQ(waiting.Waits().size(), 2u);

  Prompt prompt({OrdinaryKey('P'), keys::kEnter});
  EXPECT_THROW(prompt.Ask(), RuntimeFault);
  EXPECT_EQ(prompt.Waits().size(), 2u);
  EXPECT_FALSE(prompt.run.channel.has_value());
}

TEST(AskDestination, FileIsMadeBeforeTheNoticeAndTakesTheOldOnesPlaceAtTheEnd) {
  Prompt waiting({OrdinaryKey('f')});
  WriteFile(waiting.dir / "TEST.TXT", "an old report");
  EXPECT_THROW(waiting.Ask(), ScriptFinished);
  ASSERT_EQ(waiting.Waits().size(), 2u);
  EXPECT_EQ(ReadFile(waiting.dir / "TEST.TXT"), "an old report");
  const TextScreen& notice = waiting.Waits()[1];
  ExpectTitleOnStatusLine(notice);
  EXPECT_EQ(RowText(notice, 8, 5, 74), "\xDA" + std::string(68, '\xC4') + "\xBF");
  EXPECT_EQ(RowText(notice, 14, 5, 74), "\xC0" + std::string(68, '\xC4') + "\xD9");
  EXPECT_EQ(RowText(notice, 9, 17, 64), "File will be saved in the current directory as: ");
  EXPECT_EQ(RowText(notice, 11, 36, 45), " TEST.TXT ");
  EXPECT_EQ(AttributeAt(notice, 11, 37), 0x74);
  EXPECT_EQ(AttributeAt(notice, 11, 44), 0x74);
  EXPECT_EQ(AttributeAt(notice, 11, 45), 0x70);
  EXPECT_EQ(RowText(notice, 13, 28, 52), "Press any key to continue");
  EXPECT_FALSE(ScreenShows(notice, "uit:"));  // covered, shadow and all
  EXPECT_EQ(AttributeAt(notice, 14, 64), 0x70);

  Prompt prompt({OrdinaryKey('F'), OrdinaryKey('x')});
  EXPECT_EQ(prompt.Ask(), ReportDestination::kFile);
  EXPECT_TRUE(prompt.Screen().Page(0) == prompt.Screen().Page(2));
  EXPECT_EQ(prompt.Screen().CurrentAttribute(), 0x70);
  prompt.run.Channel().WriteText("report");
  prompt.run.Channel().Close();
  EXPECT_EQ(ReadFile(prompt.dir / "TEST.TXT"), "report");
}

TEST(AskDestination, FileThatCannotBeMadeFaultsWithoutTheNotice) {
  Prompt prompt({OrdinaryKey('f'), OrdinaryKey('x')});
  // A directory of the same name keeps the report file from being made.
  std::filesystem::create_directory(prompt.dir / "TEST.TXT");
  EXPECT_THROW(prompt.Ask(), RuntimeFault);
  // Only the prompt waited: the fault came before the notice, so the file is tried first, unlike
  // the printer, which is tried after its box.
  EXPECT_EQ(prompt.Waits().size(), 1u);
}

// Through the whole program: every answer but S, P and F ends the report with nothing
// opened or written, and the menu bar waits on the restored desktop.
TEST(AskDestination, DeclinedPromptBringsTheMenuBack) {
  const DosKey answers[] = {OrdinaryKey('q'), OrdinaryKey('Q'), keys::kEscape, keys::kEnter, OrdinaryKey('7'), keys::kDown};
  for (const DosKey& key : answers) {
    SCOPED_TRACE(::testing::PrintToString(key));
    TempDir dir;
    WriteConfiguration(dir.Path(), dir.Path().string());
    WriteFile(dir / "dev-lp0", "");
    ProgramUnderTest program(dir.Path(), {keys::kAltP, OrdinaryKey('n'), key, keys::kAltX});
    EXPECT_EQ(RunQuillmark(program.state), 0);
    const auto& waits = program.console.waits;
    ASSERT_EQ(waits.size(), 4u);
    EXPECT_EQ(RowText(waits[2], 25, 29, 51), "Velbox Node Information");
    ExpectMenuBack(waits[3]);
    EXPECT_FALSE(std::filesystem::exists(dir / "NODE.TXT"));
    EXPECT_EQ(ReadFile(dir / "dev-lp0"), "");
  }
}

}  // namespace
}  // namespace quillmark
