#pragma once
// A field's display text as a string, formed by PutField as the reports form it, and a
// rule as a failing table row shows it.
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "reports/fields.h"

namespace quillmark::testing {

inline std::string DecodeField(const FieldRule& rule, std::string_view record, std::string_view today = {}) {
  std::string text(MostTextBytes(rule), '\0');
  text.resize(static_cast<std::size_t>(PutField(rule, record, today, text.data()) - text.data()));
  return text;
}

}  // namespace quillmark::testing

namespace quillmark {

// Found by GoogleTest's printer beside the rule's own type.
inline void PrintTo(const FieldRule& rule, std::ostream* out) {
  *out << "rule of column type " << static_cast<int>(rule.type) << " at " << rule.offset << ", " << rule.width << " bytes";
  if (!rule.codes.empty()) *out << ", " << rule.codes.size() << " code words";
  if (!rule.otherwise.empty()) *out << ", otherwise \"" << rule.otherwise << '"';
}

}  // namespace quillmark
