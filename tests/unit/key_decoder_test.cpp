// Terminal input bytes become DOS keys: tables of byte strings.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/key_decoder.h"
#include "table_case.h"

namespace quillmark {
namespace {

using Status = DecodedKey::Status;

// The bytes; the key and how many of the bytes it takes (0: all).
using KeyCase = testing::Case<std::string, std::tuple<DosKey, std::size_t>>;

std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x21 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      out += hex;
    }
  }
  return out;
}

void ExpectKeys(const std::vector<KeyCase>& cases) {
  testing::ForEachCase(cases, [](const std::string& bytes, DosKey key, std::size_t consumed) {
    const DecodedKey decoded = DecodeKey(bytes, true);
    ASSERT_EQ(decoded.status, Status::kKey);
    EXPECT_EQ(decoded.key, key);
    EXPECT_EQ(decoded.consumed, consumed == 0 ? bytes.size() : consumed);
  });
}

TEST(KeyDecoder, CursorKeysInTheirCsiAndSs3Forms) {
  ExpectKeys({
      {"\x1b[A", {ExtendedKey(72), 0}}, {"\x1bOA", {ExtendedKey(72), 0}},
      {"\x1b[B", {ExtendedKey(80), 0}}, {"\x1bOB", {ExtendedKey(80), 0}},
      {"\x1b[C", {ExtendedKey(77), 0}}, {"\x1b[D", {ExtendedKey(75), 0}},
      // Home and End: xterm's normal and application forms, and the VT220 ones.
      {"\x1b[H", {ExtendedKey(71), 0}}, {"\x1bOH", {ExtendedKey(71), 0}},
      {"\x1b[1~", {ExtendedKey(71), 0}}, {"\x1b[7~", {ExtendedKey(71), 0}},
      {"\x1b[F", {ExtendedKey(79), 0}}, {"\x1bOF", {ExtendedKey(79), 0}},
      {"\x1b[4~", {ExtendedKey(79), 0}}, {"\x1b[8~", {ExtendedKey(79), 0}},
      {"\x1b[5~", {ExtendedKey(73), 0}}, {"\x1b[6~", {ExtendedKey(81), 0}},
      {"\x1b[2~", {ExtendedKey(82), 0}}, {"\x1b[3~", {ExtendedKey(83), 0}},
      // Modified: Shift gives the plain key, Ctrl and Alt their own codes.
      {"\x1b[1;2A", {ExtendedKey(72), 0}}, {"\x1b[1;5A", {ExtendedKey(141), 0}},
      {"\x1b[1;3A", {ExtendedKey(152), 0}}, {"\x1b[1;5H", {ExtendedKey(119), 0}},
      {"\x1b[1;5F", {ExtendedKey(117), 0}}, {"\x1b[5;5~", {ExtendedKey(132), 0}},
      // Only the first key of a burst is taken.
      {"\x1b[A\x1b[B", {ExtendedKey(72), 3}},
  });
}

TEST(KeyDecoder, FunctionKeysPlainAndWithShiftAltCtrl) {
  // The function key's number; its PC scan codes plain, with Shift, with Ctrl and with Alt.
  const testing::Case<int, std::tuple<int, int, int, int>> keys[] = {
      {1, {59, 84, 94, 104}},   {2, {60, 85, 95, 105}},     {3, {61, 86, 96, 106}},    {4, {62, 87, 97, 107}},
      {5, {63, 88, 98, 108}},   {6, {64, 89, 99, 109}},     {7, {65, 90, 100, 110}},   {8, {66, 91, 101, 111}},
      {9, {67, 92, 102, 112}},  {10, {68, 93, 103, 113}},   {11, {133, 135, 137, 139}}, {12, {134, 136, 138, 140}}};
  // xterm: F1-F4 as SS3 P..S (ESC [ 1 ; m P..S when modified), F5-F12 as ESC [ n ~.
  const int tilde_numbers[] = {0, 0, 0, 0, 15, 17, 18, 19, 20, 21, 23, 24};
  std::vector<KeyCase> cases;
  for (const auto& key : keys) {
    const int number = key.input;
    const auto& [plain, shift, ctrl, alt] = key.expected;
    const auto modified = [&](int modifier) {
      if (number <= 4) {
        const char final = static_cast<char>('P' + number - 1);
        if (modifier == 1) return std::string("\x1bO") + final;
        return "\x1b[1;" + std::to_string(modifier) + final;
      }
      const std::string tilde_number = std::to_string(tilde_numbers[number - 1]);
      if (modifier == 1) return "\x1b[" + tilde_number + "~";
      return "\x1b[" + tilde_number + ";" + std::to_string(modifier) + "~";
    };
    cases.push_back({modified(1), {ExtendedKey(plain), 0}});
    cases.push_back({modified(2), {ExtendedKey(shift), 0}});
    cases.push_back({modified(3), {ExtendedKey(alt), 0}});
    cases.push_back({modified(5), {ExtendedKey(ctrl), 0}});
  }
  // Other terminals' spellings of F1-F5.
  cases.push_back({"\x1b[11~", {ExtendedKey(59), 0}});
  cases.push_back({"\x1b[14~", {ExtendedKey(62), 0}});
  cases.push_back({"\x1b[[A", {ExtendedKey(59), 0}});
  cases.push_back({"\x1b[[E", {ExtendedKey(63), 0}});
  cases.push_back({"\x1bO5P", {ExtendedKey(94), 0}});
  ExpectKeys(cases);
}

