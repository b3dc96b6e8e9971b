// Start-up, the main loop, the configuration faults, the About box and the exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

#include "screen/notice_box.h"
#include "screen/toolkit.h"
#include "app/main_loop.h"
#include "session/board_configuration.h"
#include "test_support.h"

namespace quillmark {
namespace {

using testing::AttributeAt;
using testing::ProgramUnderTest;
using testing::ReadFile;
using testing::RowText;
using testing::ScriptFinished;
using testing::TempDir;
using testing::WriteFile;


TEST(Configuration, HomePathTrimmedAsWrittenPrinterUpperCasedWithColon) {
  // QUILMARK.CFG; the home path (matched in upper case, kept as written for the faults
  // to show) and the printer device read from it.
  const testing::Case<std::string, std::tuple<std::string, std::string>> cases[] = {
      {"  c:\\bbs  \r\nlpt1\r\n", {"c:\\bbs", "LPT1:"}},
      {"c:\\bbs\\\r\n lpt1\r\n", {"c:\\bbs\\", " LPT1:"}},
      {"/srv/bbs\nlpt2\n", {"/srv/bbs", "LPT2:"}, "lone line feeds, as host editors write"},
      {"/srv/bbs\r\nlpt3", {"/srv/bbs", "LPT3:"}, "no line end after line 2"},
      {"/srv/bbs\rlpt1\r", {"/srv/bbs", "LPT1:"}, "a lone CR ends a line"},
      {"/srv/bbs\r\r\nlpt1\r\n", {"/srv/bbs", ":"}, "and a CR LF after it is the empty line 2"},
      // A lone CR as the last byte of the reader's first buffer, its line 2 in the next.
      {std::string(4095, 'x') + "\rlpt1\r\n", {std::string(4095, 'x'), "LPT1:"}},
      {std::string(4094, 'x') + "\r\nlpt1\r\n", {std::string(4094, 'x'), "LPT1:"}},
      // What Windows editors and DOS habits add.
      {"\xEF\xBB\xBF/srv/bbs\r\nlpt1\r\n", {"/srv/bbs", "LPT1:"}, "a byte-order mark"},
      {"\xEF\xBB\xBF" + std::string(4096, 'x') + "\r\nlpt1\r\n", {std::string(4096, 'x'), "LPT1:"}},
      {"/srv/bbs\r\n\xEF\xBB\xBFlpt1\r\n", {"/srv/bbs", "\xEF\xBB\xBFLPT1:"}, "on line 1 only"},
      {"/srv/bbs\r\nlpt1:\r\n", {"/srv/bbs", "LPT1:"}},
      {"/srv/bbs\r\nLPT2:\r\n", {"/srv/bbs", "LPT2:"}},
      {"/srv/bbs\r\nlpt3:\r\n", {"/srv/bbs", "LPT3:"}},
      {"/srv/bbs\r\nprn:\r\n", {"/srv/bbs", "PRN:"}},
      {"/srv/bbs\r\nlpt1: \r\n", {"/srv/bbs", "LPT1: :"}, "blanks still stay part of the name"},
      {"/srv/bbs\r\nspool:\r\n", {"/srv/bbs", "SPOOL::"}, "only the ports lose their colon"},
      {"/srv/bbs\t\r\nlpt1\r\n", {"/srv/bbs\t", "LPT1:"}, "only blanks are trimmed"},
  };
  testing::ForEachCase(cases, [](const std::string& file, const std::string& home, const std::string& printer) {
    TempDir dir;
    WriteFile(dir / "QUILMARK.CFG", file);
    ProgramUnderTest program(dir.Path());
    ReadConfigurationIn(program.state.board, program.state.platform.host.current_directory);
    EXPECT_EQ(program.state.board.home_path, home);
    EXPECT_EQ(program.state.board.printer_device, printer);
  });
}

TEST(Configuration, FaultsKeepWhatWasReadAndStillReachTheMenuWithTheirNotice) {
  // QUILMARK.CFG (none: missing); the home path kept, the notice's headline and the start
  // of its reason.
  const testing::Case<std::optional<std::string>, std::tuple<std::string, std::string, std::string>> cases[] = {
      {std::nullopt, {"", "QUILMARK.CFG could not be read", "/"}, "missing"},
      {"", {"", "QUILMARK.CFG is empty", "line 1 names the BBS home directory, line 2 the printer port"}, "empty"},
      // As read: not trimmed, not upper-cased.
      {"  c:\\bbs \r\n", {"  c:\\bbs ", "QUILMARK.CFG has no printer line", "line 2 names the printer port, such as LPT1"},
       "one line"},
      // A NUL would cut the path short at the host and name another file.
      {std::string("c:\\bbs\0x\r\nlpt1\r\n", 16), {"", "QUILMARK.CFG could not be used", "line 1 holds a NUL byte"},
       "NUL in line 1"},
      {std::string("c:\\bbs\r\nlpt1\0\r\n", 15), {"", "QUILMARK.CFG could not be used", "line 2 holds a NUL byte"},
       "NUL in line 2"},
      {std::string(5000, 'x') + "\r\nlpt1\r\n",
       {"", "QUILMARK.CFG could not be used", "line 1 is longer than 4,096 characters"}, "long line"},
      {"\xEF\xBB\xBF" + std::string(4097, 'x') + "\r\nlpt1\r\n",
       {"", "QUILMARK.CFG could not be used", "line 1 is longer than 4,096 characters"},
       "long line after a byte-order mark"},
  };
  testing::ForEachCase(cases, [](const std::optional<std::string>& file, const std::string& home,
                                 const std::string& headline, const std::string& reason) {
    TempDir dir;
    if (file) WriteFile(dir / "QUILMARK.CFG", *file);
    ProgramUnderTest program(dir.Path(), {keys::kAltP, keys::kEscape, keys::kAltX});
    EXPECT_EQ(RunQuillmark(program.state), 0);
    EXPECT_EQ(program.state.board.home_path, home);
    EXPECT_EQ(program.state.board.printer_device, "");
    const auto& waits = program.console.waits;
    ASSERT_EQ(waits.size(), 3u);
    // The notice is on the first menu only, inside rows 19 to 24, and costs no key.
    EXPECT_TRUE(testing::ShowsFaultNotice(waits[0], headline, reason));
    EXPECT_EQ(RowText(waits[1], 3, 2, 22), " System              ");
    EXPECT_EQ(waits[2].Page(0), waits[2].Page(2));
  });
}

// The board the command line names: --config reads another file, --home stands in for
// its line 1, and a configuration that cannot be read is still told on the first menu.
TEST(Configuration, TheFullScreenProgramTakesTheBoardOfItsCommandLine) {
  // The command line's board; the home path and printer device, and the headline on the
  // first menu (empty: none).
  const testing::Case<BoardChoice, std::tuple<std::string, std::string, std::string>> cases[] = {
      {{}, {"c:\\bbs", "LPT1:", ""}, "its own QUILMARK.CFG"},
      {{"other/BOARD.CFG", std::nullopt}, {"/srv/other", "LPT2:", ""}, "another file"},
      {{std::nullopt, " /srv/velbox "}, {"/srv/velbox", "LPT1:", ""}, "another home"},
      {{"missing.cfg", "/srv/velbox"}, {"/srv/velbox", "", "QUILMARK.CFG could not be read"},
       "a file that is missing, and a home"},
  };
  testing::ForEachNamedCase(cases, [](const BoardChoice& board, const std::string& home, const std::string& printer,
                                      const std::string& notice) {
    TempDir dir;
    WriteFile(dir / "QUILMARK.CFG", "c:\\bbs\r\nlpt1\r\n");
    WriteFile(dir / "other" / "BOARD.CFG", "/srv/other\r\nlpt2\r\n");
    ProgramUnderTest program(dir.Path(), {keys::kAltX});
    EXPECT_EQ(RunQuillmark(program.state, board), 0);
    EXPECT_EQ(program.state.board.home_path, home);
    EXPECT_EQ(program.state.board.printer_device, printer);
    ASSERT_EQ(program.console.waits.size(), 1u);
    if (notice.empty()) {
      EXPECT_EQ(program.console.waits[0].Page(0), program.console.waits[0].Page(2));
    } else {
      EXPECT_TRUE(testing::ShowsFaultNotice(program.console.waits[0], notice, ""));
    }
  });
}

TEST(Configuration, NoticeBoxKeepsItsFrameAndCutsLongTexts) {
  TempDir dir;
  WriteFile(dir / "QUILMARK.CFG", "");
  ProgramUnderTest program(dir.Path(), {keys::kAltX});
  EXPECT_EQ(RunQuillmark(program.state), 0);
  const TextScreen& menu = program.console.waits.at(0);
  EXPECT_EQ(RowText(menu, 19, 6, 75), "\xDA" + std::string(68, '\xC4') + "\xBF");
  EXPECT_EQ(RowText(menu, 23, 6, 75), "\xC0" + std::string(68, '\xC4') + "\xD9");
  for (int row = 20; row <= 22; ++row) {
    EXPECT_EQ(static_cast<unsigned char>(menu.At(row, 6).character), 0xB3) << row;
    EXPECT_EQ(static_cast<unsigned char>(menu.At(row, 75).character), 0xB3) << row;
    EXPECT_EQ(RowText(menu, row, 7, 7), " ") << row;
    EXPECT_EQ(RowText(menu, row, 74, 74), " ") << row;
  }
  EXPECT_EQ(AttributeAt(menu, 20, 30), 0x74);  // the headline in red
  EXPECT_EQ(AttributeAt(menu, 22, 30), 0x70);

  TextScreen screen;
  DrawDesktop(screen);
  DrawNotice(screen, {std::string(100, 'h'), std::string(100, 'r')});
  EXPECT_EQ(RowText(screen, 20, 7, 74), " " + std::string(66, 'h') + " ");
  EXPECT_EQ(RowText(screen, 22, 7, 74), " " + std::string(66, 'r') + " ");
}

// Without a home path the data paths would name files in the host's root directory: every
// report ends at once with the configuration's notice, before it asks anything.
TEST(Configuration, WithoutAHomePathNoReportOpensOrCreatesAnything) {
  for (const char report : {'s', 'n', 'u', 'm', 'f', 'e', 'd'}) {
    TempDir dir;
    ProgramUnderTest program(dir.Path(), {keys::kAltP, OrdinaryKey(report), OrdinaryKey('f'), keys::kAltX});
    EXPECT_EQ(RunQuillmark(program.state), 0) << report;
    const auto& waits = program.console.waits;
    ASSERT_EQ(waits.size(), 4u) << report;
    EXPECT_TRUE(testing::ShowsFaultNotice(waits[2], "QUILMARK.CFG could not be read")) << report;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << report;
  }
  // A configuration whose line 1 is blank has no home path either.
  TempDir dir;
  WriteFile(dir / "QUILMARK.CFG", "   \r\nLPT1\r\n");
  ProgramUnderTest program(dir.Path(), {keys::kAltP, OrdinaryKey('s'), keys::kAltX});
  EXPECT_EQ(RunQuillmark(program.state), 0);
  ASSERT_EQ(program.console.waits.size(), 3u);
  EXPECT_TRUE(testing::ShowsFaultNotice(program.console.waits[2], "QUILMARK.CFG names no BBS home directory",
                                        "its line 1 is empty"));
}

TEST(MainLoop, MenuClosedWithEscShowsTheRestoredDesktop) {
  TempDir dir;
  WriteFile(dir / "QUILMARK.CFG", "C:\\BBS\r\nLPT1\r\n");
  ProgramUnderTest program(dir.Path(), {keys::kAltP, keys::kEscape, keys::kAltX});
  EXPECT_EQ(RunQuillmark(program.state), 0);
  const auto& waits = program.console.waits;
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(waits[0].Page(0), waits[0].Page(2));  // no notice with a good configuration
  EXPECT_EQ(waits[2].Page(0), waits[0].Page(0));
}

TEST(MainLoop, ExitClearsToGreyOnBlack) {
  TempDir dir;
  ProgramUnderTest program(dir.Path(), {keys::kAltX});
  EXPECT_EQ(RunQuillmark(program.state), 0);
  ASSERT_FALSE(program.console.shows.empty());
  const TextScreen& last = program.console.shows.back();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowText(last, row), std::string(80, ' ')) << row;
    EXPECT_EQ(AttributeAt(last, row, 1), 0x07) << row;
  }
}

