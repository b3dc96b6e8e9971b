#pragma once
// The board's stored MM-DD-YY dates (and "MM-DD-YY HH:MM" times) as ISO 8601, for the
// programs that read an export: 09-02-58 gives 1958-09-02, "06-28-96 07:42" 1996-06-28T07:42:00
// (with its seconds, which the board does not store: without them some readers take the
// value for a text, not a time); a stored time of day, "04:00", gives 04:00:00.
//
// A two-digit year takes the century that puts the date where it can lie: a date that can
// only lie in the past (a birth, a call, the board's starting date) no later than today; a
// date that may lie ahead (a subscription's expiry) no later than 20 years from today.
#include <cstddef>
#include <optional>
#include <string_view>

#include "reports/field_value.h"

namespace quillmark {

struct CalendarDate {
  int year;
  int month;
  int day;
};

// The date of the current date text, MM-DD-YYYY; nothing when it is not one.
std::optional<CalendarDate> DateOfDateText(std::string_view mm_dd_yyyy);

// The most bytes PutIsoDate writes: "YYYY-MM-DDTHH:MM:SS".
inline constexpr std::size_t kMostIsoDateBytes = 19;

// The stored text (a date, or for kTimeOfDay a time) as ISO 8601 at `at`, returning where
// it ends; nullptr for an empty or unreadable text (a month or day that does not exist, a
// time past 23:59, anything after it), so no consumer is handed a date the board did not
// store.
char* PutIsoDate(std::string_view stored, StoredDateKind kind, const CalendarDate& today, char* at);

}  // namespace quillmark
