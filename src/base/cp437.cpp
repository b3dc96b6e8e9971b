#include "base/cp437.h"

#include <array>
#include <cstring>

#include "base/byte_words.h"

namespace quillmark {

namespace {
// Bytes 0 to 31 and 127 to 255; 32 to 126 are ASCII.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Indexed by byte less 127, so byte 130 is entry 3, U+00E9, and byte 255 is entry 128, the last.
constexpr std::array<char32_t, 129> kHighGlyphs = {
    U'\u2302',  // 127
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};
}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
  if (byte < 32) return kLowGlyphs[byte];
  if (byte < 127) return byte;
  return kHighGlyphs[byte - 127];
}

namespace {
// The UTF-8 form of each byte's glyph, made once from the glyph table above: at most three
// bytes, since every glyph of the page lies in the Basic Multilingual Plane.
struct Utf8Glyph {
  std::array<char, 3> bytes;
  std::uint8_t length;
};

// Byte 130, U+00E9, takes the two-byte form C3 A9; byte 13, U+266A, takes the three-byte form E2
// 99 AA. Unused bytes are 0 and are not counted in the length.
constexpr Utf8Glyph EncodeUtf8(char32_t character) {
  if (character < 0x80) return {{static_cast<char>(character), 0, 0}, 1};
  if (character < 0x800) {
    return {{static_cast<char>(0xC0 | (character >> 6)), static_cast<char>(0x80 | (character & 0x3F)), 0}, 2};
  }
  return {{static_cast<char>(0xE0 | (character >> 12)), static_cast<char>(0x80 | ((character >> 6) & 0x3F)),
           static_cast<char>(0x80 | (character & 0x3F))},
          3};
}

const std::array<Utf8Glyph, 256>& Utf8Glyphs() {
  static const std::array<Utf8Glyph, 256> glyphs = [] {
    std::array<Utf8Glyph, 256> table{};
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int byte = 0; byte < 256; ++byte) table[byte] = EncodeUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    return table;
  }();
  return glyphs;
}
}  // namespace

// The view points into the static table, so it stays valid after the call.
std::string_view Cp437GlyphAsUtf8(std::uint8_t byte) {
  const Utf8Glyph& glyph = Utf8Glyphs()[byte];
  return {glyph.bytes.data(), glyph.length};
}

void AppendCp437AsUtf8(std::string& text, std::string_view bytes) {
  const auto& glyphs = Utf8Glyphs();
  for (const char byte : bytes) {
    // The cast matters where char is signed: byte 130 would otherwise be a negative index.
    const Utf8Glyph& glyph = glyphs[static_cast<std::uint8_t>(byte)];
    text.append(glyph.bytes.data(), glyph.length);
  }
}

void Cp437TextForm::Append(std::string& text, std::string_view bytes) {
  if (bytes.empty()) return;
  if (mark_waits_) {
    mark_waits_ = false;
    AppendCp437AsUtf8(text, bytes.substr(0, 1));
    bytes.remove_prefix(1);
  }
  if (carriage_return_waits_) {
    carriage_return_waits_ = false;
    if (bytes.front() == '\n') {
      text += "\r\n";
      bytes.remove_prefix(1);
    } else {
      AppendCp437AsUtf8(text, "\r");
    }
  }
  constexpr char kControls[] = {'\r', '\f', kValueByteMark};
  while (!bytes.empty()) {
    const std::size_t control = bytes.find_first_of(std::string_view(kControls, sizeof kControls));
    AppendCp437AsUtf8(text, bytes.substr(0, control));
    if (control == std::string_view::npos) return;
    bytes.remove_prefix(control);
    if (bytes.front() == kValueByteMark) {
      if (bytes.size() == 1) {
        mark_waits_ = true;
        return;
      }
      AppendCp437AsUtf8(text, bytes.substr(1, 1));
      bytes.remove_prefix(2);
    } else if (bytes.front() == '\f') {
      text += '\f';
      bytes.remove_prefix(1);
    } else if (bytes.size() == 1) {
      carriage_return_waits_ = true;
      return;
    } else if (bytes[1] == '\n') {
      text += "\r\n";
      bytes.remove_prefix(2);
    } else {
      AppendCp437AsUtf8(text, "\r");
      bytes.remove_prefix(1);
    }
  }
}

void Cp437TextForm::Finish(std::string& text) {
  if (carriage_return_waits_) AppendCp437AsUtf8(text, "\r");
  if (mark_waits_) AppendCp437AsUtf8(text, std::string_view(&kValueByteMark, 1));
  carriage_return_waits_ = false;
  mark_waits_ = false;
}

// Copies eight bytes at a time while they are all printable ASCII; otherwise it handles one byte
// and tries again from the next. The three bytes of room for each input byte also cover the fixed
// three-byte copy of a shorter glyph, whose surplus the next write covers.
char* PutCp437AsUtf8(std::string_view bytes, char* at) {
  const auto& glyphs = Utf8Glyphs();
  const char* from = bytes.data();
  const char* const end = from + bytes.size();
  while (from != end) {
    // Most of a board's text is printable ASCII, the same bytes in UTF-8.
    if (end - from >= 8 && IsPrintableAscii(WordAt(from))) {
      std::memcpy(at, from, 8);
      at += 8;
      from += 8;
      continue;
    }
    const auto byte = static_cast<std::uint8_t>(*from++);
    if (byte >= 32 && byte < 127) {
      *at++ = static_cast<char>(byte);
      continue;
    }
    const Utf8Glyph& glyph = glyphs[byte];
    std::memcpy(at, glyph.bytes.data(), 3);  // the room is there; only `length` count
    at += glyph.length;
  }
  return at;
}

bool IsSameInUtf8(std::string_view bytes) {
  const char* from = bytes.data();
  const char* const end = from + bytes.size();
  for (; end - from >= 8; from += 8) {
    if (!IsPrintableAscii(WordAt(from))) return false;
  }
  for (; from != end; ++from) {
    const auto byte = static_cast<std::uint8_t>(*from);
    if (byte < 32 || byte >= 127) return false;
  }
  return true;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string text;
  // Exact for plain ASCII; the string grows when glyphs take two or three bytes.
  text.reserve(bytes.size());
  AppendCp437AsUtf8(text, bytes);
  return text;
}

// A space returns 32 here, before the search could find byte 0, which shows as a blank too.
// Control characters such as U+000D give -1, since their bytes stand for glyphs.
int UnicodeToCp437(char32_t character) {
  if (character >= 32 && character < 127) return static_cast<int>(character);
  for (int byte = 0; byte < 256; ++byte) {
    if (byte >= 32 && byte < 127) continue;
    if (Cp437ToUnicode(static_cast<std::uint8_t>(byte)) == character) return byte;
  }
  return -1;
}

}  // namespace quillmark
