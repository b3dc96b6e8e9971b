#include "reports/daily_limit_row.h"

#include <array>
#include <iterator>

#include "base/ascii_text.h"

namespace quillmark {

bool ReadsAsZero(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // The digits before and after a decimal point; whatever follows them (an exponent, a
  // unit, other text) cannot make a zero number nonzero.
  bool seen_point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !seen_point) {
      seen_point = true;
      continue;
    }
    if (!IsAsciiDigit(c)) break;
    if (c != '0') return false;
  }
  return true;
}

std::string ShownLimitValue(std::string_view text) { return ReadsAsZero(text) ? std::string("None") : std::string(text); }

void ReadDailyLimitRow(CommaValueReader& reader, std::vector<std::string>& values) {
  // Read whole before any of it is kept: a short row leaves nothing.
  std::array<std::string, kDailyLimitFieldNames.size()> row;
  for (std::string& value : row) value = reader.ReadValue();
  values.assign(std::make_move_iterator(row.begin()), std::make_move_iterator(row.end()));
}

}  // namespace quillmark
