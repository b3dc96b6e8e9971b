#pragma once
// Every kind of field a record layout is written with, each in one place: its display text
// (the view, the printed output), its typed value and its column's type (the exports). A
// new kind is one more function here.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/number_text.h"
#include "reports/field_pieces.h"

namespace quillmark::field {

namespace kind {
constexpr std::size_t LongestText(std::span<const CodeWord> codes, std::string_view otherwise) {
  std::size_t most = otherwise.size();
  for (const CodeWord& code : codes) most = code.text.size() > most ? code.text.size() : most;
  return most;
}
constexpr std::size_t AtLeast(std::size_t most, std::size_t bytes) { return most > bytes ? most : bytes; }

constexpr bool IsOne(std::int16_t stored) { return stored == 1; }
constexpr bool IsZero(std::int16_t stored) { return stored == 0; }
constexpr bool IsNonzero(std::int16_t stored) { return stored != 0; }

// A 16-bit flag shown "Yes" where `kYes` holds for its stored value, else "No"; a boolean.
template <bool (*kYes)(std::int16_t)>
constexpr FieldRule YesOrNo(std::size_t offset, StoredFlag flag) {
  return {.put_text = [](const FieldRule& rule, std::string_view record, std::string_view, char* at) {
            return PutYesOrNo(kYes(Int16At(record, rule.offset)), at);
          },
          .value_of = [](const FieldRule& rule, std::string_view record, std::string_view, char*) {
            return FieldValue::Flag(kYes(Int16At(record, rule.offset)));
          },
          .type = ColumnType::kBoolean, .offset = offset, .width = 2, .most_bytes = 3, .true_word = "Yes",
          .value_flag = flag};
}

// A stored code shown as its word (an unlisted one as `otherwise`, else as its short number
// text); the value is the word, an unlisted one without a word its digits.
constexpr FieldRule Code(FieldRule::PutText put_text, FieldRule::ValueOf value_of, std::size_t offset,
                         std::span<const CodeWord> codes, std::string_view otherwise, StoredNumber code) {
  return {.put_text = put_text, .value_of = value_of, .offset = offset, .width = 2, .codes = codes,
          .otherwise = otherwise, .most_bytes = AtLeast(LongestText(codes, otherwise), kMostNumberTextBytes),
          .shows_code_word = true, .value_code = code};
}
}  // namespace kind

// A fixed text: the bytes before its NUL.
constexpr FieldRule Text(std::size_t offset, std::size_t width) {
  return {.put_text = [](const FieldRule& rule, std::string_view record, std::string_view, char* at) {
            return PutFixedText(record, rule.offset, rule.width, at);
          },
          .value_of = [](const FieldRule& rule, std::string_view record, std::string_view, char*) {
            return FieldValue::Text(FixedTextOf(record, rule.offset, rule.width));
          },
          .offset = offset, .width = width, .most_bytes = width, .value_text = StoredText::kFixed};
}

// A raw text: shown with every byte of its width, NULs and all; its value ends at its
// first NUL.
constexpr FieldRule Raw(std::size_t offset, std::size_t width) {
  return {.put_text = [](const FieldRule& rule, std::string_view record, std::string_view, char* at) {
            return PutRawText(record, rule.offset, rule.width, at);
          },
          .value_of = [](const FieldRule& rule, std::string_view record, std::string_view, char*) {
            return FieldValue::Text(RawTextOf(record, rule.offset, rule.width));
          },
          .offset = offset, .width = width, .most_bytes = width, .value_text = StoredText::kRaw};
}

// A fixed text, shown as `otherwise` when it is empty; its value is the text itself.
constexpr FieldRule TextOr(std::size_t offset, std::size_t width, std::string_view otherwise) {
  return {.put_text = [](const FieldRule& rule, std::string_view record, std::string_view, char* at) {
            const std::string_view text = FixedTextOf(record, rule.offset, rule.width);
            return PutText(text.empty() ? rule.otherwise : text, at);
          },
          .value_of = [](const FieldRule& rule, std::string_view record, std::string_view, char*) {
            return FieldValue::Text(FixedTextOf(record, rule.offset, rule.width));
          },
          .offset = offset, .width = width, .otherwise = otherwise,
          .most_bytes = kind::AtLeast(width, otherwise.size()), .value_text = StoredText::kFixed};
}

// A signed number of 16 or 32 bits: its number text; an integer.
constexpr FieldRule Number16(std::size_t offset) {
  return {.put_text = [](const FieldRule& rule, std::string_view record, std::string_view, char* at) {
            return PutNumberText(Int16At(record, rule.offset), at);
          },
          .value_of = [](const FieldRule& rule, std::string_view record, std::string_view, char*) {
            return FieldValue::Number(Int16At(record, rule.offset));
          },
          .type = ColumnType::kInteger, .offset = offset, .width = 2, .most_bytes = kMostNumberTextBytes,
          .value_number = StoredNumber::kSigned};
}
constexpr FieldRule Number32(std::size_t offset) {
  return {.put_text = [](const FieldRule& rule, std::string_view record, std::string_view, char* at) {
            return PutNumberText(Int32At(record, rule.offset), at);
          },
          .value_of = [](const FieldRule& rule, std::string_view record, std::string_view, char*) {
            return FieldValue::Number(Int32At(record, rule.offset));
          },
          .type = ColumnType::kInteger, .offset = offset, .width = 4, .most_bytes = kMostNumberTextBytes,
          .value_number = StoredNumber::kSigned};
}

constexpr FieldRule YesIfOne(std::size_t offset) { return kind::YesOrNo<kind::IsOne>(offset, StoredFlag::kOne); }
constexpr FieldRule YesIfZero(std::size_t offset) { return kind::YesOrNo<kind::IsZero>(offset, StoredFlag::kZero); }
constexpr FieldRule YesIfNonzero(std::size_t offset) {
  return kind::YesOrNo<kind::IsNonzero>(offset, StoredFlag::kNonzero);
}

// Shown as YesIfZero; its name says the opposite of its line (SkipWaitingMsgCheck under
// "Check for Waiting Msgs"), so its value is true where the line shows No.
constexpr FieldRule OppositeFlag(std::size_t offset) {
  FieldRule made = YesIfZero(offset);
  made.value_of = [](const FieldRule& rule, std::string_view record, std::string_view, char*) {
    return FieldValue::Flag(Int16At(record, rule.offset) != 0);
  };
  made.value_flag = StoredFlag::kNonzero;
  made.true_word = "No";
  return made;
}

// The password: always the mask, whatever is stored; no value, and never exported.
constexpr FieldRule Password() {
  return {.put_text = [](const FieldRule&, std::string_view, std::string_view, char* at) {
            return PutText(kPasswordMask, at);
          },
          .value_of = [](const FieldRule&, std::string_view, std::string_view, char*) { return FieldValue(); },
          .most_bytes = kPasswordMask.size(), .secret = true};
}

// A signed 16-bit code; an unlisted one without `otherwise` shows its short number text.
constexpr FieldRule Code16(std::size_t offset, std::span<const CodeWord> codes, std::string_view otherwise = {}) {
  return kind::Code(
      [](const FieldRule& rule, std::string_view record, std::string_view, char* at) {
        return PutCodeText(rule, Int16At(record, rule.offset), false, at);
      },
      [](const FieldRule& rule, std::string_view record, std::string_view, char* room) {
        return CodeValue(rule, Int16At(record, rule.offset), room);
      },
      offset, codes, otherwise, StoredNumber::kSigned);
}

// An unsigned 16-bit code; an unlisted one without `otherwise` shows its bare digits.
constexpr FieldRule CodeU16(std::size_t offset, std::span<const CodeWord> codes, std::string_view otherwise = {}) {
  return kind::Code(
      [](const FieldRule& rule, std::string_view record, std::string_view, char* at) {
        return PutCodeText(rule, UInt16At(record, rule.offset), true, at);
      },
      [](const FieldRule& rule, std::string_view record, std::string_view, char* room) {
        return CodeValue(rule, UInt16At(record, rule.offset), room);
      },
      offset, codes, otherwise, StoredNumber::kUnsigned16);
}

// Shown as CodeU16, over codes whose words are their own digits (baud rates): the value is
// the stored number; an integer.
constexpr FieldRule NumberCode(std::size_t offset, std::span<const CodeWord> codes) {
  FieldRule made = CodeU16(offset, codes);
  made.value_of = [](const FieldRule& rule, std::string_view record, std::string_view, char*) {
    return FieldValue::Number(UInt16At(record, rule.offset));
  };
  made.type = ColumnType::kInteger;
  made.value_number = StoredNumber::kUnsigned16;
  return made;
}

// Shown as Code16, over a letter's character code: the value is a listed code's word, an
// unlisted letter itself ("z"), an unlisted code that is no letter its digits, and 0 none
// at all (the word of every other value, "None", says only that no letter is listed).
constexpr FieldRule LetterCode(std::size_t offset, std::span<const CodeWord> codes, std::string_view otherwise) {
  FieldRule made = Code16(offset, codes, otherwise);
  made.value_of = [](const FieldRule& rule, std::string_view record, std::string_view, char* room) {
    const std::int16_t stored = Int16At(record, rule.offset);
    if (ListedCode(rule, stored)) return CodeValue(rule, stored, room);
    if (stored == 0) return FieldValue();
    if (stored > ' ' && stored < 0x7F) {
      *room = static_cast<char>(stored);
      return FieldValue::Text({room, 1});
    }
    return DigitsValue(stored, room);
  };
  return made;
}

// Shown as Code16, a code of two words read as a flag: true for a listed value (PageBell:
// 1 is On; NoPrivatePosts: 1 is No under "Allow Private Posts").
constexpr FieldRule ListedFlag(std::size_t offset, std::span<const CodeWord> codes, std::string_view otherwise) {
  FieldRule made = Code16(offset, codes, otherwise);
  made.value_of = [](const FieldRule& rule, std::string_view record, std::string_view, char*) {
    return FieldValue::Flag(ListedCode(rule, Int16At(record, rule.offset)) != nullptr);
  };
  made.type = ColumnType::kBoolean;
  made.true_word = codes.empty() ? std::string_view() : codes.front().text;
  return made;
}

// The same, true for every unlisted value (ChatUnavailable: 0 is Available).
constexpr FieldRule UnlistedFlag(std::size_t offset, std::span<const CodeWord> codes, std::string_view otherwise) {
  FieldRule made = Code16(offset, codes, otherwise);
  made.value_of = [](const FieldRule& rule, std::string_view record, std::string_view, char*) {
    return FieldValue::Flag(ListedCode(rule, Int16At(record, rule.offset)) == nullptr);
  };
  made.type = ColumnType::kBoolean;
  made.true_word = otherwise;
  return made;
}

// A counter of the day (16 or 32 bits by its width) shown as its short number text when the
// day of the month of the MM-DD date at `day_offset` is today's, else 0. Its value is the
// count as stored, the same on whichever day it is read: the rule compares only the day of
// the month, so a call years ago on today's day would count as today's. An integer.
constexpr FieldRule SameDayCount(std::size_t offset, std::size_t width, std::size_t day_offset) {
  return {.put_text = [](const FieldRule& rule, std::string_view record, std::string_view today, char* at) {
            return PutShortNumberText(SameDayCountOf(rule, record, today), at);
          },
          .value_of = [](const FieldRule& rule, std::string_view record, std::string_view, char*) {
            return FieldValue::Number(rule.width == 4 ? Int32At(record, rule.offset) : Int16At(record, rule.offset));
          },
          .type = ColumnType::kInteger, .offset = offset, .width = width, .day_offset = day_offset,
          .most_bytes = kMostNumberTextBytes,
          .value_note = "as stored", .value_number = StoredNumber::kSigned};
}

// A text field shown as `rule` shows it that holds a stored MM-DD-YY date: one that cannot
// lie ahead (a birth, a first call), the same followed by " HH:MM" (the last call), or one
// that may lie up to 20 years ahead (an expiry). Its value is the stored text; the exports
// form the date.
constexpr FieldRule PastDate(FieldRule rule) {
  rule.type = ColumnType::kDate;
  rule.date = StoredDateKind::kPast;
  return rule;
}
constexpr FieldRule PastDateTime(FieldRule rule) {
  rule.type = ColumnType::kDateTime;
  rule.date = StoredDateKind::kPastAndTime;
  return rule;
}
constexpr FieldRule DateAhead(FieldRule rule) {
  rule.type = ColumnType::kDate;
  rule.date = StoredDateKind::kAhead;
  return rule;
}
// The same for a stored HH:MM time of day (an event's).
constexpr FieldRule TimeOfDay(FieldRule rule) {
  rule.type = ColumnType::kTime;
  rule.date = StoredDateKind::kTimeOfDay;
  return rule;
}

}  // namespace quillmark::field
