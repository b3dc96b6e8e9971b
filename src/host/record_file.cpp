#include "host/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/dos_path.h"
#include "base/runtime_fault.h"

namespace quillmark {

UniqueFd OpenDataFileForReading(const std::filesystem::path& host_path, bool create_if_missing) {
  UniqueFd fd(::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.Valid() && errno == ENOENT && create_if_missing) {
    // The only trace the program may leave: an empty file where a record file was missing.
    UniqueFd created(::open(host_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!created.Valid() && errno != EEXIST) throw RuntimeFault("cannot create " + host_path.string());
    created.Reset();
    fd = UniqueFd(::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  }
  if (!fd.Valid()) throw RuntimeFault("cannot open " + host_path.string());
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    throw RuntimeFault("not a regular file: " + host_path.string());
  }
  // Opened without blocking so a FIFO could not hang us; a regular file reads as usual.
  ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
  return fd;
}

RecordFile::RecordFile(UniqueFd fd, std::size_t record_length, std::uint64_t length)
    : fd_(std::move(fd)),
      record_length_(record_length),
      length_(length),
      record_count_(length / record_length) {}

RecordFile RecordFile::Open(std::string_view dos_path, const std::filesystem::path& current_directory,
                            std::size_t record_length) {
  const auto host_path = ResolveDosPath(dos_path, current_directory);
  UniqueFd fd = OpenDataFileForReading(host_path, true);
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) throw RuntimeFault("cannot read the size of " + host_path.string());
  return RecordFile(std::move(fd), record_length, static_cast<std::uint64_t>(info.st_size));
}

std::string RecordFile::ReadRecord(std::uint64_t number) const {
  std::string record(record_length_, '\0');
  const std::uint64_t start = (number - 1) * record_length_;
  std::size_t done = 0;
  while (done < record_length_) {
    const ssize_t got = ::pread(fd_.Get(), record.data() + done, record_length_ - done,
                                static_cast<off_t>(start + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw RuntimeFault("cannot read a record");
    }
    if (got == 0) break;  // the end of the file: the rest stays zero
    done += static_cast<std::size_t>(got);
  }
  return record;
}

}  // namespace quillmark
