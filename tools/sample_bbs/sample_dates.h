#pragma once
// Calendar days as numbers, and the BBS's MM-DD-YY date text.
#include <string>

namespace quillmark::sample {

// Days since 1 January 1970 of a proleptic Gregorian date.
int DayNumber(int year, int month, int day);
// "MM-DD-YY" for a day number.
std::string DateText(int day_number);

}  // namespace quillmark::sample
