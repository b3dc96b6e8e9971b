#pragma once
// The directory a sample board is written into, held open, and the board's files made in
// it without ever following a symbolic link, so that no link in the directory, dangling or
// not, makes the generator write anywhere else.
#include <filesystem>
#include <string>
#include <string_view>

#include "host/unique_fd.h"

namespace quillmark::sample {

// One new file of the board, written through a buffer. It is created with O_EXCL and
// O_NOFOLLOW: under its own name when nothing may be replaced, so an existing file or link
// there stops the generator; when replacing, under a fresh name beside it that Close renames
// over the old file, so an existing file is never written through. A file not closed is
// removed again.
class SampleFile {
 public:
  SampleFile(UniqueFd directory, std::string name, std::string shown_path, bool replace);
  SampleFile(SampleFile&&) = default;
  ~SampleFile();

  void Write(std::string_view bytes);
  void Close();

 private:
  void Flush();

  UniqueFd directory_;
  std::string name_;
  std::string created_name_;  // the name the file was made under, until Close
  std::string shown_path_;
  UniqueFd file_;
  std::string buffer_;
};

class BoardDirectory {
 public:
  // Opens `home`, an existing directory; `replace` lets new files replace old ones.
  BoardDirectory(const std::filesystem::path& home, bool replace);

  // Stops the generator, naming it, at the first symbolic link anywhere below the directory.
  void RefuseLinks() const;

  // A new file at `relative` (host path components below the directory), its directories
  // made first, each entered without following a link.
  SampleFile NewFile(const std::filesystem::path& relative) const;

 private:
  std::filesystem::path home_;
  UniqueFd directory_;
  bool replace_;
};

}  // namespace quillmark::sample
