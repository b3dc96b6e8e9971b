#include "support/record_bytes.h"

#include <stdexcept>

namespace quillmark::support {

namespace {
void CheckRange(const std::string& record, std::size_t offset, std::size_t width) {
  if (offset + width > record.size()) {
    throw std::logic_error("field at " + std::to_string(offset) + " runs past the record end");
  }
}
}  // namespace

void PutInteger(std::string& record, std::size_t offset, std::size_t width, std::int64_t value) {
  if (width != 2 && width != 4) throw std::logic_error("integer width must be 2 or 4");
  CheckRange(record, offset, width);
  const auto bits = static_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < width; ++i) record[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void PutText(std::string& record, std::size_t offset, std::string_view bytes) {
  CheckRange(record, offset, bytes.size());
  record.replace(offset, bytes.size(), bytes);
}

void PutTextZ(std::string& record, std::size_t offset, std::string_view text) {
  CheckRange(record, offset, text.size() + 1);
  record.replace(offset, text.size(), text);
  record[offset + text.size()] = '\0';
}

void PutTextField(std::string& record, std::size_t offset, std::size_t width, std::string_view text) {
  CheckRange(record, offset, width);
  if (text.size() >= width || text.find('\0') != std::string_view::npos) {
    throw std::logic_error("text \"" + std::string(text) + "\" does not fit with its NUL in " + std::to_string(width) +
                           " bytes");
  }
  record.replace(offset, width, width, '\0');
  record.replace(offset, text.size(), text);
}

}  // namespace quillmark::support
