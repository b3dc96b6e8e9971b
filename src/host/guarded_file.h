#pragma once
// A file that output must never reach, whatever name or link leads there: one of the
// board's own files, by device and inode.
#include <sys/types.h>

#include <string>

namespace quillmark {

struct GuardedFile {
  dev_t device = 0;
  ino_t inode = 0;
  std::string description;  // "the board's own MWORK\USERS.DAT"
};

}  // namespace quillmark
