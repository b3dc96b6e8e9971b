#pragma once
// The tables that say what goes where in a fixed-length Velbox record, and their filling
// of a record's bytes (written by the support library's record writers).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "support/record_bytes.h"

namespace quillmark::sample {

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

// Writes each value into `record`; texts as the BBS writes a text field (with its NUL,
// zeros to the field's end).
void Fill(std::string& record, std::span<const FieldValue> values);

// A column of a record type that has many rows: where the field lies and which member of
// the row struct holds its value. Text members are stored as text fields, integer members
// as integers of the column's width (2 or 4).
template <typename Row>
struct Column {
  std::size_t offset;
  std::size_t width;
  std::variant<std::string_view Row::*, std::string Row::*, std::int32_t Row::*> member;
};

template <typename Row>
void FillRow(std::string& record, const Row& row, std::span<const Column<Row>> columns) {
  for (const Column<Row>& column : columns) {
    std::visit(
        [&](auto member) {
          const auto& value = row.*member;
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::int32_t>) {
            support::PutInteger(record, column.offset, column.width, value);
          } else {
            support::PutTextField(record, column.offset, column.width, value);
          }
        },
        column.member);
  }
}

}  // namespace quillmark::sample
