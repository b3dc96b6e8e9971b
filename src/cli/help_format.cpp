#include "cli/help_format.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace quillmark {

namespace {

class GnuFormatter : public CLI::Formatter {
 public:
  GnuFormatter() { label("Positionals", "Arguments"); }

  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
    if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
    std::ostringstream out;
    std::string description = make_description(app);
    description.erase(description.find_last_not_of('\n') + 1);
    out << make_usage(app, name) << description << '\n' << make_positionals(app) << ShownGroups(app)
        << make_subcommands(app, mode);
    const std::string footer = make_footer(app);
    if (!footer.empty()) out << '\n' << footer;
    return out.str();
  }

  std::string make_usage(const CLI::App* app, std::string name) const override {
    std::string usage = "Usage: " + name;
    if (!app->get_options([](const CLI::Option* option) { return option->nonpositional(); }).empty()) {
      usage += " [OPTION]...";
    }
    for (const CLI::Option* positional :
         app->get_options([](const CLI::Option* option) { return option->get_positional(); })) {
      const std::string shown = positional->get_name(true, false);
      // A required argument stands bare, an optional one in brackets.
      usage += positional->get_required() ? " " + shown : " [" + shown + "]";
    }
    if (!Commands(app).empty()) usage += " [COMMAND [OPTION]...]";
    return usage + "\n";
  }

  std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode) const override {
    const std::vector<const CLI::App*> commands = Commands(app);
    if (commands.empty()) return {};
    std::ostringstream out;
    out << "\nCommands:\n";
    for (const CLI::App* command : commands) out << make_subcommand(command);
    return out.str();
  }

  // "-h, --help"; a long name alone lines up with the long names after a short one.
  std::string make_option_name(const CLI::Option* option, bool is_positional) const override {
    if (is_positional) return option->get_name(true, false);
    std::string names;
    for (const std::string& name : option->get_snames()) names += (names.empty() ? "-" : ", -") + name;
    // Has to be read before the long names are added, as `names` is no longer empty after that.
    // The four blanks below are as wide as "-h, ".
    const bool has_short = !names.empty();
    for (const std::string& name : option->get_lnames()) names += (names.empty() ? "--" : ", --") + name;
    return has_short ? names : "    " + names;
  }

  // The value's name only: CLI11 appends the descriptions of the checks to it after ':'.
  std::string make_option_opts(const CLI::Option* option) const override {
    // A type size of 0 means that the option takes no value, so there is none to name.
    if (option->get_type_size() == 0) return {};
    std::string type = option->get_type_name();
    // "FORMAT:{csv,jsonl}" becomes "FORMAT"; without a colon, find gives npos and the whole name
    // stays.
    type = type.substr(0, type.find(':'));
    return type.empty() ? std::string() : " " + type;
  }

 private:
  // Each group of options with a blank line between two; the options of the group "" are
  // hidden (--list-reports) and leave no line behind.
  std::string ShownGroups(const CLI::App* app) const {
    std::vector<std::string> groups;
    for (const std::string& group : app->get_groups()) {
      if (group.empty()) continue;
      const std::vector<const CLI::Option*> options = app->get_options(
          [&group](const CLI::Option* option) { return option->get_group() == group && option->nonpositional(); });
      if (!options.empty()) groups.push_back(make_group(group, false, options));
    }
    std::string shown;
    for (const std::string& group : groups) shown += (shown.empty() ? "" : "\n") + group;
    return shown;
  }

  // CLI11 keeps an option group as a subcommand without a name, so nameless entries are left out
  // of the usage line and the list, as are disabled ones.
  static std::vector<const CLI::App*> Commands(const CLI::App* app) {
    return app->get_subcommands([](const CLI::App* command) { return !command->get_disabled() && !command->get_name().empty(); });
  }
};

}  // namespace

std::shared_ptr<CLI::Formatter> GnuHelpFormatter() { return std::make_shared<GnuFormatter>(); }

std::string FilledLines(std::string_view text, std::size_t width) {
  std::string lines;
  std::size_t line_start = 0;
  for (std::size_t start = text.find_first_not_of(' '); start != std::string_view::npos;) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view word = text.substr(start, end - start);
    if (lines.size() > line_start && lines.size() - line_start + 1 + word.size() > width) {
      lines += '\n';
      line_start = lines.size();
    } else if (lines.size() > line_start) {
      lines += ' ';
    }
    lines += word;
    start = text.find_first_not_of(' ', end);
  }
  return lines.empty() ? lines : lines + '\n';
}

}  // namespace quillmark
