// The command line in process: no subcommand means the full-screen program; a subcommand
// defined on it runs its own work with its own options, and its usage errors exit 2.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"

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
void AddGreeting(CommandLine& command_line, std::string& greeted) {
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

TEST(CommandLine, UsageErrorsOfASubcommandExitTwoWithOneLineAndTheHint) {
  const std::vector<std::vector<const char*>> cases = {
      {"greet"},                    // its argument missing
      {"greet", "a", "b"},          // one too many
      {"greet", "a", "--loudly"},   // an option it does not have
      {"greeet", "a"},              // no such subcommand
  };
  for (const auto& arguments : cases) {
    CommandLine command_line;
    std::string greeted;
    AddGreeting(command_line, greeted);
    const Parsed parsed = ParseWith(command_line, arguments);
    EXPECT_EQ(parsed.status, kExitUsage) << arguments.back();
    EXPECT_EQ(parsed.out, "");
    EXPECT_EQ(parsed.err.rfind("quillmark: ", 0), 0u) << parsed.err;
    EXPECT_NE(parsed.err.find("\nTry 'quillmark --help' for more information.\n"), std::string::npos) << parsed.err;
    EXPECT_EQ(greeted, "");
  }
}

}  // namespace
}  // namespace quillmark