TEST(KeyDecoder, CtrlF7IsZeroHundredAndUpperCasesToF10) {
  const DecodedKey decoded = DecodeKey("\x1b[18;5~", true);
  ASSERT_EQ(decoded.status, Status::kKey);
  EXPECT_EQ(decoded.key, ExtendedKey(100));
  EXPECT_EQ(UpperCased(decoded.key), ExtendedKey(68));
}

TEST(KeyDecoder, AltLettersEscZeroAndEightBitMeta) {
  ExpectKeys({
      {"\x1bp", {ExtendedKey(25), 0}}, {"\x1bP", {ExtendedKey(25), 0}},
      {"\x1bx", {ExtendedKey(45), 0}}, {"\x1bX", {ExtendedKey(45), 0}},
      {"\x1b" "e", {ExtendedKey(18), 0}}, {"\x1bs", {ExtendedKey(31), 0}},
      {"\x1b" "a", {ExtendedKey(30), 0}}, {"\x1bz", {ExtendedKey(44), 0}},
      {"\x1b" "1", {ExtendedKey(120), 0}},
      // Esc then 0 stands for F10, for terminals that keep F10 for their own menu.
      {"\x1b" "0", {ExtendedKey(68), 0}},
      // Alt as the eighth bit: bytes that do not start a UTF-8 character.
      {"\xF8", {ExtendedKey(45), 0}},
      {"\xE5" "a", {ExtendedKey(18), 1}},
      // Esc before a key that has no Alt form is the Esc key alone.
      {"\x1b\x1b[A", {OrdinaryKey(27), 1}},
  });
  // A lead byte that could start UTF-8 waits for more; alone it is Alt+letter.
  EXPECT_EQ(DecodeKey("\xF0", true).status, Status::kNeedMore);
  const DecodedKey meta_p = DecodeKey("\xF0", false);
  ASSERT_EQ(meta_p.status, Status::kKey);
  EXPECT_EQ(meta_p.key, ExtendedKey(25));
}

