#include "host/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace quillmark {

namespace {

struct DirectoryCloser {
  void operator()(DIR* directory) const { ::closedir(directory); }
};
using DirectoryStream = std::unique_ptr<DIR, DirectoryCloser>;

DirectoryStream OpenDirectoryStream(int at, const char* name) {
  const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  DIR* stream = ::fdopendir(fd);
  if (!stream) ::close(fd);
  return DirectoryStream(stream);
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool LettersAndDigits(std::string_view text) {
  for (const char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Whether any process has the file open: every descriptor under /proc that can be seen.
// A run still writing that file holds it open from its creation to its rename.
bool HeldOpenByAnyProcess(const struct stat& file) {
  const DirectoryStream processes = OpenDirectoryStream(AT_FDCWD, "/proc");
  if (!processes) return true;  // no way to know: kept
  const int proc_fd = ::dirfd(processes.get());
  while (const dirent* process = ::readdir(processes.get())) {
    if (!AllDigits(process->d_name)) continue;
    const std::string descriptors_name = std::string(process->d_name) + "/fd";
    const DirectoryStream descriptors = OpenDirectoryStream(proc_fd, descriptors_name.c_str());
    if (!descriptors) continue;
    const int descriptors_fd = ::dirfd(descriptors.get());
    while (const dirent* descriptor = ::readdir(descriptors.get())) {
      if (!AllDigits(descriptor->d_name)) continue;
      struct stat opened {};
      if (::fstatat(descriptors_fd, descriptor->d_name, &opened, 0) == 0 && opened.st_dev == file.st_dev &&
          opened.st_ino == file.st_ino) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

std::string TemporaryNamePrefixOf(const std::string& target) { return "." + target.substr(0, 200) + ".quillmark-"; }

std::vector<std::string> RemoveStaleTemporaries(int directory_fd, const std::string& target) {
  std::vector<std::string> removed;
  const std::string prefix = TemporaryNamePrefixOf(target);
  const DirectoryStream entries = OpenDirectoryStream(directory_fd, ".");
  if (!entries) return removed;
  while (const dirent* entry = ::readdir(entries.get())) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + kStaleRandomLength || !name.starts_with(prefix) ||
        !LettersAndDigits(name.substr(prefix.size()))) {
      continue;
    }
    struct stat file {};
    if (::fstatat(directory_fd, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(file.st_mode) || file.st_uid != ::geteuid() || HeldOpenByAnyProcess(file)) continue;
    if (::unlinkat(directory_fd, entry->d_name, 0) == 0) removed.emplace_back(name);
  }
  return removed;
}

}  // namespace quillmark
