#include "reports/code_word_table.h"

#include <algorithm>

namespace quillmark {

namespace {
// Small values below this come up unlisted in most records (0, 1), so the table covers
// them either way.
constexpr long long kLeastValues = 16;
constexpr long long kMostValues = 256;
}  // namespace

std::optional<CodeWordTable> CodeWordTable::Of(const FieldRule& rule) {
  if (!rule.shows_code_word) return std::nullopt;
  long long values = kLeastValues;
  for (const CodeWord& code : rule.codes) {
    if (code.value < 0 || code.value >= kMostValues || code.text.size() >= kFormedByRule) return std::nullopt;
    values = std::max(values, code.value + 1);
  }
  if (rule.otherwise.size() >= kFormedByRule) return std::nullopt;
  CodeWordTable table;
  const Entry unlisted = rule.otherwise.empty() ? Entry{0, kFormedByRule}
                                                : Entry{table.AddWord(rule.otherwise),
                                                        static_cast<std::uint16_t>(rule.otherwise.size())};
  table.entries_.assign(static_cast<std::size_t>(values), unlisted);
  // From the last to the first, so that a value listed twice has the word the list finds first.
  for (auto code = rule.codes.rbegin(); code != rule.codes.rend(); ++code) {
    table.entries_[static_cast<std::size_t>(code->value)] = {table.AddWord(code->text),
                                                             static_cast<std::uint16_t>(code->text.size())};
  }
  table.words_.append(kOneStore, '\0');
  if (table.words_.size() > kFormedByRule) return std::nullopt;
  return table;
}

std::uint16_t CodeWordTable::AddWord(std::string_view word) {
  const auto at = static_cast<std::uint16_t>(std::min<std::size_t>(words_.size(), kFormedByRule));
  words_.append(word);
  return at;
}

}  // namespace quillmark
