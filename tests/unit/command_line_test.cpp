// The command line in process: no subcommand means the full-screen program; a subcommand
// defined on it runs its own work with its own options, and its usage errors exit 2.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/exit_status.h"
#include "batch/report_names.h"
#include "cli/command_line.h"
#include "cli/command_line_parser.h"
#include "cli/help_format.h"
#include "table_case.h"

namespace quillmark {
namespace {

struct Parsed {
  std::optional<int> status;
  std::string out;
  std::string err;
};

Parsed ParseWith(CommandLine& command_line, std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "quillmark");
  std::ostringstream out, err;
  Parsed parsed;
  parsed.status = command_line.Parse(static_cast<int>(arguments.size()), arguments.data(), out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

// A subcommand as the real ones are defined: options bound to its own state, its work
// handed to Choose from its callback.
void AddGreeting(CommandLine& program, std::string& greeted) {
  CommandLine::Parser& command_line = program.GetParser();
  CLI::App* greet = command_line.App().add_subcommand("greet", "Greets NAME");
  auto name = std::make_shared<std::string>();
  greet->add_option("NAME", *name)->required();
  greet->callback([&command_line, &greeted, name] {
    command_line.Choose([&greeted, name] {
      greeted = *name;
      return 7;
    });
  });
}

TEST(CommandLine, WithoutArgumentsTheFullScreenProgramRuns) {
  CommandLine command_line;
  AddSubcommands(command_line);
  const Parsed parsed = ParseWith(command_line, {});
  EXPECT_FALSE(parsed.status.has_value());
  EXPECT_FALSE(command_line.HasSubcommand());
  EXPECT_EQ(parsed.out + parsed.err, "");
}

TEST(CommandLine, AChosenSubcommandRunsItsWorkAfterParsing) {
  CommandLine command_line;
  std::string greeted;
  AddGreeting(command_line, greeted);
  const Parsed parsed = ParseWith(command_line, {"greet", "Gordon"});
  ASSERT_FALSE(parsed.status.has_value()) << parsed.err;
  ASSERT_TRUE(command_line.HasSubcommand());
  EXPECT_EQ(greeted, "");  // nothing ran while parsing
  EXPECT_EQ(command_line.RunSubcommand(), 7);
  EXPECT_EQ(greeted, "Gordon");
}

TEST(CommandLine, HelpListsTheSubcommandsAndASubcommandHasItsOwn) {
  CommandLine command_line;
  std::string greeted;
  AddGreeting(command_line, greeted);
  const Parsed top = ParseWith(command_line, {"--help"});
  EXPECT_EQ(top.status, kExitSuccess);
  EXPECT_NE(top.out.find("greet"), std::string::npos) << top.out;

  CommandLine again;
  AddGreeting(again, greeted);
  const Parsed own = ParseWith(again, {"greet", "--help"});
  EXPECT_EQ(own.status, kExitSuccess);
  EXPECT_NE(own.out.find("Greets NAME"), std::string::npos) << own.out;
  EXPECT_FALSE(again.HasSubcommand());
}

// Every shape of usage error, in the program's own words, naming the help of the command
// that was being read.
TEST(CommandLine, UsageErrorsSayWhatIsWrongAndNameTheCommandsHelp) {
  // The arguments; the first line of the error (the second is the hint for its command) and
  // the command whose help the hint names.
  const testing::Case<std::vector<const char*>, std::tuple<std::string, std::string>> cases[] = {
      {{"greet"}, {"missing NAME", "quillmark greet"}},
      {{"greet", "a", "b"}, {"unexpected argument 'b'", "quillmark greet"}},
      {{"greet", "a", "--loudly"}, {"unrecognized option '--loudly'", "quillmark greet"}},
      {{"greeet", "a"}, {"unexpected argument 'greeet'", "quillmark"}},
      {{"--fmt"}, {"unrecognized option '--fmt'", "quillmark"}},
      {{"export", "users"}, {"missing option '--format'", "quillmark export"}},
      {{"export", "all", "--format", "sqlite"}, {"missing option '--output' FILE (the database)", "quillmark export"}},
      // The misspelt option, not the option it leaves missing.
      {{"export", "users", "--fmt", "csv"}, {"unrecognized option '--fmt'", "quillmark export"}},
      {{"export", "users", "-f", "csv", "-f", "jsonl"},
       {"option '--format' may be given only once", "quillmark export"}},
      {{"export", "users", "-f", "xml"},
       {"invalid argument 'xml' for '--format' (csv, jsonl, json, sqlite or html)", "quillmark export"}},
      {{"export", "usr", "-f", "csv"},
       {"unknown report 'usr'; the reports are " + NamedReportList() + ", or all", "quillmark export"}},
      {{"export", "users", "-f", "jsonl", "--fields", "UserName,Record,UserName"},
       {"field 'UserName' is named twice", "quillmark export"}},
      {{"report", "users", "--home"}, {"option '--home' requires an argument", "quillmark report"}},
      {{"report", "users", "/srv/x", "--home"}, {"unexpected argument '/srv/x'", "quillmark report"}},
      // The end-of-options marker is no option, and the words after it are arguments.
      {{"greet", "--", "a", "b"}, {"unexpected argument 'b'", "quillmark greet"}},
      {{"greet", "--", "a", "-b"}, {"unexpected argument '-b'", "quillmark greet"}},
      {{"report", "users", "-o", "x", "--printer"},
       {"options '--output' and '--printer' cannot be given together", "quillmark report"}},
      {{"--config", "x", "report", "users"},
       {"--config goes after the command: quillmark report --config ...", "quillmark report"}},
  };
  testing::ForEachCase(cases, [](const std::vector<const char*>& arguments, const std::string& line,
                                 const std::string& command) {
    CommandLine command_line;
    std::string greeted;
    AddGreeting(command_line, greeted);
    AddSubcommands(command_line);
    const Parsed parsed = ParseWith(command_line, arguments);
    EXPECT_EQ(parsed.status, kExitUsage);
    EXPECT_EQ(parsed.out, "");
    const std::string shown =
        command.substr(0, command.find(' ')) == "quillmark" && line.starts_with("--config") ? "quillmark" : command;
    EXPECT_EQ(parsed.err, shown + ": " + line + "\nTry '" + command + " --help' for more information.\n");
    EXPECT_EQ(greeted, "");
  });
}

// GNU's form: "-h, --help", long names alone lined up after the short ones, a value's
// name and no word on how it is checked.
TEST(CommandLine, HelpHasTheGnuFormAndNoCheckingNoise) {
  for (const char* command : {"report", "export"}) {
    CommandLine command_line;
    AddSubcommands(command_line);
    const Parsed help = ParseWith(command_line, {command, "--help"});
    EXPECT_EQ(help.status, kExitSuccess);
    EXPECT_EQ(help.out.rfind("Usage: quillmark " + std::string(command) + " [OPTION]... NAME\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("\n  -h, --help "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("\n      --config PATH "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("\n  -o, --output FILE "), std::string::npos) << help.out;
    for (const char* noise : {"REQUIRED", "Excludes", "TEXT", "{csv", "Positionals"}) {
      EXPECT_EQ(help.out.find(noise), std::string::npos) << noise << " in:\n" << help.out;
    }
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  }
}

// --list-reports is for the program's own scripts: it runs as a command of its own and no
// help shows it.
TEST(CommandLine, TheReportListingIsChosenButShownInNoHelp) {
  for (const std::vector<const char*>& arguments :
       {std::vector<const char*>{"--list-reports"}, {"--list-reports", "--config", "OTHER.CFG"}}) {
    CommandLine command_line;
    AddSubcommands(command_line);
    const Parsed parsed = ParseWith(command_line, arguments);
    EXPECT_FALSE(parsed.status.has_value()) << parsed.err;
    EXPECT_TRUE(command_line.HasSubcommand());
  }
  for (const char* command : {"--help", "report --help", "export --help"}) {
    CommandLine command_line;
    AddSubcommands(command_line);
    std::vector<const char*> arguments;
    std::istringstream words(command);
    std::vector<std::string> held{std::istream_iterator<std::string>(words), {}};
    for (const std::string& word : held) arguments.push_back(word.c_str());
    const Parsed help = ParseWith(command_line, arguments);
    EXPECT_EQ(help.out.find("list-reports"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find("\n\n\n"), std::string::npos) << help.out;
  }
}

// A footer's list of names fills lines of at most 79 characters, a word never cut.
TEST(HelpFormat, FilledLinesBreakBetweenWordsBeforeColumn80) {
  const std::string long_word(90, 'x');
  const testing::Case<std::string, std::string> cases[] = {
      {"", ""},
      {"NAME: a, b or c", "NAME: a, b or c\n"},
      {"  two  blanks  ", "two blanks\n"},
      {std::string(70, 'a') + " " + std::string(8, 'b'), std::string(70, 'a') + " " + std::string(8, 'b') + "\n"},
      {std::string(70, 'a') + " " + std::string(9, 'b'), std::string(70, 'a') + "\n" + std::string(9, 'b') + "\n"},
      {"a " + long_word + " b", "a\n" + long_word + "\nb\n"},
  };
  testing::ForEachCase(cases, [](const std::string& text, const std::string& filled) {
    EXPECT_EQ(FilledLines(text), filled);
  });
}

// --help and --version that cannot be written are a failure, said on standard error.
TEST(CommandLine, HelpThatCannotBeWrittenExitsOne) {
  for (const char* flag : {"--help", "--version"}) {
    CommandLine command_line;
    AddSubcommands(command_line);
    std::ostringstream out, err;
    out.setstate(std::ios::badbit);
    const char* arguments[] = {"quillmark", flag};
    EXPECT_EQ(command_line.Parse(2, arguments, out, err), kExitFault) << flag;
    EXPECT_EQ(err.str().rfind("quillmark: write error", 0), 0u) << err.str();
  }
}

}  // namespace
}  // namespace quillmark
