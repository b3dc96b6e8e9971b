#pragma once
// A code field's words by stored value, for the printed pages: the values of most code
// lists are small and dense (0 to 4, 65 to 90), so a word is one load away instead of a
// walk down the list.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/field_pieces.h"

namespace quillmark {

class CodeWordTable {
 public:
  // The table of a rule that shows code words, when every listed value lies in 0 to 255;
  // nothing otherwise (its own rule forms those texts).
  static std::optional<CodeWordTable> Of(const FieldRule& rule);

  // The display text of the rule's field, as the rule's own routine forms it: a value the
  // table holds from the table, any other by the rule.
  char* Put(const FieldRule& rule, std::string_view record, std::string_view today, char* at) const {
    const std::uint16_t stored = UInt16At(record, rule.offset);
    if (stored < entries_.size()) {
      const Entry entry = entries_[stored];
      // A code field has room for a short number text (22 bytes), so a word of up to 16
      // is one store, running over its end into that room.
      if (entry.bytes <= kOneStore) {
        std::memcpy(at, words_.data() + entry.at, kOneStore);
        return at + entry.bytes;
      }
      if (entry.bytes != kFormedByRule) return PutText({words_.data() + entry.at, entry.bytes}, at);
    }
    return rule.put_text(rule, record, today, at);
  }

 private:
  static constexpr std::size_t kOneStore = 16;
  static constexpr std::uint16_t kFormedByRule = 0xFFFF;
  struct Entry {
    std::uint16_t at;     // where the word starts in words_
    std::uint16_t bytes;  // its length, or kFormedByRule
  };

  std::uint16_t AddWord(std::string_view word);

  std::vector<Entry> entries_;  // by stored value, from 0
  std::string words_;           // the words, then room for the last one's store to read on
};

}  // namespace quillmark
