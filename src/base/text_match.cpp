#include "base/text_match.h"

#include "base/ascii_text.h"

namespace quillmark {

TextMatch::TextMatch(std::string_view wanted) : wanted_(wanted), folded_(LowerCasedAscii(std::string(wanted))) {}

bool TextMatch::FoundIn(std::string_view text) const {
  const std::size_t length = folded_.size();
  if (length == 0) return true;
  if (text.size() < length) return false;
  // A start is tried only where the first byte matches, in either case.
  const char first = folded_.front();
  const char first_upper = UpperAscii(first);
  const std::size_t last_start = text.size() - length;
  for (std::size_t start = 0; start <= last_start; ++start) {
    if (text[start] != first && text[start] != first_upper) continue;
    std::size_t matched = 1;
    while (matched < length && LowerAscii(text[start + matched]) == folded_[matched]) ++matched;
    if (matched == length) return true;
  }
  return false;
}

}  // namespace quillmark
