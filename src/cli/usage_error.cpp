#include "cli/usage_error.h"

#include <optional>
#include <string_view>
#include <vector>

#include "base/visible_text.h"

namespace quillmark {

namespace {

// The program and the commands chosen on its line, outermost first.
std::vector<const CLI::App*> CommandPath(const CLI::App& program) {
  std::vector<const CLI::App*> path = {&program};
  for (;;) {
    const std::vector<CLI::App*> chosen = path.back()->get_subcommands();
    if (chosen.empty()) return path;
    path.push_back(chosen.front());
  }
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// An argument that no option or argument of the commands took. Where the parser left the
// end-of-options marker "--" among them, the word after it can only be an argument.
struct LeftOver {
  std::string text;
  bool after_end_of_options;
};

// The first such argument, innermost command first.
std::optional<LeftOver> FirstUnexpected(const std::vector<const CLI::App*>& path) {
  for (auto command = path.rbegin(); command != path.rend(); ++command) {
    const std::vector<std::string> left = (*command)->remaining();
    if (left.empty()) continue;
    if (left.front() != "--" || left.size() == 1) return LeftOver{left.front(), false};
    return LeftOver{left[1], true};
  }
  return std::nullopt;
}

std::string Unexpected(const LeftOver& argument) {
  const std::string& text = argument.text;
  if (!argument.after_end_of_options && text.size() > 1 && text.front() == '-') {
    return "unrecognized option " + Quoted(text);
  }
  return "unexpected argument " + Quoted(text);
}

// "--format" as an option's name in a text, "NAME" as an argument's; words after the
// option's name ("--output FILE (the database)") stay outside its quotes.
std::string Named(std::string_view name) {
  if (!name.starts_with("-")) return std::string(name);
  const auto blank = name.find(' ');
  if (blank == std::string_view::npos) return "option " + Quoted(name);
  return "option " + Quoted(name.substr(0, blank)) + std::string(name.substr(blank));
}

// The parts of CLI11's texts ("--home: 1 required DIR missing"): the name before ": " and
// what follows it.
std::pair<std::string, std::string> NameAndRest(const std::string& message) {
  const auto colon = message.find(": ");
  if (colon == std::string::npos) return {std::string(), message};
  return {message.substr(0, colon), message.substr(colon + 2)};
}

// "csv,jsonl" as "csv or jsonl".
std::string Alternatives(std::string_view list) {
  std::vector<std::string> items;
  for (std::size_t start = 0;;) {
    const auto comma = list.find(',', start);
    items.emplace_back(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return AlternativesText(items);
}

std::string ErrorMessage(const std::vector<const CLI::App*>& path, const CLI::ParseError& error) {
  // An argument that nothing took is the first thing wrong, even where the parser found
  // a missing option first (a misspelt --format leaves --format missing).
  if (const auto unexpected = FirstUnexpected(path)) return Unexpected(*unexpected);
  const std::string message = error.what();
  const auto [name, rest] = NameAndRest(message);
  if (dynamic_cast<const CLI::RequiredError*>(&error)) {
    constexpr std::string_view kIsRequired = " is required";
    if (message.ends_with(kIsRequired)) return "missing " + Named(message.substr(0, message.size() - kIsRequired.size()));
    return message;
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && !name.empty()) {
    if (rest.find("missing") != std::string::npos) return Named(name) + " requires an argument";
    if (rest.find("received") != std::string::npos) return Named(name) + " may be given only once";
    return Named(name) + ": " + rest;
  }
  if (dynamic_cast<const CLI::ValidationError*>(&error) && !name.empty()) {
    // CLI::IsMember's "xml not in {csv,jsonl}"; the program's own checks say it all.
    const auto not_in = rest.find(" not in {");
    if (not_in != std::string::npos && rest.ends_with("}")) {
      const std::string given = rest.substr(0, not_in);
      const std::string allowed = rest.substr(not_in + 9, rest.size() - not_in - 10);
      return "invalid argument " + Quoted(given) + " for " + Quoted(name) + " (" + Alternatives(allowed) + ")";
    }
    return rest;
  }
  if (dynamic_cast<const CLI::ConversionError*>(&error)) {
    // "Could not convert: --users = x"
    const auto equals = rest.find(" = ");
    if (equals != std::string::npos) {
      return "invalid argument " + Quoted(rest.substr(equals + 3)) + " for " + Quoted(rest.substr(0, equals));
    }
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&error)) {
    // "--output excludes --printer"
    const auto excludes = message.find(" excludes ");
    if (excludes != std::string::npos) {
      return "options " + Quoted(message.substr(0, excludes)) + " and " + Quoted(message.substr(excludes + 10)) +
             " cannot be given together";
    }
  }
  return message;
}

}  // namespace

std::string AlternativesText(const std::vector<std::string>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += i + 1 == values.size() ? " or " : ", ";
    text += values[i];
  }
  return text;
}

std::string UsageErrorText(const CLI::App& program, const CLI::ParseError& error) {
  const std::vector<const CLI::App*> path = CommandPath(program);
  std::string command;
  for (const CLI::App* part : path) command += (command.empty() ? "" : " ") + part->get_name();
  // What was typed may hold control bytes, which must not reach the terminal that shows
  // standard error: they are written out as run-time faults write them.
  return command + ": " + VisibleText(ErrorMessage(path, error)) + "\nTry " + Quoted(command + " --help") +
         " for more information.\n";
}

}  // namespace quillmark
