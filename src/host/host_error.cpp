#include "host/host_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/visible_text.h"

namespace quillmark {

namespace {

bool Allows(const std::filesystem::path& path, int mode) {
  return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

// The folder its parent, named as "its folder MWORK"; a folder further up by its path.
std::string FolderOf(const std::filesystem::path& folder, const std::filesystem::path& host_path) {
  if (folder == host_path.parent_path()) return "its folder " + ShownPath(folder.filename());
  return "the folder " + ShownPath(folder);
}

// The folder on the way that may not be entered, the folder that may not take a new file,
// or the file that may not be read; empty when none of them is to blame (an access
// control list, a security module).
std::string WhoRefused(const std::filesystem::path& host_path, PathUse use) {
  const std::filesystem::path parent = host_path.parent_path();
  std::filesystem::path walked;
  for (const auto& part : parent) {
    walked /= part;
    if (!Allows(walked, X_OK)) return FolderOf(walked, host_path);
  }
  if (use == PathUse::kCreate) {
    if (parent.empty()) {
      if (!Allows(".", W_OK)) return "the current folder";
    } else if (!Allows(parent, W_OK)) {
      return FolderOf(parent, host_path);
    }
  } else if (!Allows(host_path, R_OK)) {
    return "the file";
  }
  return {};
}

}  // namespace

std::string ErrorText(int error_number) {
  char buffer[256];
  // The GNU strerror_r returns its text, which may or may not be the buffer.
  return ::strerror_r(error_number, buffer, sizeof buffer);
}

std::string ShownPath(const std::filesystem::path& host_path) { return VisibleText(host_path.string()); }

std::string WhyPathFailed(const std::filesystem::path& host_path, int error_number, PathUse use) {
  if (error_number == EACCES || error_number == EPERM) {
    // The part that refused comes first: a notice line cut at the frame still shows it.
    const std::string refused = WhoRefused(host_path, use);
    const std::string reason = refused.empty() ? ErrorText(error_number) : ErrorText(error_number) + " on " + refused;
    return reason + ": " + ShownPath(host_path);
  }
  if (error_number != ENOENT && error_number != ENOTDIR) return ShownPath(host_path) + ": " + ErrorText(error_number);
  // Walk down from the root to the first part that is missing or is no directory.
  std::filesystem::path walked;
  const std::filesystem::path parent = host_path.parent_path();
  for (const auto& part : parent) {
    walked /= part;
    struct stat info {};
    if (::stat(walked.c_str(), &info) != 0) return ShownPath(walked) + " does not exist";
    if (!S_ISDIR(info.st_mode)) return ShownPath(walked) + " is not a directory";
  }
  if (error_number == ENOENT) return ShownPath(host_path) + " does not exist";
  return ShownPath(host_path) + ": " + ErrorText(error_number);
}

std::string CurrentDirectoryFault(int error_number) {
  if (error_number == ENOENT) return "the current directory has been removed";
  return "the current directory cannot be read: " + ErrorText(error_number);
}

}  // namespace quillmark
