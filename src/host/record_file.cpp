#include "host/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/runtime_fault.h"
#include "host/dos_path.h"
#include "host/host_error.h"

namespace quillmark {

namespace {
RuntimeFault ReadFault(std::string_view shown_name, std::string reason) {
  return RuntimeFault(std::string(shown_name) + " could not be read", std::move(reason));
}
}  // namespace

UniqueFd OpenDataFileForReading(const std::filesystem::path& host_path, bool create_if_missing,
                                std::string_view shown_name) {
  UniqueFd fd(::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.Valid() && errno == ENOENT && create_if_missing) {
    // The only trace the program may leave: an empty file where a record file was missing.
    UniqueFd created(::open(host_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
    if (!created.Valid() && errno != EEXIST) {
      const int error = errno;
      // A missing directory is the board's fault, not the creation's.
      if (error == ENOENT || error == ENOTDIR) throw ReadFault(shown_name, WhyPathFailed(host_path, error));
      throw RuntimeFault(std::string(shown_name) + " could not be created", WhyPathFailed(host_path, error));
    }
    created.Reset();
    fd = UniqueFd(::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  }
  if (!fd.Valid()) {
    const int error = errno;
    throw ReadFault(shown_name, WhyPathFailed(host_path, error));
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) throw ReadFault(shown_name, ErrorText(errno));
  if (S_ISDIR(info.st_mode)) throw ReadFault(shown_name, host_path.string() + " is a directory");
  if (!S_ISREG(info.st_mode)) throw ReadFault(shown_name, host_path.string() + " is not a regular file");
  // Opened without blocking so a FIFO could not hang us; a regular file reads as usual.
  ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
  return fd;
}

void RefuseEmptyHomePath(std::string_view relative_path) {
  throw ReadFault(relative_path, "QUILMARK.CFG names no BBS home directory");
}

RecordFile::RecordFile(UniqueFd fd, std::string shown_name, std::size_t record_length, std::uint64_t length)
    : fd_(std::move(fd)),
      shown_name_(std::move(shown_name)),
      file_name_(DosFileName(shown_name_)),
      record_length_(record_length),
      length_(length),
      record_count_(length / record_length) {}

RecordFile RecordFile::Open(std::string_view dos_path, const std::filesystem::path& current_directory,
                            std::size_t record_length) {
  const auto host_path = ResolveDosPath(dos_path, current_directory);
  UniqueFd fd = OpenDataFileForReading(host_path, true, dos_path);
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) throw ReadFault(dos_path, ErrorText(errno));
  return RecordFile(std::move(fd), std::string(dos_path), record_length, static_cast<std::uint64_t>(info.st_size));
}

RecordFile RecordFile::Open(std::string_view home_path, std::string_view relative_path,
                            const std::filesystem::path& current_directory, std::size_t record_length) {
  if (home_path.empty()) RefuseEmptyHomePath(relative_path);
  const std::string dos_path = std::string(home_path) + std::string(relative_path);
  const auto host_path = ResolveDosPath(dos_path, current_directory);
  UniqueFd fd = OpenDataFileForReading(host_path, true, relative_path);
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) throw ReadFault(relative_path, ErrorText(errno));
  return RecordFile(std::move(fd), std::string(relative_path), record_length,
                    static_cast<std::uint64_t>(info.st_size));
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
      throw ReadFault(shown_name_, ErrorText(errno));
    }
    if (got == 0) break;  // the end of the file: the rest stays zero
    done += static_cast<std::size_t>(got);
  }
  return record;
}

}  // namespace quillmark
