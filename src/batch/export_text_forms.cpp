#include "batch/export_text_forms.h"

#include <algorithm>
#include <bit>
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

// How many of the word's bytes, from its first, are plain: the lowest byte marked is
// always one that is not (a false mark lies only above a true one).
template <char... kOwn>
std::size_t PlainBytesOf(std::uint64_t word) {
  static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
  const std::uint64_t bits = NotPlainBits<kOwn...>(word);
  return bits == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(bits)) / 8;
}

// Copies the text to `at` while it is plain, 32 bytes a piece, then word by word, each
// word copied whole (up to kTextFormSlackBytes past the end); returns where the plain part
// ends in the text, and moves `at` past its copy. A NUL is not plain: the copy of a field
// stops at the end of its text.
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
    std::memcpy(at, &word, 8);
    if (const std::size_t plain = PlainBytesOf<kOwn...>(word); plain < 8) {
      at += plain;
      return from + plain;
    }
  }
  const auto left = static_cast<std::size_t>(end - from);
  std::uint64_t word = kEveryByte * 'A';  // the bytes past the end read as plain
  if (left != 0) std::memcpy(&word, from, left);  // an empty text may have no bytes at all
  std::memcpy(at, &word, 8);
  const std::size_t plain = std::min(PlainBytesOf<kOwn...>(word), left);
  at += plain;
  return from + plain;
}

// A field's text in one pass: copied while plain; from the first byte that is not, if
// that is not the NUL that ends it, the rest of the text (to its NUL or the field's end)
// goes to `rest(from, to, at)`. `ended` says whether a NUL ended the text.
template <char... kOwn, typename Rest>
char* PutFieldText(std::string_view field, bool& ended, char* at, Rest&& rest) {
  const char* const end = field.data() + field.size();
  const char* const stop = CopyPlain<kOwn...>(field.data(), end, at);
  if (stop == end || *stop == '\0') {
    ended = stop != end;
    return at;
  }
  const auto* nul = static_cast<const char*>(std::memchr(stop, '\0', static_cast<std::size_t>(end - stop)));
  ended = nul != nullptr;
  return rest(stop, nul ? nul : end, at);
}

// The bytes before the field's first NUL.
std::string_view TextOfField(std::string_view field, bool& ended) {
  const std::size_t nul = field.find('\0');
  ended = nul != std::string_view::npos;
  return field.substr(0, nul);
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

// The rest of a field from its first byte that is not plain, after its plain part copied
// from `start` to `at`.
char* PutCsvRest(char* const start, std::string_view rest, char* at) {
  if (!HoldsCommaOrQuote(rest)) return PutCp437AsUtf8(rest, at);
  // The field goes in quotes after all: the plain part copied moves over for the first.
  std::memmove(start + 1, start, static_cast<std::size_t>(at - start));
  *start = '"';
  at = PutQuotesDoubled(rest, at + 1);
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
  return PutCsvRest(start, {stop, static_cast<std::size_t>(end - stop)}, at);
}

char* PutCsvFieldText(std::string_view field, bool formula_guard, char* at, bool& ended) {
  if (formula_guard && !field.empty() && MayLookLikeAFormula(field.front())) {
    return PutCsvText(TextOfField(field, ended), formula_guard, at);
  }
  char* const start = at;
  return PutFieldText<',', '"'>(field, ended, at, [start](const char* from, const char* to, char* out) {
    return PutCsvRest(start, {from, static_cast<std::size_t>(to - from)}, out);
  });
}

namespace {

// The rest of a JSON string from its first byte that is not plain: only a quote or a
// backslash takes an escape.
char* PutJsonRest(const char* from, const char* const end, char* at) {
  while (from != end) {
    if (*from == '"' || *from == '\\') {
      *at++ = '\\';
      *at++ = *from;
    } else {
      at = PutCp437AsUtf8({from, 1}, at);
    }
    from = CopyPlain<'"', '\\'>(from + 1, end, at);
  }
  return at;
}

// The rest of an HTML text: & < > " ' as references, every other byte as its glyph.
char* PutHtmlRest(const char* from, const char* const end, char* at) {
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

}  // namespace

char* PutJsonText(std::string_view cp437, char* at) {
  *at++ = '"';
  const char* const end = cp437.data() + cp437.size();
  const char* const rest = CopyPlain<'"', '\\'>(cp437.data(), end, at);  // moves `at` on
  at = PutJsonRest(rest, end, at);
  *at++ = '"';
  return at;
}

char* PutJsonFieldText(std::string_view field, char* at, bool& ended) {
  *at++ = '"';
  at = PutFieldText<'"', '\\'>(field, ended, at, PutJsonRest);
  *at++ = '"';
  return at;
}

char* PutHtmlText(std::string_view cp437, char* at) {
  const char* const end = cp437.data() + cp437.size();
  const char* const rest = CopyPlain<'&', '<', '>', '"', '\''>(cp437.data(), end, at);  // moves `at` on
  return PutHtmlRest(rest, end, at);
}

char* PutHtmlFieldText(std::string_view field, char* at, bool& ended) {
  return PutFieldText<'&', '<', '>', '"', '\''>(field, ended, at, PutHtmlRest);
}

}  // namespace quillmark
