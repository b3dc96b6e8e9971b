/*
 * Hands out a file byte by byte from a block that Peek refills once position_ has caught up with
 * filled_. Take only moves position_, so it must follow a Peek that returned a byte.
 */
#include "host/buffered_reader.h"

#include <unistd.h>

#include <cerrno>

#include "base/runtime_fault.h"
#include "host/host_error.h"

namespace quillmark {

// A size of 0 becomes 1, since a read of no bytes returns 0 and would pass for the end of the
// file.
BufferedReader::BufferedReader(UniqueFd fd, std::size_t buffer_size, std::string file_name,
                               std::filesystem::path host_path)
    : fd_(std::move(fd)),
      file_name_(std::move(file_name)),
      host_path_(std::move(host_path)),
      buffer_(buffer_size == 0 ? 1 : buffer_size) {}

int BufferedReader::Peek() {
  if (position_ == filled_) {
    if (end_of_file_) return -1;
    ssize_t got;
    do {
      got = ::read(fd_.Get(), buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      // Saved first, because building the message may change errno.
      const int error = errno;
      throw RuntimeFault(file_name_ + " could not be read",
                         host_path_.empty() ? ErrorText(error) : WhyPathFailed(host_path_, error));
    }
    position_ = 0;
    filled_ = static_cast<std::size_t>(got);
    if (got == 0) {
      end_of_file_ = true;
      return -1;
    }
  }
  // The cast keeps byte 0xFF at 255, apart from the -1 that means the end.
  return static_cast<unsigned char>(buffer_[position_]);
}

}  // namespace quillmark
