#pragma once
// A file read through a buffer a byte at a time, with one byte of look-ahead: the one way
// the program reads its text files (QUILMARK.CFG and the daily-limits table).
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "host/unique_fd.h"

namespace quillmark {

class BufferedReader {
 public:
  // Reads `fd` through a buffer of `buffer_size` bytes; a failed read is a run-time fault
  // that names the file `file_name` and, when known, the host path it was opened at.
  BufferedReader(UniqueFd fd, std::size_t buffer_size, std::string file_name, std::filesystem::path host_path = {});

  // The next byte without taking it, or -1 at the end of the file.
  int Peek();
  // Takes the byte Peek returned.
  void Take() { ++position_; }

  const std::string& FileName() const { return file_name_; }

 private:
  UniqueFd fd_;
  std::string file_name_;
  std::filesystem::path host_path_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool end_of_file_ = false;
};

}  // namespace quillmark
