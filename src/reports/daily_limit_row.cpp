#include "reports/daily_limit_row.h"

#include <charconv>
#include <optional>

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

namespace {
std::optional<long long> WholeNumberOf(std::string_view text) {
  long long value = 0;
  const char* begin = text.data();
  if (!text.empty() && text.front() == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
}  // namespace

FieldValue LimitValueOf(std::string_view written) {
  if (ReadsAsZero(written)) return FieldValue::Number(0);
  if (const auto number = WholeNumberOf(written)) return FieldValue::Number(*number);
  return FieldValue::Text(written);
}

}  // namespace quillmark
