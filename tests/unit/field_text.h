#pragma once
// A field's display text as a string, formed by PutField as the reports form it.
#include <cstddef>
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
