#pragma once
// One fixed-length Velbox record being filled in, and the tables that say what goes where.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace quillmark::sample {

class RecordBuffer {
 public:
  explicit RecordBuffer(std::size_t length) : bytes_(length, '\0') {}

  // The text and its ending NUL must fit in the width: the BBS never stores a text field
  // without its NUL, and the rest of the field stays zero.
  void PutText(std::size_t offset, std::size_t width, std::string_view text);
  // Little-endian; only the low 16 bits are kept, so 57600 is stored as E100 hex.
  void PutInt16(std::size_t offset, std::int64_t value);
  void PutInt32(std::size_t offset, std::int64_t value);
  // Width 2 or 4 picks the integer size.
  void PutInteger(std::size_t offset, std::size_t width, std::int64_t value);

  void Clear();
  const std::string& Bytes() const { return bytes_; }

 private:
  void CheckRange(std::size_t offset, std::size_t width) const;
  std::string bytes_;
};

// A value of a one-of-a-kind record (the system and the node record): where it lies and
// what it holds. An integer's width is 2 or 4.
struct FieldValue {
  std::size_t offset;
  std::size_t width;
  std::variant<std::string_view, std::int64_t> value;
};

constexpr FieldValue Text(std::size_t offset, std::size_t width, std::string_view text) {
  return {offset, width, text};
}
constexpr FieldValue Int16(std::size_t offset, std::int64_t value) { return {offset, 2, value}; }
constexpr FieldValue Int32(std::size_t offset, std::int64_t value) { return {offset, 4, value}; }

void Fill(RecordBuffer& record, std::span<const FieldValue> values);

// A column of a record type that has many rows: where the field lies and which member of
// the row struct holds its value. Text members are stored as texts, integer members as
// integers of the column's width (2 or 4).
template <typename Row>
struct Column {
  std::size_t offset;
  std::size_t width;
  std::variant<std::string_view Row::*, std::string Row::*, std::int32_t Row::*> member;
};

template <typename Row>
void FillRow(RecordBuffer& record, const Row& row, std::span<const Column<Row>> columns) {
  for (const Column<Row>& column : columns) {
    std::visit(
        [&](auto member) {
          const auto& value = row.*member;
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::int32_t>) {
            record.PutInteger(column.offset, column.width, value);
          } else {
            record.PutText(column.offset, column.width, value);
          }
        },
        column.member);
  }
}

}  // namespace quillmark::sample
