// A field's typed value and its display text, side by side: both come from the same bytes
// by the same rule, so wherever the display shows the value, the two say the same.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "field_text.h"
#include "reports/fields.h"
#include "table_case.h"

namespace quillmark {
namespace {

using testing::DecodeField;

// Reads the same bytes twice, once as display text through DecodeField and once as a typed value
// through ValueOfField, and checks that the two agree. The small builders at the top make the
// stored bytes, low byte first, and the expected values. ValueText and WithoutSpacing then bring
// value and display to a common form for comparison. The last two tests cover a text without its
// end, and ValueOfLine, which applies a line's own value rule on top of its field rule.
std::string Word(int value) { return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)}; }
// The low half goes first: 70000 is 0x11170, stored as the bytes 70 11 01 00.
std::string Long(int value) { return Word(value & 0xFFFF) + Word((value >> 16) & 0xFFFF); }

FieldValue Text(std::string_view bytes) { return FieldValue::Text(bytes); }
FieldValue Number(long long value) { return FieldValue::Number(value); }
FieldValue Flag(bool yes) { return FieldValue::Flag(yes); }

std::string WithoutSpacing(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  // A text of nothing but blanks is empty by now and the search gives npos. The min turns that
  // into the text's size, for which substr returns an empty text instead of throwing.
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// The value as the display would write it, without the blanks and NULs of the display's
// spacing.
std::string ValueText(const FieldValue& value) {
  switch (value.kind) {
    case FieldValue::Kind::kText: return WithoutSpacing(std::string(value.text));
    case FieldValue::Kind::kNumber: return std::to_string(value.number);
    case FieldValue::Kind::kFlag: return value.flag ? "Yes" : "No";
    case FieldValue::Kind::kNull: break;
  }
  return "";
}

constexpr CodeWord kDays[] = {{0, "Sunday"}, {7, "Every Day"}};
constexpr CodeWord kIrq[] = {{0, " Standard"}};
// 57600 doesn't fit a signed 16-bit number, where its bytes would read as -7936, so this table
// goes with the unsigned CodeU16.
constexpr CodeWord kRates[] = {{300, "300"}, {57600, "57600"}};

TEST(FieldValue, IsWhatTheDisplayTextShowsForEveryRuleKind) {
  // A rule and a record; the display text and the value.
  using Row = testing::Case<std::tuple<FieldRule, std::string>, std::tuple<std::string, FieldValue>>;
  const std::string today = "05-28-1995";
  const Row shows_its_value[] = {
      {{field::Text(0, 8), std::string("Ann Lee\0", 8)}, {"Ann Lee", Text("Ann Lee")}, "a fixed text"},
      {{field::Text(0, 8), std::string(8, '\0')}, {"", Text("")}, "an empty fixed text"},
      {{field::Text(0, 4), std::string("M\x81r\0", 4)}, {"M\x81r", Text("M\x81r")}, "code page 437 bytes stay bytes"},
      {{field::Raw(0, 9), std::string("01-02-93\0", 9)}, {std::string("01-02-93\0", 9), Text("01-02-93")},
       "a raw text: the display keeps its NUL"},
      {{field::Raw(0, 6), "04:00"}, {std::string("04:00\0", 6), Text("04:00")}, "a raw text in a short record"},
      {{field::Number16(0), Word(100)}, {" 100 ", Number(100)}, "a 16-bit number"},
      {{field::Number16(0), Word(-7)}, {"-7 ", Number(-7)}, "a negative one"},
      {{field::Number32(0), Long(70000)}, {" 70000 ", Number(70000)}, "a 32-bit number"},
      {{field::YesIfOne(0), Word(1)}, {"Yes", Flag(true)}, "Yes only for 1"},
      {{field::YesIfOne(0), Word(2)}, {"No", Flag(false)}, "not for 2"},
      {{field::YesIfZero(0), Word(0)}, {"Yes", Flag(true)}, "Yes only for 0"},
      {{field::YesIfNonzero(0), Word(-3)}, {"Yes", Flag(true)}, "Yes for any nonzero value"},
      {{field::Code16(0, kDays), Word(7)}, {"Every Day", Text("Every Day")}, "a listed code"},
      {{field::Code16(0, kDays), Word(9)}, {" 9", Text("9")},
       "an unlisted code shows its number; its value is its digits"},
      {{field::Code16(0, kDays, "Other"), Word(9)}, {"Other", Text("Other")},
       "an unlisted code with a word for all others"},
      {{field::Code16(0, kIrq), Word(0)}, {" Standard", Text("Standard")},
       "a word with the line's blank: the value is without it"},
      {{field::CodeU16(0, kRates), Word(57600)}, {"57600", Text("57600")}, "an unsigned code"},
      {{field::CodeU16(0, kRates), Word(14400)}, {"14400", Text("14400")}, "an unlisted unsigned code"},
      {{field::TextOr(0, 9, "None"), std::string("12-31-99\0", 9)}, {"12-31-99", Text("12-31-99")}, "a text"},
      {{field::SameDayCount(0, 2, 2), Word(3) + "05-28-95"}, {" 3", Number(3)}, "a counter of today"},
  };
  // Where the display shows something else than the value.
  const Row shows_another_text[] = {
      {{field::Password(), "SECRET"}, {"********", {}}, "the password: the mask, no value"},
      {{field::TextOr(0, 9, "None"), std::string(9, '\0')}, {"None", Text("")},
       "an empty text: the display's word is not the value"},
      {{field::SameDayCount(0, 2, 2), Word(3) + "05-27-95"}, {" 0", Number(3)},
       "a counter of another day: shown 0, its value the stored count"},
  };
  const auto check = [&today](bool display_shows_value) {
    return [&today, display_shows_value](const FieldRule& rule, const std::string& record, const std::string& display,
                                         const FieldValue& expected) {
      EXPECT_EQ(DecodeField(rule, record, today), display);
      char room[kMostFormedValueBytes];
      const FieldValue value = ValueOfField(rule, record, today, room);
      EXPECT_EQ(value, expected);
      if (display_shows_value) {
        EXPECT_EQ(ValueText(value), WithoutSpacing(display));
      }
    };
  };
  testing::ForEachNamedCase(shows_its_value, check(true));
  testing::ForEachNamedCase(shows_another_text, check(false));
}

TEST(FieldValue, OfADamagedTextIsTheSameFaultAsItsDisplay) {
  const LineLayout line = {"UserName", "Name : ", field::Text(0, 4)};
  char room[kMostFormedValueBytes];
  EXPECT_THROW(ValueOfField(line.rule, "full", "", room), DamagedRecord);
  try {
    ValueOfLine(line, "full", "", room);
    ADD_FAILURE() << "a text field without its NUL has a value";
  } catch (const DamagedRecord& fault) {
    EXPECT_EQ(fault.Reason(), "its User Name has no end (no NUL byte)");
  }
}

TEST(FieldValue, OfAFlagOrCodeReadsAsItsKindSays) {
  constexpr static CodeWord kOn[] = {{1, "On"}};
  constexpr static CodeWord kAvailable[] = {{0, "Available"}};
  constexpr static CodeWord kProtocols[] = {{90, "Zmodem"}};
  // A rule and the number stored for it; the field's value and its column's type.
  const testing::Case<std::tuple<FieldRule, int>, std::tuple<FieldValue, ColumnType>> cases[] = {
      {{field::YesIfOne(0), 1}, {Flag(true), ColumnType::kBoolean}, "a flag named as its line"},
      {{field::OppositeFlag(0), 0}, {Flag(false), ColumnType::kBoolean}, "a flag named the other way"},
      {{field::ListedFlag(0, kOn, "Off"), 1}, {Flag(true), ColumnType::kBoolean}, "true for the listed word"},
      {{field::ListedFlag(0, kOn, "Off"), 5}, {Flag(false), ColumnType::kBoolean}, "false for any other"},
      {{field::UnlistedFlag(0, kAvailable, "Unavailable"), 3}, {Flag(true), ColumnType::kBoolean},
       "true for every unlisted value"},
      {{field::NumberCode(0, kRates), 14400}, {Number(14400), ColumnType::kInteger},
       "a code whose words are its digits"},
      {{field::LetterCode(0, kProtocols, "None"), 90}, {Text("Zmodem"), ColumnType::kText}, "a listed letter's word"},
      {{field::LetterCode(0, kProtocols, "None"), 'z'}, {Text("z"), ColumnType::kText}, "an unlisted letter itself"},
      {{field::LetterCode(0, kProtocols, "None"), 0}, {FieldValue(), ColumnType::kText}, "no letter at all"},
      {{field::LetterCode(0, kProtocols, "None"), 200}, {Text("200"), ColumnType::kText}, "a code that is no letter"},
  };
  testing::ForEachNamedCase(cases, [](const FieldRule& rule, int stored, const FieldValue& value, ColumnType type) {
    char room[kMostFormedValueBytes];
    EXPECT_EQ(ValueOfField(rule, Word(stored), "", room), value);
    EXPECT_EQ(rule.type, type);
  });
}

}  // namespace
}  // namespace quillmark
