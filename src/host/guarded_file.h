#pragma once
// A file that output must never reach, whatever name or link leads there: one of the
// board's own files, known by where the program finds it (its directory as the kernel
// names it, its name as the program would find it) and, where it exists, by device and
// inode.
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <span>
#include <string>

namespace quillmark {

struct GuardedFile {
  dev_t device = 0;
  ino_t inode = 0;  // 0: the file did not exist when the program looked
  std::string description;  // "the board's own MWORK\USERS.DAT"
  // Where the program finds it: the directory with every link resolved, and the name in it
  // (empty: known by its inode only).
  std::filesystem::path directory;
  std::string name;

  bool Exists() const { return inode != 0; }
};

// The guarded file that `name` in the directory `directory_fd` is, by location alone: what
// the BBS renames into that place meanwhile is the same board file.
const GuardedFile* GuardedFileNamed(std::span<const GuardedFile> guarded, int directory_fd, const std::string& name);

// The guarded file an opened descriptor (`opened` its fstat) is: by where the kernel says
// the descriptor's file is, and by inode, against the inode seen before and the one its
// location holds now.
const GuardedFile* GuardedFileOpened(std::span<const GuardedFile> guarded, int fd, const struct stat& opened);

// Where the kernel says a descriptor's file or directory is; empty when it cannot tell.
std::filesystem::path KernelPathOf(int fd);

}  // namespace quillmark
