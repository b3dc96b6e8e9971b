// The command line of the real binary: --help, --version and a usage error, with no
// terminal at all and on a terminal whose modes must come out as they went in.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace quillmark::e2e {
namespace {

::testing::AssertionResult Contains(const std::string& text, const std::string& part) {
  if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << part << "\" is not in:\n" << text;
}

// What a terminal shows of text written with plain line feeds (the terminal's ONLCR).
std::string AsTerminalShowsIt(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '\n') shown += '\r';
    shown += c;
  }
  return shown;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Both help flags, run where no terminal exists: a program that opened one would fail.
class HelpFlag : public ::testing::TestWithParam<const char*> {};

TEST_P(HelpFlag, PrintsTheUsageOnStandardOutputAndExitsZero) {
  const ProgramRun run = RunWithoutTerminal({QUILLMARK_BINARY, GetParam()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Contains(run.out, "Usage: quillmark"));
  EXPECT_TRUE(Contains(run.out, "Quillmark shows, prints or saves"));  // what it does
  EXPECT_TRUE(Contains(run.out, "QUILMARK.CFG"));
  for (const char* key : {"Alt+P", "F10", "Alt+X"}) EXPECT_TRUE(Contains(run.out, key));
  EXPECT_TRUE(Contains(run.out, "Exit status:"));
  for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 "}) EXPECT_TRUE(Contains(run.out, status));
  for (const std::string& line : Lines(run.out)) EXPECT_LE(line.size(), 80u) << line;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, HelpFlag, ::testing::Values("--help", "-h"));

// The manual page's SYNOPSIS shows every option each subcommand's help lists.
TEST(CommandLine, TheManualPagesSynopsisHasEveryOptionOfEachSubcommand) {
  std::ifstream file(std::string(QUILLMARK_SOURCE_DIR) + "/docs/quillmark.1");
  ASSERT_TRUE(file) << "docs/quillmark.1";
  std::stringstream whole;
  whole << file.rdbuf();
  const std::string page = whole.str();
  const std::size_t synopsis = page.find(".SH SYNOPSIS");
  ASSERT_NE(synopsis, std::string::npos);
  const std::string shown = page.substr(synopsis, page.find(".SH ", synopsis + 1) - synopsis);
  const std::regex option("^ +(-[a-z], )?--([a-z-]+)");
  for (const char* subcommand : {"report", "export"}) {
    const ProgramRun run = RunWithoutTerminal({QUILLMARK_BINARY, subcommand, "--help"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& line : Lines(run.out)) {
      std::smatch found;
      if (!std::regex_search(line, found, option) || found[2] == "help") continue;
      std::string escaped = "\\-\\-";
      for (const char letter : found[2].str()) escaped += letter == '-' ? std::string("\\-") : std::string(1, letter);
      EXPECT_TRUE(Contains(shown, escaped)) << subcommand << " --" << found[2] << " is not in the SYNOPSIS";
    }
  }
}

TEST(CommandLine, VersionPrintsTheVersionAndExitsZero) {
  const ProgramRun run = RunWithoutTerminal({QUILLMARK_BINARY, "--version"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "quillmark 1.0\n"
            "Copyright (c) 2026 Moorcall's Software\n"
            "Free software under the MIT License: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_EQ(run.err, "");
}

// A full disk under --help, --version or a listing of the export's columns is a failure,
// as with GNU tools.
TEST(CommandLine, HelpAndVersionOnAFullDiskExitOneWithAWriteError) {
  for (const char* flag : {"--help", "--version", "export --help", "export users --list-fields"}) {
    const ProgramRun run =
        RunWithoutTerminal({"/bin/sh", "-c", std::string("exec \"$0\" ") + flag + " >/dev/full", QUILLMARK_BINARY});
    EXPECT_EQ(run.status, 1) << flag;
    EXPECT_EQ(run.err, "quillmark: write error: No space left on device\n") << flag;
  }
}

// Unknown arguments of every shape: an option, a stray word, a known option's near miss,
// an unknown short option.
class UnknownArguments : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(UnknownArguments, GiveOneLineAndTheUsageHintOnStandardErrorAndExitTwo) {
  std::vector<std::string> command = {QUILLMARK_BINARY};
  for (const std::string& argument : GetParam()) command.push_back(argument);
  const ProgramRun run = RunWithoutTerminal(command);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 2u) << run.err;
  EXPECT_EQ(lines[0].rfind("quillmark: ", 0), 0u) << lines[0];
  EXPECT_TRUE(Contains(lines[0], GetParam().back()));  // names what it did not expect
  EXPECT_EQ(lines[1], "Try 'quillmark --help' for more information.");
}

INSTANTIATE_TEST_SUITE_P(CommandLine, UnknownArguments,
                         ::testing::Values(std::vector<std::string>{"--bogus"}, std::vector<std::string>{"USERS"},
                                           std::vector<std::string>{"--versions"},
                                           std::vector<std::string>{"-x"}));

// On a real terminal the command line answers with its text alone: no byte of curses
// (no alternate screen, no cursor or colour sequence), and the terminal's modes are the
// same afterwards. The modes are set apart from a pseudo-terminal's defaults first, so
// a program that reset them to its own idea of normal would be seen too.
struct TerminalCase {
  std::vector<std::string> arguments;
  int status;
};

class CommandLineOnATerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(CommandLineOnATerminal, WritesOnlyItsTextAndLeavesTheModesAlone) {
  std::vector<std::string> command = {QUILLMARK_BINARY};
  for (const std::string& argument : GetParam().arguments) command.push_back(argument);
  ProgramRunOptions options;
  options.environment = {{"TERM", "xterm-256color"}};
  const ProgramRun plain = RunWithoutTerminal(command, options);
  const TerminalRun run = RunOnPseudoTerminal(command, options, [](termios& modes) {
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
  });
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_EQ(run.written, AsTerminalShowsIt(plain.out + plain.err));
  EXPECT_EQ(run.written.find('\x1b'), std::string::npos);
  EXPECT_TRUE(SameTerminalModes(run.modes_before, run.modes_after));
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineOnATerminal,
                         ::testing::Values(TerminalCase{{"--help"}, 0}, TerminalCase{{"--version"}, 0},
                                           TerminalCase{{"--bogus"}, 2}));

}  // namespace
}  // namespace quillmark::e2e
