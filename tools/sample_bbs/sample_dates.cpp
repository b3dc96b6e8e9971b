/*
 * Converts between calendar dates and day counts by splitting time into eras of 400 years, or
 * 146097 days, after which the Gregorian calendar repeats.
 */
#include "sample_bbs/sample_dates.h"

#include <cstdio>

namespace quillmark::sample {

// Howard Hinnant's days-from-civil and civil-from-days, on years that start in March.
int DayNumber(int year, int month, int day) {
  // Counting January and February as the end of the previous year puts the leap day last, where it
  // shifts no other month.
  year -= month <= 2;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int year_of_era = year - era * 400;
  const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

std::string DateText(int day_number) {
  const int shifted = day_number + 719468;
  const int era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const int day_of_era = shifted - era * 146097;
  // The corrections take out the leap days before the division: 14 March 1991 has day_of_era
  // 142822, and (142822 - 97 + 3 - 0) / 365 gives 391.
  const int year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int month_index = (5 * day_of_year + 2) / 153;
  const int day = day_of_year - (153 * month_index + 2) / 5 + 1;
  const int month = month_index < 10 ? month_index + 3 : month_index - 9;
  const int year = year_of_era + era * 400 + (month <= 2);
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", month, day, year % 100);
  return text;
}

}  // namespace quillmark::sample
