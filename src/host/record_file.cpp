#include "host/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/number_text.h"
#include "base/runtime_fault.h"
#include "host/dos_path.h"
#include "host/host_error.h"

namespace quillmark {

namespace {
RuntimeFault ReadFault(std::string_view shown_name, std::string reason) {
  return RuntimeFault(std::string(shown_name) + " could not be read", std::move(reason));
}
}  // namespace

UniqueFd OpenDataFileForReading(const std::filesystem::path& host_path, MissingFile missing,
                                std::string_view shown_name) {
  UniqueFd fd(::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.Valid() && errno == ENOENT && missing == MissingFile::kNotThere) {
    throw ReadFault(shown_name, WhyPathFailed(host_path, ENOENT));
  }
  if (!fd.Valid() && errno == ENOENT && missing == MissingFile::kCreateEmpty) {
    // The only trace the program may leave: an empty file where a record file was missing.
    UniqueFd created(::open(host_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
    if (!created.Valid() && errno != EEXIST) {
      const int error = errno;
      // A missing directory is the board's fault, not the creation's.
      if (error == ENOENT || error == ENOTDIR) throw ReadFault(shown_name, WhyPathFailed(host_path, error));
      throw RuntimeFault(std::string(shown_name) + " could not be created",
                         WhyPathFailed(host_path, error, PathUse::kCreate));
    }
    created.Reset();
    fd = UniqueFd(::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  }
  if (!fd.Valid()) {
    const int error = errno;
    throw ReadFault(shown_name, WhyPathFailed(host_path, error));
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) throw ReadFault(shown_name, WhyPathFailed(host_path, errno));
  if (S_ISDIR(info.st_mode)) throw ReadFault(shown_name, ShownPath(host_path) + " is a directory");
  if (!S_ISREG(info.st_mode)) throw ReadFault(shown_name, ShownPath(host_path) + " is not a regular file");
  // Opened without blocking so a FIFO could not hang us; a regular file reads as usual.
  ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
  return fd;
}

void RefuseEmptyHomePath(std::string_view relative_path) {
  throw ReadFault(relative_path, std::string(kNoBoardHome));
}

// The division drops an incomplete record at the end: 1,000 bytes of 300-byte records count as 3,
// with 100 bytes left over. The record length must not be zero.
RecordFile::RecordFile(UniqueFd fd, std::string shown_name, std::filesystem::path host_path,
                       std::size_t record_length, std::uint64_t length)
    : fd_(std::move(fd)),
      shown_name_(std::move(shown_name)),
      host_path_(std::move(host_path)),
      record_length_(record_length),
      length_(length),
      record_count_(length / record_length) {}

RecordFile RecordFile::OpenNamed(std::filesystem::path host_path, std::string_view shown_name,
                                 std::size_t record_length, MissingFile missing) {
  UniqueFd fd = OpenDataFileForReading(host_path, missing, shown_name);
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) throw ReadFault(shown_name, WhyPathFailed(host_path, errno));
  return RecordFile(std::move(fd), std::string(shown_name), std::move(host_path), record_length,
                    static_cast<std::uint64_t>(info.st_size));
}

RecordFile RecordFile::Open(std::string_view dos_path, const std::filesystem::path& current_directory,
                            std::size_t record_length) {
  return OpenNamed(ResolveDosPath(dos_path, current_directory), dos_path, record_length, MissingFile::kCreateEmpty);
}

RecordFile RecordFile::Open(std::string_view home_path, std::string_view relative_path,
                            const std::filesystem::path& current_directory, std::size_t record_length,
                            MissingFile missing) {
  if (home_path.empty()) RefuseEmptyHomePath(relative_path);
  return OpenNamed(ResolveBoardPath(home_path, relative_path, current_directory), relative_path, record_length,
                   missing);
}

std::string RecordFile::ReadRecord(std::uint64_t number) const {
  std::string record(record_length_, '\0');
  ReadRecords(number, 1, record.data());
  return record;
}

// Numbers start at 1; a first of 0 would wrap in the unsigned subtraction below. pread takes its
// own offset and leaves the descriptor's alone, so calls do not depend on each other's order.
void RecordFile::ReadRecords(std::uint64_t first, std::uint64_t count, char* into) const {
  const std::size_t length = static_cast<std::size_t>(count) * record_length_;
  // Record 3 of 128-byte records starts at byte 256.
  const std::uint64_t start = (first - 1) * record_length_;
  std::size_t done = 0;
  // pread may return less than asked, so the loop continues from what has arrived; an interrupted
  // call is simply repeated.
  while (done < length) {
    const ssize_t got = ::pread(fd_.Get(), into + done, length - done, static_cast<off_t>(start + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw ReadFault(shown_name_, WhyPathFailed(host_path_, errno));
    }
    if (got == 0) break;  // the end of the file: the rest reads as zeros
    done += static_cast<std::size_t>(got);
  }
  // Records the count taken at the opening has must be there: a file that became shorter
  // meanwhile would otherwise give blank records as if they were the board's.
  const std::uint64_t first_missing = first + done / record_length_;
  if (done < length && first_missing <= record_count_) {
    throw RuntimeFault(std::string(DosFileName(shown_name_)) + " became shorter during the report",
                       "record " + DigitsInGroups(first_missing) + " of " + DigitsInGroups(record_count_) + " is gone");
  }
  std::memset(into + done, 0, length - done);
}

// A window holds 512 records of 128 bytes, and one record when a record is longer than the window
// size. The buffer can start uninitialised because ReadRecords fills the whole range asked for
// before a view is given out. The file is held by reference and must outlive this object.
RecordWindows::RecordWindows(const RecordFile& file)
    : file_(file),
      records_per_window_(std::max<std::uint64_t>(1, kWindowBytes / file.RecordLength())),
      window_(std::make_unique_for_overwrite<char[]>(records_per_window_ * file.RecordLength())) {}

std::string_view RecordWindows::Record(std::uint64_t number) {
  if (number < first_ || number >= first_ + held_) {
    // The last window is cut to what is left: with 1,000 records and 512 to a window, the one
    // starting at 513 holds 488. A number past the count asks for a single record.
    const std::uint64_t left = file_.RecordCount() >= number ? file_.RecordCount() - number + 1 : 1;
    held_ = std::min(records_per_window_, left);
    first_ = number;
    file_.ReadRecords(first_, held_, window_.get());
  }
  return {window_.get() + (number - first_) * file_.RecordLength(), file_.RecordLength()};
}

}  // namespace quillmark
