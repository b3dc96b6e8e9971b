#include "host/host_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace quillmark {

std::string ErrorText(int error_number) {
  char buffer[256];
  // The GNU strerror_r returns its text, which may or may not be the buffer.
  return ::strerror_r(error_number, buffer, sizeof buffer);
}

std::string WhyPathFailed(const std::filesystem::path& host_path, int error_number) {
  if (error_number != ENOENT && error_number != ENOTDIR) return ErrorText(error_number);
  // Walk down from the root to the first part that is missing or is no directory.
  std::filesystem::path walked;
  const std::filesystem::path parent = host_path.parent_path();
  for (const auto& part : parent) {
    walked /= part;
    struct stat info {};
    if (::stat(walked.c_str(), &info) != 0) return walked.string() + " does not exist";
    if (!S_ISDIR(info.st_mode)) return walked.string() + " is not a directory";
  }
  if (error_number == ENOENT) return host_path.string() + " does not exist";
  return ErrorText(error_number);
}

std::string DosFileName(std::string_view dos_path) {
  const auto last = dos_path.find_last_of("\\/");
  return std::string(last == std::string_view::npos ? dos_path : dos_path.substr(last + 1));
}

}  // namespace quillmark