// A console whose user asks to leave once the script is done, as Alt+X at the notice of a
// terminal that is too small does.
class LeavingConsole : public testing::ScriptedConsole {
 public:
  using ScriptedConsole::ScriptedConsole;
  DosKey WaitForKey(const TextScreen& screen) override {
    try {
      return ScriptedConsole::WaitForKey(screen);
    } catch (const ScriptFinished&) {
      throw LeaveRequested();
    }
  }
};

TEST(MainLoop, LeavingInTheMiddleOfAReportClosesItsFileAndExitsLikeAltX) {
  TempDir dir;
  WriteFile(dir / "QUILMARK.CFG", dir.Path().string() + "\r\nLPT1\r\n");
  LeavingConsole console({keys::kAltP, OrdinaryKey('s'), OrdinaryKey('f')});  // then the file notice waits
  testing::FixedClock clock;
  HostPrinter printer(testing::TestPrinterSettings(dir.Path()));
  ProgramState state(Platform{console, clock, printer, dir.Path()});
  EXPECT_EQ(RunQuillmark(state), 0);
  EXPECT_NE(RowText(console.waits.back(), 13).find("Press any key to continue"), std::string::npos);
  // Nothing was written yet: no report file, and its new version is not left behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find("SYSTEM.TXT"), std::string::npos) << entry.path();
  }
  ASSERT_FALSE(console.shows.empty());
  EXPECT_EQ(RowText(console.shows.back(), 12), std::string(80, ' '));
  EXPECT_EQ(AttributeAt(console.shows.back(), 12, 1), 0x07);
}

