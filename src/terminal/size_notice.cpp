/*
 * Builds the text shown in place of the screen: one function words the two paragraphs, the other
 * breaks each into lines that fit the width.
 */
#include "terminal/size_notice.h"

#include "terminal/window_layout.h"

namespace quillmark {

std::vector<std::string> SizeNoticeParagraphs(int columns, int rows) {
  return {"Quillmark needs a terminal of at least " + std::to_string(kScreenColumns) + " columns and " +
              std::to_string(kFewestWindowRows) + " rows; this one has " + std::to_string(columns) + " columns and " + std::to_string(rows) + " rows.",
          "Make the window larger to go on where you were, or press Alt+X to leave."};
}

std::vector<std::string> WrappedToWidth(std::string_view text, int width) {
  std::vector<std::string> lines;
  // A width of 0 would make the cutting loop below run for ever.
  if (width <= 0) return lines;
  const auto limit = static_cast<std::size_t>(width);
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t blank = text.find(' ', at);
    std::string_view word = text.substr(at, blank == std::string_view::npos ? std::string_view::npos : blank - at);
    at = blank == std::string_view::npos ? text.size() : blank + 1;
    // Leading and repeated blanks give empty words; skipping them leaves single blanks between
    // words.
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > limit) {
      lines.push_back(line);
      line.clear();
    }
    // At width 5, "ab abcdefgh" gives "ab", "abcde" and "fgh": the last piece stays open for the
    // next word.
    while (line.empty() && word.size() > limit) {
      lines.emplace_back(word.substr(0, limit));
      word.remove_prefix(limit);
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace quillmark