// A terminal left in a mouse mode by another program reports clicks, moves and wheel turns
// even though this program asks for none: every form is read whole and means no key.
TEST(KeyDecoder, MouseReportsAreReadWholeAndIgnored) {
  // The bytes; how many of them the report takes.
  const testing::Case<std::string, std::size_t> reports[] = {
      // X10: ESC [ M and three bytes of 32 plus button, column and row, whatever they are.
      {"\x1b[M !!", 6},              {"\x1b[M#*%", 6},                 {"\x1b[M`\xFF\xFF", 6},
      {"\x1b[M \x1b[", 6},           {"\x1b[M !!\r", 6},               {"\x1b[MMMM", 6},
      // SGR (1006): ESC [ < button ; column ; row, M for a press, m for a release.
      {"\x1b[<0;10;5M", 10},         {"\x1b[<0;10;5m", 10},            {"\x1b[<64;200;40000M", 16},
      {"\x1b[<35;1;1M\x1b[A", 10},
      // urxvt (1015): ESC [ button ; column ; row M.
      {"\x1b[32;10;5M", 10},         {"\x1b[35;300;200M", 13},
  };
  testing::ForEachCase(reports, [](const std::string& bytes, std::size_t consumed) {
    for (const bool more_may_follow : {true, false}) {
      const DecodedKey decoded = DecodeKey(bytes, more_may_follow);
      EXPECT_EQ(decoded.status, Status::kIgnored);
      EXPECT_EQ(decoded.consumed, consumed);
    }
  });
  // An X10 report cut short waits for its bytes, and is dropped whole when none come.
  for (const std::string bytes : {"\x1b[M", "\x1b[M ", "\x1b[M !"}) {
    SCOPED_TRACE("bytes " + Printable(bytes));
    EXPECT_EQ(DecodeKey(bytes, true).status, Status::kNeedMore);
    const DecodedKey dropped = DecodeKey(bytes, false);
    EXPECT_EQ(dropped.status, Status::kIgnored);
    EXPECT_EQ(dropped.consumed, bytes.size());
  }
  // Keypad Enter in application mode is SS3 M, not a mouse report.
  ExpectKeys({{"\x1bOM", {keys::kEnter, 0}}, {"\x1bOMx", {keys::kEnter, 3}}});
}

// xterm by default sends Alt+letter as the letter with its eighth bit set, which a UTF-8
// terminal sends as the character U+00E1 to U+00FA; a terminal in a locale that is not
// UTF-8 sends the byte itself.
TEST(KeyDecoder, XtermDefaultAltAsTheLetterWithTheEighthBit) {
  ExpectKeys({
      {"\xC3\xB0", {keys::kAltP, 0}},          // U+00F0 eth: Alt+P
      {"\xC3\xB8", {keys::kAltX, 0}},          // U+00F8: Alt+X
      {"\xC3\xA5", {keys::kAltE, 0}},          // U+00E5: Alt+E
      {"\xC3\xB3", {keys::kAltS, 0}},          // U+00F3: Alt+S
      {"\xC3\xA1", {ExtendedKey(30), 0}},      // U+00E1: Alt+A, the first
      {"\xC3\xBA", {ExtendedKey(44), 0}},      // U+00FA: Alt+Z, the last
      {"\xC3\xB0p", {keys::kAltP, 2}},
      // Just outside the range: the characters themselves.
      {"\xC3\xA0", {OrdinaryKey(static_cast<char>(133)), 0}},  // U+00E0 a grave
      {"\xC3\xBB", {OrdinaryKey(static_cast<char>(150)), 0}},  // U+00FB u circumflex
  });
  // One byte a key where the locale is not UTF-8: nothing waits for a second byte.
  const testing::Case<std::string, DosKey> eight_bit[] = {
      {"\xF0", keys::kAltP}, {"\xF8", keys::kAltX}, {"\xE1", ExtendedKey(30)}, {"\xFA", ExtendedKey(44)},
      {"\xF0\xB0", keys::kAltP}, {"\xC3\xB0", ExtendedKey(46)},  // 0xC3 is Alt+C there
  };
  testing::ForEachCase(eight_bit, [](const std::string& bytes, DosKey key) {
    const DecodedKey decoded = DecodeKey(bytes, true, InputEncoding::kEightBit);
    ASSERT_EQ(decoded.status, Status::kKey);
    EXPECT_EQ(decoded.key, key);
    EXPECT_EQ(decoded.consumed, 1u);
  });
  const DecodedKey no_alt_form = DecodeKey("\xA0", true, InputEncoding::kEightBit);
  EXPECT_EQ(no_alt_form.status, Status::kIgnored);
  EXPECT_EQ(no_alt_form.consumed, 1u);
}

TEST(KeyDecoder, LoneEscWaitsForMoreThenIsEsc) {
  EXPECT_EQ(DecodeKey("\x1b", true).status, Status::kNeedMore);
  const DecodedKey escape = DecodeKey("\x1b", false);
  ASSERT_EQ(escape.status, Status::kKey);
  EXPECT_EQ(escape.key, OrdinaryKey(27));
  EXPECT_EQ(escape.consumed, 1u);
}

