// The shared field decoders every record layout is built from.
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <string>
#include <vector>

#include "base/runtime_fault.h"
#include "field_text.h"
#include "reports/fields.h"
#include "test_support.h"

namespace quillmark {
namespace {

using testing::DecodeField;

// Lays out a 16-bit field as a record stores it, low byte first: 0x9600 becomes 00 96. The masks
// serve negative values too (-2 becomes FE FF), and the braces make a two-character string, so a
// zero byte stays in it.
std::string Word(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// A number that is not negative has a blank where the minus sign would stand, and one blank
// follows the digits. The two long long limits are listed because the magnitude of LLONG_MIN does
// not fit in a long long.
TEST(Fields, NumberTexts) {
  const testing::Case<long long, std::string> cases[] = {
      {0, " 0 "},
      {1234, " 1234 "},
      {-1, "-1 "},
      {-32768, "-32768 "},
      {INT32_MIN, "-2147483648 "},
      {LLONG_MIN, "-9223372036854775808 "},
      {LLONG_MAX, " 9223372036854775807 "},
  };
  testing::ForEachCase(cases, [](long long value, const std::string& number_text) {
    EXPECT_EQ(NumberText(value), number_text);
    // The short form drops the trailing blank and keeps the sign column: " 1234 " becomes " 1234".
    EXPECT_EQ(ShortNumberText(value), number_text.substr(0, number_text.size() - 1));
  });
}

// The digits come two at a time from a table; around every change of digit count and at
// every limit of a stored width they must be what std::to_chars writes, after the sign place.
TEST(Fields, NumberTextsAtEveryDigitCountAndLimit) {
  std::vector<long long> values = {0, INT16_MIN, INT16_MAX, UINT16_MAX, INT32_MIN, INT32_MAX, UINT32_MAX,
                                   LLONG_MIN, LLONG_MIN + 1, LLONG_MAX};
  for (long long power = 1; power <= LLONG_MAX / 10; power *= 10) {
    for (const long long near : {power - 1, power, power + 1, 10 * power - 1}) {
      values.push_back(near);
      values.push_back(-near);
    }
  }
  for (int bit = 0; bit < 63; ++bit) values.push_back(1LL << bit);
  for (const long long value : values) {
    char digits[24];
    const auto magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const std::string expected =
        (value < 0 ? "-" : " ") + std::string(digits, std::to_chars(digits, digits + sizeof digits, magnitude).ptr);
    EXPECT_EQ(ShortNumberText(value), expected) << value;
    EXPECT_EQ(NumberText(value), expected + " ") << value;
  }
}

TEST(Fields, IntegersAreLittleEndianAndSigned) {
  // The record is 00 80 FF FF 00 00 00 80. The length 4 is needed because the last literal starts
  // with a NUL and would otherwise give an empty string.
  const std::string record = Word(0x8000) + Word(0xFFFF) + std::string("\x00\x00\x00\x80", 4);
  EXPECT_EQ(Int16At(record, 0), -32768);
  EXPECT_EQ(UInt16At(record, 0), 0x8000);
  EXPECT_EQ(Int16At(record, 2), -1);
  EXPECT_EQ(Int32At(record, 4), INT32_MIN);
  EXPECT_EQ(DecodeField(field::Number32(4), record), "-2147483648 ");
  EXPECT_EQ(DecodeField(field::Number16(2), record), "-1 ");
  // Past the end of a short record the bytes read as zeros.
  EXPECT_EQ(Int16At(record, 7), 0x80);
  // Offset 100 is wholly outside the 8 bytes. At offset 7 just the high byte was missing, which
  // turned 80 00 into a positive 128.
  EXPECT_EQ(DecodeField(field::Number16(100), record), " 0 ");
}

TEST(Fields, FlagRules) {
  // A stored value; the texts of Yes-if-one, Yes-if-zero and Yes-if-nonzero.
  const testing::Case<int, std::tuple<std::string, std::string, std::string>> cases[] = {
      {0, {"No", "Yes", "No"}}, {1, {"Yes", "No", "Yes"}}, {2, {"No", "No", "Yes"}},
      {-1, {"No", "No", "Yes"}}, {256, {"No", "No", "Yes"}, "the high byte counts too"},
  };
  testing::ForEachCase(cases, [](int stored, const std::string& yes_if_one, const std::string& yes_if_zero,
                                 const std::string& yes_if_nonzero) {
    // Word(256) is 00 01: a rule that looked at the low byte alone would take it for zero and
    // answer Yes for Yes-if-zero.
    const std::string record = Word(stored);
    EXPECT_EQ(DecodeField(field::YesIfOne(0), record), yes_if_one);
    EXPECT_EQ(DecodeField(field::YesIfZero(0), record), yes_if_zero);
    EXPECT_EQ(DecodeField(field::YesIfNonzero(0), record), yes_if_nonzero);
  });
}

TEST(Fields, FixedAndRawText) {
  // Bytes 0 to 4 hold a text with a NUL inside, 5 to 8 hold WXYZ, 9 and 10 are NULs; the record is
  // 11 bytes long.
  const std::string record = std::string("ab\0cd", 5) + "WXYZ" + std::string("\0\0", 2);
  EXPECT_EQ(DecodeField(field::Text(0, 5), record), "ab");
  EXPECT_EQ(DecodeField(field::Text(2, 3), record), "");
  EXPECT_EQ(DecodeField(field::Text(5, 5), record), "WXYZ");  // the NUL in the last byte
  // The search for the NUL stays inside the field: byte 9 is a NUL, but the four bytes from offset
  // 5 end before it.
  EXPECT_THROW(DecodeField(field::Text(5, 4), record), RuntimeFault);
  // A record that ends inside the field: the missing bytes are NULs.
  EXPECT_EQ(DecodeField(field::Text(7, 8), record), "YZ");
  EXPECT_EQ(DecodeField(field::Raw(0, 5), record), std::string("ab\0cd", 5));
  // Bytes 8 to 10 are Z and two NULs, and two more NULs stand in for bytes 11 and 12, so the raw
  // value keeps its full width.
  EXPECT_EQ(DecodeField(field::Raw(8, 5), record), std::string("Z\0\0\0\0", 5));
}

// The display text is copied a word at a time, its last word read where the field ends:
// for every width and every place of the first NUL (or none), in a whole record and in one
// that ends inside the field, it is the text the exports read.
TEST(Fields, FixedTextOfEveryWidthAndEndAgreesWithItsValue) {
  for (std::size_t width = 1; width <= 34; ++width) {
    for (std::size_t nul = 0; nul <= width; ++nul) {
      std::string field(width, '\0');
      for (std::size_t i = 0; i < width; ++i) field[i] = static_cast<char>('A' + i % 26);
      if (nul < width) field[nul] = '\0';
      for (std::size_t kept = 0; kept <= width; kept += width - kept > 3 ? 3 : 1) {
        const std::string record = "xyz" + field.substr(0, kept);
        const FieldRule rule = field::Text(3, width);
        SCOPED_TRACE("width " + std::to_string(width) + ", NUL at " + std::to_string(nul) + ", kept " +
                     std::to_string(kept));
        std::string value;
        try {
          value = std::string(FixedTextOf(record, 3, width));
        } catch (const DamagedRecord&) {
          EXPECT_THROW(DecodeField(rule, record), DamagedRecord);
          continue;
        }
        EXPECT_EQ(DecodeField(rule, record), value);
      }
    }
  }
}

TEST(Fields, PasswordIsAlwaysTheMask) {
  for (const std::string& record : {std::string(), std::string(16, 'P'), std::string("pw\0", 3)}) {
    EXPECT_EQ(DecodeField(field::Password(), record), "********");
  }
}

TEST(Fields, CodeTables) {
  static constexpr CodeWord kWords[] = {{1, "On"}, {-2, "Minus two"}};
  // 38400 does not fit in a signed 16-bit number, so this table needs the unsigned rule; read as
  // signed, 0x9600 would be -27136.
  static constexpr CodeWord kRates[] = {{300, "300"}, {38400, "38400"}};
  // A rule and the number stored; its text.
  const testing::Case<std::tuple<FieldRule, int>, std::string> cases[] = {
      {{field::Code16(0, kWords, "Off"), 1}, "On"},
      {{field::Code16(0, kWords, "Off"), 0}, "Off"},
      {{field::Code16(0, kWords, "Off"), -2}, "Minus two"},
      {{field::Code16(0, kWords), 7}, " 7", "no fallback word: the short number text"},
      {{field::Code16(0, kWords), -7}, "-7"},
      {{field::CodeU16(0, kRates), 300}, "300"},
      {{field::CodeU16(0, kRates), 0x9600}, "38400"},
      {{field::CodeU16(0, kRates), 14400}, "14400", "unlisted: the bare unsigned digits"},
      {{field::CodeU16(0, kRates), 0xFFFF}, "65535"},
      {{field::CodeU16(0, kRates, "Other"), 1}, "Other"},
  };
  testing::ForEachCase(cases, [](const FieldRule& rule, int stored, const std::string& text) {
    EXPECT_EQ(DecodeField(rule, Word(stored)), text);
  });
}

TEST(Fields, DecodeLinesFaultsBeforeReturningAnyLineAndNamesTheField) {
  static constexpr LineLayout kLayout[] = {{"SecurityLevel", "Number :", field::Number16(0)},
                                           {"CityState", "Text : ", field::Text(2, 2)}};
  EXPECT_EQ(DecodeLines(kLayout, Word(5) + std::string("x\0", 2)),
            (std::vector<ReportLine>{{"Number :", " 5 "}, {"Text : ", "x"}}));
  try {
    DecodeLines(kLayout, Word(5) + "xy");
    ADD_FAILURE() << "a text field without its NUL decoded";
  } catch (const DamagedRecord& fault) {
    // The reason uses the layout's field name split into words, not the printed label "Text : ".
    EXPECT_EQ(fault.Reason(), "its City State has no end (no NUL byte)");
  }
}

TEST(Fields, FieldNamesInWords) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"UserName", "User Name"},
      {"Alias", "Alias"},
      {"KBytesUploaded", "K Bytes Uploaded"},
      {"Allow300BaudCallers", "Allow 300 Baud Callers"},
      {"OtherPath10", "Other Path 10"},
      {"SkipWaitingMsgCheck", "Skip Waiting Msg Check"},
      {"CdRomArea", "Cd Rom Area"},
  };
  // A new word starts at a capital after the first letter and at a run of digits, which stays
  // whole: 300 is one word, while the K of KBytes stands alone.
  for (const auto& [name, words] : cases) EXPECT_EQ(FieldNameInWords(name), words) << name;
}

}  // namespace
}  // namespace quillmark
