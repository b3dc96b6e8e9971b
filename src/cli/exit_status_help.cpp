#include "cli/exit_status_help.h"

#include <algorithm>

#include "cli/help_format.h"

namespace quillmark {

namespace {

// A command's exit-status paragraph is filled narrower than the rest of its help.
constexpr std::size_t kParagraphWidth = 77;

// "128+N" for the signal statuses, the number itself for the others.
std::string StatusName(int status) {
  return status == kExitSignalBase ? std::to_string(status) + "+N" : std::to_string(status);
}

}  // namespace

std::string ExitStatusLines() {
  constexpr std::size_t kNameColumns = 7;
  std::string lines = "Exit status:\n";
  for (const ExitStatusMeaning& row : kExitStatusMeanings) {
    std::string name = StatusName(row.status);
    name.resize(std::max(name.size() + 1, kNameColumns), ' ');
    lines += "  " + name + std::string(row.full_screen) + "\n";
  }
  return lines;
}

std::string ExitStatusParagraph(std::string_view ExitStatusMeaning::*meaning) {
  std::string sentence;
  for (const ExitStatusMeaning& row : kExitStatusMeanings) {
    if ((row.*meaning).empty()) continue;
    sentence += (sentence.empty() ? "Exit status: " : "; ") + StatusName(row.status) + " " + std::string(row.*meaning);
  }
  return FilledLines(sentence + ".", kParagraphWidth);
}

}  // namespace quillmark