TEST(KeyDecoder, IncompleteSequencesNeedMore) {
  for (const std::string bytes : {"\x1b[", "\x1b[1", "\x1b[1;5", "\x1b[18;", "\x1bO", "\x1bO5", "\x1b[[", "\xC3",
                                  "\xE2\x96"}) {
    SCOPED_TRACE("bytes " + Printable(bytes));
    EXPECT_EQ(DecodeKey(bytes, true).status, Status::kNeedMore);
  }
  // When nothing more comes, an unfinished sequence is dropped whole rather than typed.
  const DecodedKey dropped = DecodeKey("\x1b[1;5", false);
  EXPECT_EQ(dropped.status, Status::kIgnored);
  EXPECT_EQ(dropped.consumed, 5u);
}

TEST(KeyDecoder, UnknownSequencesAreIgnoredWhole) {
  // The bytes; how many of them are dropped.
  const testing::Case<std::string, std::size_t> unknowns[] = {
      {"\x1b[99~", 5},          {"\x1b[99~a", 5},      {"\x1b[200~", 6},  // bracketed paste start
      {"\x1b[?1;2c", 7},        {"\x1b[1;5Z", 6},      {"\x1bOz", 3},
      {"\x1b[[Z", 4},           {"\xE2\x82\xAC", 3},  // the euro sign: no code page 437 glyph
      {std::string(1, '\0'), 1},
      // UTF-8 that is not well formed is dropped whole, never read as the character it
      // spells: overlong forms of 'A' and of the light shade, surrogates, and code points
      // past U+10FFFF.
      {"\xC1\x81", 2},          {"\xE0\x81\x81", 3},   {"\xF0\x80\x81\x81", 4},
      {"\xF0\x82\x96\x91", 4}, {"\xED\xA0\x80", 3},  {"\xED\xBF\xBF", 3},
      {"\xF4\x90\x80\x80", 4}, {"\xF7\xBF\xBF\xBF", 4},
  };
  testing::ForEachCase(unknowns, [](const std::string& bytes, std::size_t consumed) {
    const DecodedKey decoded = DecodeKey(bytes, true);
    EXPECT_EQ(decoded.status, Status::kIgnored);
    EXPECT_EQ(decoded.consumed, consumed);
  });
}

TEST(KeyDecoder, GivesUpOnASequenceLongerThanAnyTerminalSends) {
  const std::string digits(kLongestKeySequence, '1');
  for (const bool more_may_follow : {true, false}) {
    const DecodedKey decoded = DecodeKey("\x1b[" + digits + "~", more_may_follow);
    EXPECT_EQ(decoded.status, Status::kOverlong);
    EXPECT_EQ(decoded.consumed, kLongestKeySequence);
  }
  // The longest one that is still read, its final byte the last that fits.
  const DecodedKey longest = DecodeKey("\x1b[" + std::string(kLongestKeySequence - 6, '0') + "1;5A", true);
  ASSERT_EQ(longest.status, Status::kKey);
  EXPECT_EQ(longest.key, ExtendedKey(141));
}

TEST(KeyDecoder, OrdinaryKeysAndUtf8Characters) {
  ExpectKeys({
      {"a", {OrdinaryKey('a'), 0}},   {"ab", {OrdinaryKey('a'), 1}},
      {"\r", {OrdinaryKey(13), 0}},   {"\t", {OrdinaryKey(9), 0}},
      {"\x08", {OrdinaryKey(8), 0}},  {"\x7f", {OrdinaryKey(8), 0}},  // DEL is the Backspace key
      {"\x01", {OrdinaryKey(1), 0}},  {"\x1bOM", {OrdinaryKey(13), 0}},  // keypad Enter
      {"\xC3\xBC", {OrdinaryKey(static_cast<char>(129)), 0}},   // ü (é and the like are Alt: see below)
      {"\xC2\xA3", {OrdinaryKey(static_cast<char>(156)), 0}},   // £
      {"\xE2\x96\x91", {OrdinaryKey(static_cast<char>(176)), 0}},  // light shade
      {"\xC3\xBCz", {OrdinaryKey(static_cast<char>(129)), 2}},
      // The shortest forms at the edges of each length.
      {"\xC2\xA0", {OrdinaryKey(static_cast<char>(255)), 0}},       // U+00A0
      {"\xE2\x8C\x82", {OrdinaryKey(static_cast<char>(127)), 0}},  // U+2302, the house
  });
}

}  // namespace
}  // namespace quillmark
