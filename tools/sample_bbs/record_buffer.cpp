/*
 * Writes texts and integers at fixed byte offsets of one record, whose length stays as
 * constructed. Fill walks a table of values and lets the type each one holds choose PutText or
 * PutInteger. Both check the range before they touch a byte, so a rejected field leaves the record
 * as it was.
 */
#include "sample_bbs/record_buffer.h"

#include <stdexcept>

namespace quillmark::sample {

void RecordBuffer::CheckRange(std::size_t offset, std::size_t width) const {
  if (offset + width > bytes_.size()) {
    throw std::logic_error("field at " + std::to_string(offset) + " runs past the record end");
  }
}

void RecordBuffer::PutText(std::size_t offset, std::size_t width, std::string_view text) {
  CheckRange(offset, width);
  if (text.size() >= width || text.find('\0') != std::string_view::npos) {
    throw std::logic_error("text \"" + std::string(text) + "\" does not fit with its NUL in " +
                           std::to_string(width) + " bytes");
  }
  // Zeroing the whole field first keeps the tail of a longer earlier text from showing behind a
  // shorter one. Both replacements keep the record's length.
  bytes_.replace(offset, width, width, '\0');
  bytes_.replace(offset, text.size(), text);
}

void RecordBuffer::PutInt16(std::size_t offset, std::int64_t value) { PutInteger(offset, 2, value); }
void RecordBuffer::PutInt32(std::size_t offset, std::int64_t value) { PutInteger(offset, 4, value); }

void RecordBuffer::PutInteger(std::size_t offset, std::size_t width, std::int64_t value) {
  if (width != 2 && width != 4) throw std::logic_error("integer width must be 2 or 4");
  CheckRange(offset, width);
  // Going through unsigned gives negative values their two's complement bytes: -1 in width 2
  // becomes FF FF.
  const auto bits = static_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < width; ++i) bytes_[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void RecordBuffer::Clear() { bytes_.assign(bytes_.size(), '\0'); }

void Fill(RecordBuffer& record, std::span<const FieldValue> values) {
  for (const FieldValue& field : values) {
    if (const auto* text = std::get_if<std::string_view>(&field.value)) {
      record.PutText(field.offset, field.width, *text);
    } else {
      record.PutInteger(field.offset, field.width, std::get<std::int64_t>(field.value));
    }
  }
}

}  // namespace quillmark::sample
