#pragma once
// Reads a text file as a stream of comma-separated values, the way the BBS's own tables
// are written: one row a line, values split by commas, lines ended by CR LF.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/buffered_reader.h"
#include "host/missing_file.h"
#include "host/unique_fd.h"

namespace quillmark {

class CommaValueReader {
 public:
  // No value of the BBS's tables comes near this; a longer one means a damaged file, and
  // holding it whole could take all the memory there is.
  static constexpr std::size_t kLongestValue = 65536;

  // Opens the DOS path for reading only, shared with other programs. A missing file is a
  // run-time fault: a text file is never created. Faults name it by the path as written.
  static CommaValueReader Open(std::string_view dos_path, const std::filesystem::path& current_directory);
  // The board's file `relative_path` below the home path, named by the relative path; an
  // empty home path opens nothing. A missing file is as `missing` says (never created).
  static CommaValueReader Open(std::string_view home_path, std::string_view relative_path,
                               const std::filesystem::path& current_directory,
                               MissingFile missing = MissingFile::kReadFault);

  // Reads from an open descriptor through a buffer of `buffer_size` bytes, so a file of
  // any size is streamed and only the value being read is held whole. Faults name the
  // file `file_name` (and a failed read the host path, when given).
  explicit CommaValueReader(UniqueFd fd, std::size_t buffer_size = 4096, std::string file_name = "the text file",
                            std::filesystem::path host_path = {});

  // True when nothing of the file is left (a lone LF, being dropped, does not count).
  bool AtEnd();

  // The next value. It runs from its first non-blank character to the next comma or CR
  // (a CR takes the LF after it along); blanks around it are dropped, blanks inside kept.
  // A value that begins with a double quote runs to the next double quote and may hold
  // commas; blanks and one comma (or CR) after the closing quote are taken along. An LF
  // that does not follow a CR is dropped wherever it stands. A file that ends before the
  // value has begun, and a value longer than kLongestValue, are run-time faults.
  std::string ReadValue();
  // The next `count` values into `values`, read whole before any is kept: a file that ends
  // before the last is a run-time fault that leaves `values` as they were.
  void ReadValues(std::size_t count, std::vector<std::string>& values);

 private:
  // The next byte without taking it, or -1 at the end of the file; a lone LF is dropped.
  int Peek();
  // Takes the byte Peek returned.
  void Take();
  // Takes a CR and the LF right after it.
  void TakeLineEnd();
  // Adds a byte to the value being read, within kLongestValue.
  void Append(std::string& value, int c) const;

  BufferedReader bytes_;
  std::uint64_t line_ = 1;  // the line being read, counted by its CRs
  std::uint64_t value_line_ = 1;  // where the last value began
  bool after_carriage_return_ = false;  // the byte taken last was a CR
};

}  // namespace quillmark