TEST(About, BoxRowsButtonAndAnyKeyBackToTheMenu) {
  TempDir dir;
  WriteFile(dir / "QUILMARK.CFG", "C:\\BBS\r\nLPT1\r\n");
  ProgramUnderTest program(dir.Path(), {keys::kAltP, OrdinaryKey('a'), keys::kEscape, keys::kAltX});
  EXPECT_EQ(RunQuillmark(program.state), 0);
  const auto& waits = program.console.waits;
  ASSERT_EQ(waits.size(), 4u);
  const TextScreen& about = waits[2];
  EXPECT_EQ(RowText(about, 9, 19, 62), std::string(kProgramBanner));
  EXPECT_EQ(RowText(about, 10, 18, 62), "Moorcall Software Velbox Report/Print Utility");
  EXPECT_EQ(static_cast<unsigned char>(about.At(8, 12).character), 218);
  EXPECT_EQ(static_cast<unsigned char>(about.At(17, 69).character), 217);
  const std::string button_top = RowText(about, 14, 38, 43);
  const std::string button_mid = RowText(about, 15, 38, 43);
  const std::string button_bottom = RowText(about, 16, 38, 43);
  EXPECT_EQ(button_top, "\xC9\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(button_mid, "\xBA Ok \xBA");
  EXPECT_EQ(button_bottom, "\xC8\xCD\xCD\xCD\xCD\xBC");
  EXPECT_EQ(AttributeAt(about, 15, 40), 0x74);
  EXPECT_EQ(AttributeAt(about, 15, 41), 0x70);
  // The rights notice agrees with the LICENSE file: its copyright line, and the licence.
  const std::string license = ReadFile(std::filesystem::path(QUILLMARK_SOURCE_DIR) / "LICENSE");
  ASSERT_EQ(license.rfind("MIT License\n", 0), 0u);
  const std::string copyright = "Copyright (c) 2026 Moorcall's Software";
  EXPECT_NE(license.find("\n" + copyright + "\n"), std::string::npos);
  EXPECT_EQ(RowText(about, 11, 13, 68), std::string(9, ' ') + copyright + std::string(9, ' '));
  EXPECT_EQ(RowText(about, 12, 13, 68), std::string(10, ' ') + "Free software under the MIT License" + std::string(11, ' '));
  EXPECT_EQ(RowText(about, 25, 19, 62), std::string(kProgramBanner));
  // The Esc that closed the box did not reach the menu bar: the desktop is back.
  EXPECT_EQ(waits[3].Page(0), waits[3].Page(2));
}

}  // namespace
}  // namespace quillmark
