#include "batch/export_text_forms.h"

#include <cstdint>
#include <cstring>

#include "base/byte_words.h"
#include "base/cp437.h"

namespace quillmark {

namespace {

// The high bit of each byte of `word` that is not plain: outside 32 to 126, or one of the
// form's own. A byte above one that is not plain may be marked too; whether any is marked
// is exact.
template <char... kOwn>
constexpr std::uint64_t NotPlainBits(std::uint64_t word) {
  const auto zero_bits = [](std::uint64_t w) { return (w - kEveryByte) & ~w; };
  const std::uint64_t below_32 = (word - kEveryByte * 32) & ~word;
  return (word | below_32 | zero_bits(word ^ (kEveryByte * 127)) |
          (zero_bits(word ^ (kEveryByte * static_cast<unsigned char>(kOwn))) | ...)) &
         kEveryHighBit;
}

template <char... kOwn>
constexpr bool IsPlainByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 32 && byte < 127 && ((c != kOwn) && ...);
}

// Copies the text to `at` while it is plain, 32 bytes a piece, then 8, then the last few
// as one word (up to kTextFormSlackBytes past the end); returns where the plain part ends
// in the text, and moves `at` past its copy.
template <char... kOwn>
const char* CopyPlain(const char* from, const char* const end, char*& at) {
  for (; end - from >= 32; from += 32, at += 32) {
    std::uint64_t words[4];
    std::memcpy(words, from, 32);
    if ((NotPlainBits<kOwn...>(words[0]) | NotPlainBits<kOwn...>(words[1]) | NotPlainBits<kOwn...>(words[2]) |
         NotPlainBits<kOwn...>(words[3])) != 0) {
      break;
    }
    std::memcpy(at, words, 32);
  }
  for (; end - from >= 8; from += 8, at += 8) {
    const std::uint64_t word = WordAt(from);
    if (NotPlainBits<kOwn...>(word) != 0) break;
    std::memcpy(at, &word, 8);
  }
  const auto left = static_cast<std::size_t>(end - from);
  if (left < 8) {
    std::uint64_t word = kEveryByte * 'A';  // the bytes past the end read as plain
    std::memcpy(&word, from, left);
    if (NotPlainBits<kOwn...>(word) == 0) {
      std::memcpy(at, &word, 8);
      at += left;
      return end;
    }
  }
  // A piece holds a byte that is not plain: the bytes before it go one at a time.
  for (; from != end && IsPlainByte<kOwn...>(*from); ++from) *at++ = *from;
  return from;
}

char* PutWord(std::string_view word, char* at) {
  std::memcpy(at, word.data(), word.size());
  return at + word.size();
}

// The first byte the guard passes over and looks at could make a formula of the text.
bool MayLookLikeAFormula(char first) {
  return first == ' ' || first == '\xFF' || first == '=' || first == '+' || first == '-' || first == '@';
}

// Bytes 32 to 126 are the same in code page 437 and UTF-8; the rest become glyphs (a tab
// and a CR too), none of which a spreadsheet reads as the start of a formula: of the
// characters a spreadsheet runs, only these four can begin the UTF-8, after the blanks and
// no-break spaces (byte 255) that it passes over.
bool StartsLikeAFormula(std::string_view cp437) {
  constexpr std::string_view kBlankOrNoBreakSpace = " \xFF";
  const std::size_t first_ink = cp437.find_first_not_of(kBlankOrNoBreakSpace);
  if (first_ink == std::string_view::npos) return false;
  const char first = cp437[first_ink];
  return first == '=' || first == '+' || first == '-' || first == '@';
}

// The text with its quotes doubled, as UTF-8, for the inside of a quoted CSV field.
char* PutQuotesDoubled(std::string_view cp437, char* at) {
  for (std::size_t from = 0; from < cp437.size();) {
    const std::size_t quote = std::min(cp437.find('"', from), cp437.size());
    at = PutCp437AsUtf8(cp437.substr(from, quote - from), at);
    if (quote == cp437.size()) break;
    *at++ = '"';
    *at++ = '"';
    from = quote + 1;
  }
  return at;
}

bool HoldsCommaOrQuote(std::string_view cp437) { return cp437.find_first_of(",\"") != std::string_view::npos; }

// The whole field the slow way: a guarded text, or one whose quoting is not yet known.
char* PutWholeCsvText(std::string_view cp437, bool guarded, char* at) {
  const bool quoted = HoldsCommaOrQuote(cp437);
  if (quoted) *at++ = '"';
  if (guarded) *at++ = '\'';
  if (!quoted) return PutCp437AsUtf8(cp437, at);
  at = PutQuotesDoubled(cp437, at);
  *at++ = '"';
  return at;
}

}  // namespace

char* PutCsvText(std::string_view cp437, bool formula_guard, char* at) {
  if (cp437.empty()) return at;
  if (formula_guard && MayLookLikeAFormula(cp437.front())) {
    return PutWholeCsvText(cp437, StartsLikeAFormula(cp437), at);
  }
  char* const start = at;
  const char* const end = cp437.data() + cp437.size();
  const char* const stop = CopyPlain<',', '"'>(cp437.data(), end, at);
  if (stop == end) return at;
  const std::string_view rest(stop, static_cast<std::size_t>(end - stop));
  if (!HoldsCommaOrQuote(rest)) return PutCp437AsUtf8(rest, at);
  // The field goes in quotes after all: the plain part copied moves over for the first.
  std::memmove(start + 1, start, static_cast<std::size_t>(at - start));
  *start = '"';
  at = PutQuotesDoubled(rest, at + 1);
  *at++ = '"';
  return at;
}

char* PutJsonText(std::string_view cp437, char* at) {
  *at++ = '"';
  const char* const end = cp437.data() + cp437.size();
  const char* from = CopyPlain<'"', '\\'>(cp437.data(), end, at);
  while (from != end) {
    if (*from == '"' || *from == '\\') {
      *at++ = '\\';
      *at++ = *from;
    } else {
      at = PutCp437AsUtf8({from, 1}, at);
    }
    from = CopyPlain<'"', '\\'>(from + 1, end, at);
  }
  *at++ = '"';
  return at;
}

char* PutHtmlText(std::string_view cp437, char* at) {
  const char* const end = cp437.data() + cp437.size();
  const char* from = CopyPlain<'&', '<', '>', '"', '\''>(cp437.data(), end, at);
  while (from != end) {
    switch (*from) {
      case '&': at = PutWord("&amp;", at); break;
      case '<': at = PutWord("&lt;", at); break;
      case '>': at = PutWord("&gt;", at); break;
      case '"': at = PutWord("&quot;", at); break;
      case '\'': at = PutWord("&#39;", at); break;
      default: at = PutCp437AsUtf8({from, 1}, at);  // a control byte too becomes its glyph
    }
    from = CopyPlain<'&', '<', '>', '"', '\''>(from + 1, end, at);
  }
  return at;
}

}  // namespace quillmark
