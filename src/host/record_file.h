#pragma once
// A data file of fixed-length records, opened for reading only and shared with the BBS.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "host/missing_file.h"
#include "host/unique_fd.h"

namespace quillmark {

class RecordFile {
 public:
  // Opens the DOS path for reading only. A file that does not exist is first created
  // empty (in the directory that was found); a directory that does not exist, a name that
  // is not a regular file or a failed open is a run-time fault. The record count is taken
  // here, once, from the size.
  // Faults name the file by its DOS path as written and by the host path it maps to.
  static RecordFile Open(std::string_view dos_path, const std::filesystem::path& current_directory,
                         std::size_t record_length);
  // The board's file `relative_path` ("\MWORK\USERS.DAT") below the home path; faults name
  // it by the relative path. An empty home path opens nothing: it would name a file in
  // the host's root directory. A missing file is as `missing` says.
  static RecordFile Open(std::string_view home_path, std::string_view relative_path,
                         const std::filesystem::path& current_directory, std::size_t record_length,
                         MissingFile missing = MissingFile::kCreateEmpty);

  std::uint64_t RecordCount() const { return record_count_; }
  std::uint64_t LengthInBytes() const { return length_; }

  // Record n, counted from 1. A record of the count taken at the opening that is no longer
  // there (the file became shorter) is a RuntimeFault ("USERS.DAT became shorter during the
  // report: record 1,281 of 1,000,000 is gone"); bytes past the count read as zeros (the
  // configuration record of an empty file).
  std::string ReadRecord(std::uint64_t number) const;
  // Records first to first + count - 1 into `into` (count times the record length), by
  // the same rules.
  void ReadRecords(std::uint64_t first, std::uint64_t count, char* into) const;

  std::size_t RecordLength() const { return record_length_; }

 private:
  RecordFile(UniqueFd fd, std::string shown_name, std::filesystem::path host_path, std::size_t record_length,
             std::uint64_t length);
  static RecordFile OpenNamed(std::filesystem::path host_path, std::string_view shown_name, std::size_t record_length,
                              MissingFile missing);

  UniqueFd fd_;
  std::string shown_name_;  // as faults name it
  std::filesystem::path host_path_;  // as faults name it beside the DOS path
  std::size_t record_length_;
  std::uint64_t length_;
  std::uint64_t record_count_;
};

// The records of a file in order, for printed output, which waits for no key: they are
// read a window at a time, each window when the turn of its first record comes, so no
// record is read more than a few pages' work before it is printed. Never past the record
// count taken at the opening.
class RecordWindows {
 public:
  static constexpr std::size_t kWindowBytes = 64 * 1024;

  explicit RecordWindows(const RecordFile& file);

  // Record n (1 to the count); valid until the next call. Reads the window that starts
  // at n when n is not in the window held.
  std::string_view Record(std::uint64_t number);

 private:
  const RecordFile& file_;
  std::uint64_t records_per_window_;
  std::unique_ptr<char[]> window_;
  std::uint64_t first_ = 0;  // the first record held; 0 before the first read
  std::uint64_t held_ = 0;   // how many are held
};

// Opens a host file read-only, as `missing` says when it is missing; shared by the record
// files, the text reader and the configuration. Faults name it `shown_name`.
UniqueFd OpenDataFileForReading(const std::filesystem::path& host_path, MissingFile missing,
                                std::string_view shown_name);

// What is wrong when the home path is empty, in every fault that says so.
inline constexpr std::string_view kNoBoardHome = "QUILMARK.CFG names no BBS home directory";
// The fault of a home path that is empty: nothing below it may be opened or created.
[[noreturn]] void RefuseEmptyHomePath(std::string_view relative_path);

}  // namespace quillmark
