#pragma once
// Building user records field by field, and a user file below a test's home directory.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "reports/user_record.h"
#include "test_support.h"

namespace quillmark::testing {

// All zeros: every text empty, every number 0.
inline std::string BlankUserRecord() { return std::string(kUserRecordLength, '\0'); }

// The bytes of a text or raw field; they must fit its width.
inline void SetField(std::string& record, FieldPlace place, const std::string& bytes) {
  if (bytes.size() > place.width) throw std::logic_error("field value wider than its field");
  PutText(record, place.offset, bytes);
}

// A number in a 2- or 4-byte field, little-endian.
inline void SetField(std::string& record, FieldPlace place, long long value) {
  if (place.width == 4) {
    PutInt32(record, place.offset, value);
  } else {
    PutInt16(record, place.offset, static_cast<int>(value));
  }
}

inline std::string JoinRecords(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& record : records) bytes += record;
  return bytes;
}

// The user file below a home directory, as the program resolves "\MWORK\USERS.DAT".
inline std::filesystem::path UserFileIn(const std::filesystem::path& home) { return home / "MWORK" / "USERS.DAT"; }

}  // namespace quillmark::testing
