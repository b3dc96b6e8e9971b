#pragma once
// Record bytes as the BBS stores them, written field by field into a record of fixed
// length: the tests' hand-made records, the benchmarks' generated files and the sample
// board. Every writer throws std::logic_error for a field past the record's end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmark::support {

// Little-endian integers of `width` 2 or 4 bytes; only the low bits are kept, so 57600 is
// stored as E100 hex and -1 as FFFF.
void PutInteger(std::string& record, std::size_t offset, std::size_t width, std::int64_t value);
inline void PutInt16(std::string& record, std::size_t offset, std::int64_t value) {
  PutInteger(record, offset, 2, value);
}
inline void PutInt32(std::string& record, std::size_t offset, std::int64_t value) {
  PutInteger(record, offset, 4, value);
}

// The bytes as they are, no NUL added: a field as whole or as damaged as a case needs.
void PutText(std::string& record, std::size_t offset, std::string_view bytes);
// The text and one NUL after it; the bytes after that stay as they were.
void PutTextZ(std::string& record, std::size_t offset, std::string_view text);

// A text field as the BBS writes it: the text, its NUL and zeros to the field's end. The
// text and its NUL must fit in `width`.
void PutTextField(std::string& record, std::size_t offset, std::size_t width, std::string_view text);

}  // namespace quillmark::support
