#include "base/key_decoder.h"

#include <array>
#include <optional>
#include <string>

#include "base/cp437.h"

namespace quillmark {

namespace {

using Status = DecodedKey::Status;

DecodedKey Key(DosKey key, std::size_t consumed) { return {Status::kKey, std::move(key), consumed}; }
DecodedKey NeedMore() { return {Status::kNeedMore, {}, 0}; }
DecodedKey Ignored(std::size_t consumed) { return {Status::kIgnored, {}, consumed}; }
DecodedKey Overlong(std::size_t consumed) { return {Status::kOverlong, {}, consumed}; }

// Scan codes of Alt+letter, a to z.
constexpr std::array<int, 26> kAltLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

std::optional<int> AltScanFor(unsigned char c) {
  if (c >= 'a' && c <= 'z') return kAltLetterScan[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kAltLetterScan[c - 'A'];
  if (c >= '1' && c <= '9') return 120 + (c - '1');
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return std::nullopt;
}

enum class Modifier { kNone, kShift, kAlt, kCtrl };

// xterm's modifier parameter: 1 + (shift 1) + (alt 2) + (ctrl 4).
Modifier ModifierFrom(int parameter) {
  if (parameter < 2) return Modifier::kNone;
  const int bits = parameter - 1;
  if (bits & 4) return Modifier::kCtrl;
  if (bits & 2) return Modifier::kAlt;
  if (bits & 1) return Modifier::kShift;
  return Modifier::kNone;
}

// Function keys F1..F12 with their Shift, Ctrl and Alt scan codes.
struct FunctionKeyScans {
  int plain, shift, ctrl, alt;
};
constexpr std::array<FunctionKeyScans, 12> kFunctionKeys = {{{59, 84, 94, 104},
                                                             {60, 85, 95, 105},
                                                             {61, 86, 96, 106},
                                                             {62, 87, 97, 107},
                                                             {63, 88, 98, 108},
                                                             {64, 89, 99, 109},
                                                             {65, 90, 100, 110},
                                                             {66, 91, 101, 111},
                                                             {67, 92, 102, 112},
                                                             {68, 93, 103, 113},
                                                             {133, 135, 137, 139},
                                                             {134, 136, 138, 140}}};

// Cursor keys with their Ctrl and Alt scan codes (Shift gives the plain code).
struct CursorKeyScans {
  int plain, ctrl, alt;
};
constexpr CursorKeyScans kUpKey{72, 141, 152}, kDownKey{80, 145, 160}, kRightKey{77, 116, 157},
    kLeftKey{75, 115, 155}, kHomeKey{71, 119, 151}, kEndKey{79, 117, 159},
    kPageUpKey{73, 132, 153}, kPageDownKey{81, 118, 161}, kInsertKey{82, 146, 162},
    kDeleteKey{83, 147, 163};

DosKey FunctionKey(int number, Modifier modifier) {
  const FunctionKeyScans& scans = kFunctionKeys[static_cast<std::size_t>(number - 1)];
  switch (modifier) {
    case Modifier::kShift: return ExtendedKey(scans.shift);
    case Modifier::kCtrl: return ExtendedKey(scans.ctrl);
    case Modifier::kAlt: return ExtendedKey(scans.alt);
    case Modifier::kNone: break;
  }
  return ExtendedKey(scans.plain);
}

DosKey CursorKey(const CursorKeyScans& scans, Modifier modifier) {
  switch (modifier) {
    case Modifier::kCtrl: return ExtendedKey(scans.ctrl);
    case Modifier::kAlt: return ExtendedKey(scans.alt);
    default: return ExtendedKey(scans.plain);
  }
}

// The key of a final letter after CSI or SS3 (ESC [ A, ESC O P ...).
std::optional<DosKey> LetterSequenceKey(char final, Modifier modifier) {
  switch (final) {
    case 'A': return CursorKey(kUpKey, modifier);
    case 'B': return CursorKey(kDownKey, modifier);
    case 'C': return CursorKey(kRightKey, modifier);
    case 'D': return CursorKey(kLeftKey, modifier);
    case 'H': return CursorKey(kHomeKey, modifier);
    case 'F': return CursorKey(kEndKey, modifier);
    case 'P': return FunctionKey(1, modifier);
    case 'Q': return FunctionKey(2, modifier);
    case 'R': return FunctionKey(3, modifier);
    case 'S': return FunctionKey(4, modifier);
    default: return std::nullopt;
  }
}

// The key of ESC [ number ~ (VT220 style).
std::optional<DosKey> TildeSequenceKey(int number, Modifier modifier) {
  switch (number) {
    case 1: case 7: return CursorKey(kHomeKey, modifier);
    case 2: return CursorKey(kInsertKey, modifier);
    case 3: return CursorKey(kDeleteKey, modifier);
    case 4: case 8: return CursorKey(kEndKey, modifier);
    case 5: return CursorKey(kPageUpKey, modifier);
    case 6: return CursorKey(kPageDownKey, modifier);
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(number - 10, modifier);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(number - 11, modifier);
    case 23: case 24: return FunctionKey(number - 12, modifier);
    default: return std::nullopt;
  }
}

// An X10 mouse report: ESC [ M and three bytes (button, column, row), whatever they are.
constexpr std::size_t kX10MouseReportLength = 6;

// CSI: ESC [ parameters intermediates final. Returns the key of a complete sequence.
DecodedKey DecodeCsi(std::string_view bytes, bool more_may_follow) {
  std::size_t i = 2;
  if (i < bytes.size() && bytes[i] == 'M') {
    if (bytes.size() >= kX10MouseReportLength) return Ignored(kX10MouseReportLength);
    return more_may_follow ? NeedMore() : Ignored(bytes.size());
  }
  // The Linux console sends F1..F5 as ESC [ [ A .. E.
  if (i < bytes.size() && bytes[i] == '[') {
    if (i + 1 >= bytes.size()) return more_may_follow ? NeedMore() : Ignored(bytes.size());
    const char final = bytes[i + 1];
    if (final >= 'A' && final <= 'E') return Key(FunctionKey(final - 'A' + 1, Modifier::kNone), i + 2);
    return Ignored(i + 2);
  }
  std::array<int, 4> parameters{};
  std::size_t count = 0;
  bool have_digit = false;
  for (; i < bytes.size(); ++i) {
    // Decided by position alone, so the bytes give the same keys however reads split them.
    if (i >= kLongestKeySequence) return Overlong(i);
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= '0' && c <= '9') {
      if (count < parameters.size()) {
        parameters[count] = parameters[count] * 10 + (c - '0');
        if (parameters[count] > 10000) parameters[count] = 10000;
      }
      have_digit = true;
    } else if (c == ';' || c == ':') {
      ++count;
      have_digit = false;
    } else if (c >= 0x20 && c <= 0x3F) {
      // other parameter or intermediate bytes: part of a sequence we do not know
    } else if (c >= 0x40 && c <= 0x7E) {
      // M and m end the SGR (ESC [ < ...) and urxvt (ESC [ digits ; ...) mouse reports;
      // no key ends in them.
      if (c == 'M' || c == 'm') return Ignored(i + 1);
      if (have_digit || count > 0) ++count;
      const Modifier modifier = count >= 2 ? ModifierFrom(parameters[1]) : Modifier::kNone;
      std::optional<DosKey> key;
      if (c == '~') {
        key = TildeSequenceKey(parameters[0], modifier);
      } else {
        key = LetterSequenceKey(static_cast<char>(c), modifier);
      }
      if (key) return Key(*key, i + 1);
      return Ignored(i + 1);
    } else {
      // A byte that cannot be part of a sequence: drop what came before it.
      return Ignored(i);
    }
  }
  return more_may_follow ? NeedMore() : Ignored(bytes.size());
}

DecodedKey DecodeEscape(std::string_view bytes, bool more_may_follow) {
  if (bytes.size() == 1) return more_may_follow ? NeedMore() : Key(keys::kEscape, 1);
  const auto next = static_cast<unsigned char>(bytes[1]);
  if (next == '[') return DecodeCsi(bytes, more_may_follow);
  if (next == 'O') {
    if (bytes.size() == 2) return more_may_follow ? NeedMore() : Key(ExtendedKey(kAltLetterScan['o' - 'a']), 2);
    // SS3 may carry a modifier digit (ESC O 5 P in some terminals).
    std::size_t i = 2;
    Modifier modifier = Modifier::kNone;
    if (bytes[i] >= '1' && bytes[i] <= '9') {
      modifier = ModifierFrom(bytes[i] - '0');
      ++i;
      if (i >= bytes.size()) return more_may_follow ? NeedMore() : Ignored(bytes.size());
    }
    if (bytes[i] == 'M') return Key(keys::kEnter, i + 1);  // keypad Enter in application mode
    if (auto key = LetterSequenceKey(bytes[i], modifier)) return Key(*key, i + 1);
    return Ignored(i + 1);
  }
  // Some terminals keep F10 for their own menu: Esc then 0 stands for F10.
  if (next == '0') return Key(keys::kF10, 2);
  if (auto scan = AltScanFor(next)) return Key(ExtendedKey(*scan), 2);
  // Esc followed by anything else: the Esc key alone; the rest is decoded next.
  return Key(keys::kEscape, 1);
}

// The length of a UTF-8 sequence from its lead byte, or 0 for a byte that cannot lead one.
// C0, C1 and F5 to F7 lead only forms that decode out of range: they count here so that
// such a form is dropped whole.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC0 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  return 0;
}

// A character that UTF-8 may carry in a sequence of `length` bytes: not in a longer form
// than it needs, not a surrogate, not past U+10FFFF.
bool IsWellFormed(char32_t code, std::size_t length) {
  constexpr char32_t kShortestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortestOfLength[length]) return false;
  if (code >= 0xD800 && code <= 0xDFFF) return false;
  return code <= 0x10FFFF;
}

