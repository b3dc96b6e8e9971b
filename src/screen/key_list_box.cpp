#include "screen/key_list_box.h"

#include <algorithm>
#include <vector>

#include "screen/covered_screen.h"
#include "screen/toolkit.h"

namespace quillmark {

namespace {

constexpr std::string_view kCloseHint = "Press any key to continue";
// Between the keys and what they do.
constexpr std::size_t kColumnGap = 2;

// Each line as wide as the widest, the keys in a column of their own: centred one by one,
// the lines then start in the same column.
std::vector<std::string> AlignedLines(std::span<const KeyHelp> lines) {
  std::size_t keys_width = 0;
  std::size_t does_width = 0;
  for (const KeyHelp& line : lines) {
    keys_width = std::max(keys_width, line.keys.size());
    does_width = std::max(does_width, line.does.size());
  }
  std::vector<std::string> aligned;
  for (const KeyHelp& line : lines) {
    std::string text = line.keys;
    text.resize(keys_width + kColumnGap, ' ');
    text += line.does;
    text.resize(keys_width + kColumnGap + does_width, ' ');
    aligned.push_back(std::move(text));
  }
  return aligned;
}

}  // namespace

void ShowKeyList(TextScreen& screen, Console& console, std::string_view title, std::span<const KeyHelp> lines) {
  const CoveredScreen covered(screen);
  const std::vector<std::string> aligned = AlignedLines(lines);
  const std::size_t width = std::max({aligned.empty() ? 0 : aligned.front().size(), title.size(), kCloseHint.size()});
  // The title, a blank row, the lines, a blank row, the hint; a blank column and the frame on
  // either side.
  const int height = static_cast<int>(aligned.size()) + 6;
  const int top = 2 + (kScreenRows - 2 - height - 1) / 2;
  const int text_column = (82 - static_cast<int>(width)) / 2;
  const Box box = {{Row(top), Column(text_column - 2)}, {Row(top + height - 1), Column(text_column + static_cast<int>(width) + 2)}};
  DrawBox(screen, box, colour::kBlackOnGrey);
  CenterText(screen, Row(top + 1), colour::kRedOnGrey, title);
  Row row(top + 3);
  for (const std::string& line : aligned) {
    CenterText(screen, row, colour::kBlackOnGrey, line);
    ++row;
  }
  CenterText(screen, Row(top + height - 2), colour::kBlackOnGrey, kCloseHint);
  screen.SetCursorVisible(false);
  console.WaitForKey(screen);
}

}  // namespace quillmark
