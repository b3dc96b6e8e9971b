#pragma once
// A row of the daily-limits table: six values read from the comma-separated file, each
// kept as the text it was written as.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/text_reader.h"

namespace quillmark {

// The six values of a row by their names in the record layouts, in the order they are read.
inline constexpr std::array<std::string_view, 6> kDailyLimitFieldNames = {
    "LimitSecurity", "TimePerDay", "CallsPerDay", "TimePerCall", "FilesPerDay", "BytesPerDay"};

// True when the number the text begins with is zero: "0", "00", "0.0", "" and a text that
// does not begin with a number all read as zero; "060" does not.
bool ReadsAsZero(std::string_view text);

// The text a value is shown as: "None" for a zero-reading value, else the text unchanged.
std::string ShownLimitValue(std::string_view text);

// The next six values into `values`, as written, in the order of kDailyLimitFieldNames. A
// file that ends before the sixth value is a run-time fault.
void ReadDailyLimitRow(CommaValueReader& reader, std::vector<std::string>& values);

}  // namespace quillmark
