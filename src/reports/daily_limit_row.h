#pragma once
// A value of the daily-limits table, kept as the text it was written as: how it is shown
// and what it holds.
#include <string>
#include <string_view>

#include "reports/field_value.h"

namespace quillmark {

// True when the number the text begins with is zero: "0", "00", "0.0", "" and a text that
// does not begin with a number all read as zero; "060" does not.
bool ReadsAsZero(std::string_view text);

// The text a value is shown as: "None" for a zero-reading value, else the text unchanged.
std::string ShownLimitValue(std::string_view text);

// The typed value, for the exports: a zero-reading value (shown "None", no limit) is 0, a
// whole number as written ("060", "-3") that number, anything else the text as written.
FieldValue LimitValueOf(std::string_view written);

}  // namespace quillmark