// A byte with the eighth bit set as Alt and the key of its lower seven bits.
DecodedKey EightBitAlt(unsigned char byte) {
  if (auto scan = AltScanFor(byte & 0x7F)) return Key(ExtendedKey(*scan), 1);
  return Ignored(1);
}

// xterm's default Alt+letter in UTF-8: the letter with its eighth bit set, U+00E1 to U+00FA.
constexpr char32_t kFirstEightBitAlt = 0xE1, kLastEightBitAlt = 0xFA;

DecodedKey DecodeHighByte(std::string_view bytes, bool more_may_follow, InputEncoding encoding) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (encoding == InputEncoding::kEightBit) return EightBitAlt(lead);
  const std::size_t length = Utf8Length(lead);
  bool valid = length > 0;
  std::size_t available = 1;
  for (; valid && available < length && available < bytes.size(); ++available) {
    if ((static_cast<unsigned char>(bytes[available]) & 0xC0) != 0x80) valid = false;
  }
  if (valid && available < length) {
    if (more_may_follow) return NeedMore();
    valid = false;
  }
  if (valid) {
    char32_t code = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (bytes[i] & 0x3F);
    if (!IsWellFormed(code, length)) return Ignored(length);
    if (code >= kFirstEightBitAlt && code <= kLastEightBitAlt) {
      return Key(ExtendedKey(*AltScanFor(static_cast<unsigned char>(code - 0x80))), length);
    }
    const int byte = UnicodeToCp437(code);
    if (byte < 0) return Ignored(length);
    return Key(OrdinaryKey(static_cast<char>(byte)), length);
  }
  // Not UTF-8: a terminal that sends Alt as the eighth bit.
  return EightBitAlt(lead);
}

}  // namespace

std::optional<char> AltLetter(DosKey key) {
  if (!key.IsExtended()) return std::nullopt;
  for (std::size_t letter = 0; letter < kAltLetterScan.size(); ++letter) {
    if (kAltLetterScan[letter] == key.ScanCode()) return static_cast<char>('a' + letter);
  }
  return std::nullopt;
}

DecodedKey DecodeKey(std::string_view bytes, bool more_may_follow, InputEncoding encoding) {
  if (bytes.empty()) return NeedMore();
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first == keys::kEscape.Character()) return DecodeEscape(bytes, more_may_follow);
  if (first == 127) return Key(keys::kBackspace, 1);  // the Backspace of most terminals
  if (first >= 0x80) return DecodeHighByte(bytes, more_may_follow, encoding);
  if (first == 0) return Ignored(1);  // Ctrl+Space: DOS has no such key
  return Key(OrdinaryKey(static_cast<char>(first)), 1);
}

}  // namespace quillmark
