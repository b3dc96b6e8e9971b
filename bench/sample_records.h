#pragma once
// Generated data-file records of varied content for the report benchmarks, written one at
// a time so a file of any size costs no memory.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quillmark::bench {

// A record under construction: text fields end in a NUL inside their width, integers are
// little-endian, everything else stays zero.
class RecordBytes {
 public:
  explicit RecordBytes(std::size_t length) : bytes_(length, '\0') {}
  // At most width - 1 characters of `text`, so the field keeps its NUL.
  RecordBytes& Text(std::size_t offset, std::size_t width, std::string_view text);
  RecordBytes& Integer(std::size_t offset, std::size_t width, long long value);
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Record n (from 1) of each data file.
std::string SampleUser(long long n);         // MWORK/USERS.DAT, 256 bytes
std::string SampleFileArea(long long n);     // MWORK/FAREA.DAT, 1280 bytes
std::string SampleConference(long long n);   // MWORK/MCONF.DAT, 256 bytes

using RecordMaker = std::string (*)(long long n);

// Writes records 1 to `count` to `path`, one at a time.
void WriteRecords(const std::filesystem::path& path, long long count, RecordMaker make_record);

}  // namespace quillmark::bench
