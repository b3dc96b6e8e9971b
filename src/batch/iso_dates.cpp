#include "batch/iso_dates.h"

#include "base/ascii_text.h"

namespace quillmark {

namespace {

constexpr int kYearsAheadAtMost = 20;

// The two digits at `offset`, or -1.
int TwoDigitsAt(std::string_view text, std::size_t offset) {
  if (offset + 2 > text.size() || !IsAsciiDigit(text[offset]) || !IsAsciiDigit(text[offset + 1])) return -1;
  return (text[offset] - '0') * 10 + (text[offset + 1] - '0');
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsLater(const CalendarDate& a, const CalendarDate& b) {
  if (a.year != b.year) return a.year > b.year;
  if (a.month != b.month) return a.month > b.month;
  return a.day > b.day;
}

// The latest year ending in `two_digits` that puts month and day no later than `latest`.
int YearNoLaterThan(int two_digits, int month, int day, const CalendarDate& latest) {
  int year = latest.year - ((latest.year - two_digits) % 100 + 100) % 100;
  if (IsLater({year, month, day}, latest)) year -= 100;
  return year;
}

char* PutDigits(int value, int digits, char* at) {
  for (int i = digits - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
  return at + digits;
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
  at = PutDigits(hour, 2, at);
  *at++ = ':';
  at = PutDigits(minute, 2, at);
  *at++ = ':';
  return PutDigits(0, 2, at);
}

}  // namespace

char* PutIsoDate(std::string_view stored, StoredDateKind kind, const CalendarDate& today, char* at) {
  if (kind == StoredDateKind::kTimeOfDay) return PutIsoTime(stored, at);
  const bool with_time = kind == StoredDateKind::kPastAndTime;
  const std::size_t length = with_time ? 14 : 8;
  if (stored.size() != length || stored[2] != '-' || stored[5] != '-') return nullptr;
  const int month = TwoDigitsAt(stored, 0);
  const int day = TwoDigitsAt(stored, 3);
  const int two_digit_year = TwoDigitsAt(stored, 6);
  if (month < 1 || month > 12 || day < 1 || two_digit_year < 0) return nullptr;
  int hour = 0;
  int minute = 0;
  if (with_time) {
    hour = TwoDigitsAt(stored, 9);
    minute = TwoDigitsAt(stored, 12);
    if (stored[8] != ' ' || stored[11] != ':' || hour < 0 || hour > 23 || minute < 0 || minute > 59) return nullptr;
  }
  const CalendarDate latest =
      kind == StoredDateKind::kAhead ? CalendarDate{today.year + kYearsAheadAtMost, today.month, today.day} : today;
  // 02-29 of a year that is no leap year is checked against the year chosen.
  const int year = YearNoLaterThan(two_digit_year, month, day, latest);
  if (day > DaysInMonth(year, month)) return nullptr;
  at = PutDigits(year, 4, at);
  *at++ = '-';
  at = PutDigits(month, 2, at);
  *at++ = '-';
  at = PutDigits(day, 2, at);
  if (!with_time) return at;
  *at++ = 'T';
  at = PutDigits(hour, 2, at);
  *at++ = ':';
  at = PutDigits(minute, 2, at);
  *at++ = ':';
  return PutDigits(0, 2, at);
}

}  // namespace quillmark
