#include "batch/iso_dates.h"

#include <cstring>

#include "base/ascii_text.h"
#include "base/number_text.h"

namespace quillmark {

namespace {

constexpr int kYearsAheadAtMost = 20;

// The two digits at `offset`, or -1.
int TwoDigitsAt(std::string_view text, std::size_t offset) {
  if (offset + 2 > text.size() || !IsAsciiDigit(text[offset]) || !IsAsciiDigit(text[offset + 1])) return -1;
  return (text[offset] - '0') * 10 + (text[offset + 1] - '0');
}

// The same where the text is known to be long enough: a byte below '0' wraps around
// above 9, so one comparison a digit tells whether it is one.
int TwoDigits(const char* at) {
  const unsigned tens = static_cast<unsigned char>(at[0]) - unsigned{'0'};
  const unsigned ones = static_cast<unsigned char>(at[1]) - unsigned{'0'};
  return tens <= 9 && ones <= 9 ? static_cast<int>(tens * 10 + ones) : -1;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must already be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A date as one number that orders as the dates do (a month and day are below 100).
constexpr long long Ordinal(const CalendarDate& date) { return (date.year * 100LL + date.month) * 100 + date.day; }

bool IsLater(const CalendarDate& a, const CalendarDate& b) { return Ordinal(a) > Ordinal(b); }

// The latest year ending in `two_digits` that puts month and day no later than `latest`.
int YearNoLaterThan(int two_digits, int month, int day, const CalendarDate& latest) {
  // With `latest` in May 2024, 58 gives 2024 - 66 = 1958. 24 gives 2024, but a September date
  // would then be later than `latest`, so it drops to 1924. The added 100 keeps the remainder from
  // going negative.
  int year = latest.year - ((latest.year - two_digits) % 100 + 100) % 100;
  if (IsLater({year, month, day}, latest)) year -= 100;
  return year;
}

// 0 to 99 as two digits.
char* PutTwoDigits(int value, char* at) {
  // Two bytes a step from the table of pairs, with no division for each digit.
  std::memcpy(at, digits::kPairs.data() + static_cast<std::size_t>(value) * 2, 2);
  return at + 2;
}

// Four digits; a year outside 0 to 9999 (only a host clock far off gives one) digit by digit
// as ever, whatever that makes of it.
char* PutYear(int year, char* at) {
  if (year >= 0 && year <= 9999) return PutTwoDigits(year % 100, PutTwoDigits(year / 100, at));
  for (int i = 3; i >= 0; --i, year /= 10) at[i] = static_cast<char>('0' + year % 10);
  return at + 4;
}

// "HH:MM:00" after the date, or alone for a time of day.
char* PutTimeWithSeconds(int hour, int minute, char* at) {
  at = PutTwoDigits(hour, at);
  *at++ = ':';
  at = PutTwoDigits(minute, at);
  std::memcpy(at, ":00", 3);
  return at + 3;
}

}  // namespace

std::optional<CalendarDate> DateOfDateText(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
  const int month = TwoDigitsAt(text, 0);
  const int day = TwoDigitsAt(text, 3);
  const int high = TwoDigitsAt(text, 6);
  const int low = TwoDigitsAt(text, 8);
  if (month < 1 || month > 12 || day < 1 || high < 0 || low < 0) return std::nullopt;
  const int year = high * 100 + low;
  if (day > DaysInMonth(year, month)) return std::nullopt;
  return CalendarDate{year, month, day};
}

namespace {

// "HH:MM" as "HH:MM:00".
char* PutIsoTime(std::string_view stored, char* at) {
  const int hour = TwoDigitsAt(stored, 0);
  const int minute = TwoDigitsAt(stored, 3);
  if (stored.size() != 5 || stored[2] != ':' || hour < 0 || hour > 23 || minute < 0 || minute > 59) return nullptr;
  return PutTimeWithSeconds(hour, minute, at);
}

}  // namespace

char* PutIsoDate(std::string_view stored, StoredDateKind kind, const CalendarDate& today, char* at) {
  if (kind == StoredDateKind::kTimeOfDay) return PutIsoTime(stored, at);
  const bool with_time = kind == StoredDateKind::kPastAndTime;
  const std::size_t length = with_time ? 14 : 8;
  if (stored.size() != length || stored[2] != '-' || stored[5] != '-') return nullptr;
  const char* const text = stored.data();
  const int month = TwoDigits(text);
  const int day = TwoDigits(text + 3);
  const int two_digit_year = TwoDigits(text + 6);
  if (month < 1 || month > 12 || day < 1 || two_digit_year < 0) return nullptr;
  int hour = 0;
  int minute = 0;
  if (with_time) {
    hour = TwoDigits(text + 9);
    minute = TwoDigits(text + 12);
    if (stored[8] != ' ' || stored[11] != ':' || hour < 0 || hour > 23 || minute < 0 || minute > 59) return nullptr;
  }
  const CalendarDate latest =
      kind == StoredDateKind::kAhead ? CalendarDate{today.year + kYearsAheadAtMost, today.month, today.day} : today;
  // 02-29 of a year that is no leap year is checked against the year chosen.
  const int year = YearNoLaterThan(two_digit_year, month, day, latest);
  if (day > DaysInMonth(year, month)) return nullptr;
  at = PutYear(year, at);
  *at++ = '-';
  at = PutTwoDigits(month, at);
  *at++ = '-';
  at = PutTwoDigits(day, at);
  if (!with_time) return at;
  *at++ = 'T';
  return PutTimeWithSeconds(hour, minute, at);
}

}  // namespace quillmark
