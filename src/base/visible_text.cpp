#include "base/visible_text.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace quillmark {

namespace {

struct CodeRange {
  char32_t first;
  char32_t last;
};

// The characters that print as nothing or as a blank other than the plain one.
constexpr std::array kInvisible = {
    CodeRange{0x0080, 0x00A0},    // C1 controls, no-break space
    CodeRange{0x00AD, 0x00AD},    // soft hyphen
    CodeRange{0x034F, 0x034F},    // combining grapheme joiner
    CodeRange{0x061C, 0x061C},    // Arabic letter mark
    CodeRange{0x115F, 0x1160},    // Hangul fillers
    CodeRange{0x180E, 0x180E},    // Mongolian vowel separator
    CodeRange{0x2000, 0x200F},    // special spaces, zero-width characters, direction marks
    CodeRange{0x2028, 0x202F},    // line and paragraph separators, embeddings
    CodeRange{0x205F, 0x206F},    // word joiner, invisible operators, isolates
    CodeRange{0x3000, 0x3000},    // ideographic space
    CodeRange{0x3164, 0x3164},    // Hangul filler
    CodeRange{0xFE00, 0xFE0F},    // variation selectors
    CodeRange{0xFEFF, 0xFEFF},    // byte-order mark
    CodeRange{0xFFA0, 0xFFA0},    // halfwidth Hangul filler
    CodeRange{0xFFF9, 0xFFFB},    // interlinear annotation
    CodeRange{0xE0000, 0xE0FFF},  // tags, variation selectors supplement
};

bool IsInvisible(char32_t c) {
  for (const CodeRange& range : kInvisible) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

// The length of the well-formed UTF-8 sequence at the start of `text` and its character,
// or 0 when it is not one.
std::size_t DecodeUtf8(std::string_view text, char32_t& character) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  char32_t lowest;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, lowest = 0x80, character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, lowest = 0x800, character = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, lowest = 0x10000, character = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    character = (character << 6) | (byte(i) & 0x3F);
  }
  if (character < lowest || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return 0;
  return length;
}

void AppendEscapedByte(std::string& out, unsigned char c) {
  switch (c) {
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    default: break;
  }
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
  out += escaped;
}

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.front());
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) {
        AppendEscapedByte(out, c);
      } else {
        out.push_back(static_cast<char>(c));
      }
      text.remove_prefix(1);
      continue;
    }
    char32_t character = 0;
    const std::size_t length = DecodeUtf8(text, character);
    if (length == 0) {
      AppendEscapedByte(out, c);
      text.remove_prefix(1);
      continue;
    }
    if (IsInvisible(character)) {
      char escaped[12];
      std::snprintf(escaped, sizeof escaped, "<U+%04X>", static_cast<unsigned>(character));
      out += escaped;
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace quillmark
