// Start-up, the main loop, the configuration faults, the About box and the exit.
#include <gtest/gtest.h>

#include "screen/toolkit.h"
#include "app/main_loop.h"
#include "test_support.h"

namespace quillmark {
namespace {

using testing::AttributeAt;
using testing::ProgramUnderTest;
using testing::RowText;
using testing::ScriptFinished;
using testing::TempDir;
using testing::WriteFile;

const DosKey kAltP = keys::kAltP;
const DosKey kAltX = keys::kAltX;

TEST(Configuration, HomePathTrimmedAndUpperCasedPrinterGetsColon) {
  struct Case {
    std::string file;
    std::string home;
    std::string printer;
  };
  const Case cases[] = {
      {"  c:\\bbs  \r\nlpt1\r\n", "C:\\BBS", "LPT1:"},
      {"c:\\bbs\\\r\n lpt1\r\n", "C:\\BBS\\", " LPT1:"},
      {"/srv/bbs\nlpt2\n", "/SRV/BBS", "LPT2:"},  // lone line feeds, as host editors write
      {"/srv/bbs\r\nlpt3", "/SRV/BBS", "LPT3:"},  // no line end after line 2
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFile(dir / "QUILMARK.CFG", c.file);
    ProgramUnderTest program(dir.Path());
    ReadConfiguration(program.state);
    EXPECT_EQ(program.state.home_path, c.home);
    EXPECT_EQ(program.state.printer_device, c.printer);
  }
}

TEST(Configuration, FaultsKeepWhatWasReadAndStillReachTheMenu) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    std::string home;
  };
  const Case cases[] = {
      {"missing", std::nullopt, ""},
      {"empty", "", ""},
      {"one line", "  c:\\bbs \r\n", "  c:\\bbs "},  // as read: not trimmed, not upper-cased
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.file) WriteFile(dir / "QUILMARK.CFG", *c.file);
    ProgramUnderTest program(dir.Path(), {kAltP, keys::kEscape, kAltX});
    EXPECT_EQ(RunQuillmark(program.state), 0) << c.name;
    EXPECT_EQ(program.state.home_path, c.home) << c.name;
    EXPECT_EQ(program.state.printer_device, "") << c.name;
    const auto& waits = program.console.waits;
    ASSERT_EQ(waits.size(), 3u) << c.name;
    // The notice is on the first menu only, and costs no key.
    EXPECT_NE(RowText(waits[0], 20).find("QUILMARK.CFG could not be read"), std::string::npos) << c.name;
    EXPECT_EQ(RowText(waits[1], 3, 2, 22), " System              ") << c.name;
    EXPECT_EQ(waits[2].Page(0), waits[2].Page(2)) << c.name;
  }
}

TEST(MainLoop, MenuClosedWithEscShowsTheRestoredDesktop) {
  TempDir dir;
  WriteFile(dir / "QUILMARK.CFG", "C:\\BBS\r\nLPT1\r\n");
  ProgramUnderTest program(dir.Path(), {kAltP, keys::kEscape, kAltX});
  EXPECT_EQ(RunQuillmark(program.state), 0);
  const auto& waits = program.console.waits;
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(waits[0].Page(0), waits[0].Page(2));  // no notice with a good configuration
  EXPECT_EQ(waits[2].Page(0), waits[0].Page(0));
  EXPECT_EQ(program.state.MenuChoice, MenuChoice::kExit);
}

TEST(MainLoop, ExitClearsToGreyOnBlack) {
  TempDir dir;
  ProgramUnderTest program(dir.Path(), {kAltX});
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
  LeavingConsole console({kAltP, OrdinaryKey('s'), OrdinaryKey('f')});  // then the file notice waits
  testing::FixedClock clock;
  HostPrinter printer(testing::TestPrinterSettings(dir.Path()));
  ProgramState state(Platform{console, clock, printer, dir.Path()});
  EXPECT_EQ(RunQuillmark(state), 0);
  EXPECT_NE(RowText(console.waits.back(), 13).find("Press any key to continue"), std::string::npos);
  EXPECT_FALSE(state.report_channel.has_value());
  EXPECT_TRUE(std::filesystem::exists(dir / "SYSTEM.TXT"));
  ASSERT_FALSE(console.shows.empty());
  EXPECT_EQ(RowText(console.shows.back(), 12), std::string(80, ' '));
  EXPECT_EQ(AttributeAt(console.shows.back(), 12, 1), 0x07);
}

TEST(About, BoxRowsButtonAndAnyKeyBackToTheMenu) {
  TempDir dir;
  WriteFile(dir / "QUILMARK.CFG", "C:\\BBS\r\nLPT1\r\n");
  ProgramUnderTest program(dir.Path(), {kAltP, OrdinaryKey('a'), keys::kEscape, kAltX});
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
  for (int row : {11, 12}) EXPECT_NE(RowText(about, row, 13, 68), std::string(56, ' ')) << row;
  EXPECT_EQ(RowText(about, 25, 19, 62), std::string(kProgramBanner));
  // The Esc that closed the box did not reach the menu bar: the desktop is back.
  EXPECT_EQ(waits[3].Page(0), waits[3].Page(2));
}

}  // namespace
}  // namespace quillmark
