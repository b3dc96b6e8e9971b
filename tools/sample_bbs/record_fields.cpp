#include "sample_bbs/record_fields.h"

namespace quillmark::sample {

void Fill(std::string& record, std::span<const FieldValue> values) {
  for (const FieldValue& field : values) {
    if (const auto* text = std::get_if<std::string_view>(&field.value)) {
      support::PutTextField(record, field.offset, field.width, *text);
    } else {
      support::PutInteger(record, field.offset, field.width, std::get<std::int64_t>(field.value));
    }
  }
}

}  // namespace quillmark::sample
