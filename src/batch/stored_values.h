#pragma once
// The stored numbers and flags a field rule says its value is (reports/field_rule.h), read
// straight from the record for the export routines chosen once a column.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reports/field_rule.h"

namespace quillmark {

// Little-endian, as the board stores them; a field the record ends inside (only in tests)
// through the readers that take the missing bytes for NULs.
inline std::int64_t StoredUInt16(std::string_view record, std::size_t offset) {
  if (offset + 2 > record.size()) return UInt16At(record, offset);
  const auto* bytes = reinterpret_cast<const unsigned char*>(record.data()) + offset;
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline std::int64_t StoredInt16(std::string_view record, std::size_t offset) {
  return static_cast<std::int16_t>(StoredUInt16(record, offset));
}
inline std::int64_t StoredInt32(std::string_view record, std::size_t offset) {
  if (offset + 4 > record.size()) return Int32At(record, offset);
  const auto* bytes = reinterpret_cast<const unsigned char*>(record.data()) + offset;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                   (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                   (static_cast<std::uint32_t>(bytes[3]) << 24));
}

template <StoredFlag kFlag>
constexpr bool FlagOf(std::int16_t stored) {
  if constexpr (kFlag == StoredFlag::kOne) return stored == 1;
  if constexpr (kFlag == StoredFlag::kZero) return stored == 0;
  return stored != 0;
}

}  // namespace quillmark
