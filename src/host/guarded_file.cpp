#include "host/guarded_file.h"

#include <climits>
#include <unistd.h>

namespace quillmark {

namespace {

bool SameLocation(const GuardedFile& file, const std::filesystem::path& directory, const std::string& name) {
  return !file.directory.empty() && file.name == name && file.directory == directory;
}

bool SameInode(const GuardedFile& file, const struct stat& opened) {
  if (file.Exists() && file.device == opened.st_dev && file.inode == opened.st_ino) return true;
  if (file.directory.empty()) return false;
  struct stat now {};
  return ::stat((file.directory / file.name).c_str(), &now) == 0 && now.st_dev == opened.st_dev &&
         now.st_ino == opened.st_ino;
}

}  // namespace

std::filesystem::path KernelPathOf(int fd) {
  char target[PATH_MAX];
  const std::string proc_name = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(proc_name.c_str(), target, sizeof target - 1);
  if (length <= 0 || target[0] != '/') return {};
  return std::string(target, static_cast<std::size_t>(length));
}

const GuardedFile* GuardedFileNamed(std::span<const GuardedFile> guarded, int directory_fd, const std::string& name) {
  if (guarded.empty()) return nullptr;
  const std::filesystem::path directory = KernelPathOf(directory_fd);
  if (directory.empty()) return nullptr;
  for (const GuardedFile& file : guarded) {
    if (SameLocation(file, directory, name)) return &file;
  }
  return nullptr;
}

const GuardedFile* GuardedFileOpened(std::span<const GuardedFile> guarded, int fd, const struct stat& opened) {
  if (guarded.empty()) return nullptr;
  const std::filesystem::path location = KernelPathOf(fd);
  for (const GuardedFile& file : guarded) {
    if (!location.empty() && SameLocation(file, location.parent_path(), location.filename().string())) return &file;
    if (SameInode(file, opened)) return &file;
  }
  return nullptr;
}

}  // namespace quillmark
