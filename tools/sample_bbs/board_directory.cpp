#include "sample_bbs/board_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace quillmark::sample {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(error));
}

// `name` in `directory`, made when missing, opened as a directory and never through a link.
UniqueFd EnterDirectory(const UniqueFd& directory, const std::string& name, const std::string& shown_path) {
  if (::mkdirat(directory.Get(), name.c_str(), 0777) != 0 && errno != EEXIST) {
    Fail("cannot make the directory", shown_path, errno);
  }
  UniqueFd entered(::openat(directory.Get(), name.c_str(), kDirectoryFlags));
  if (entered.Valid()) return entered;
  if (errno == ELOOP || errno == ENOTDIR) {
    throw std::runtime_error(shown_path + " is not a directory of its own (a symbolic link or a file)");
  }
  Fail("cannot open the directory", shown_path, errno);
}

}  // namespace

SampleFile::SampleFile(UniqueFd directory, std::string name, std::string shown_path, bool replace)
    : directory_(std::move(directory)),
      name_(std::move(name)),
      created_name_(replace ? name_ + ".generating-" + std::to_string(::getpid()) : name_),
      shown_path_(std::move(shown_path)),
      file_(::openat(directory_.Get(), created_name_.c_str(), kNewFileFlags, 0666)) {
  if (!file_.Valid()) {
    const int error = errno;
    created_name_.clear();
    Fail("cannot create", shown_path_, error);
  }
  buffer_.reserve(kBufferSize);
}

SampleFile::~SampleFile() {
  if (!created_name_.empty() && directory_.Valid()) ::unlinkat(directory_.Get(), created_name_.c_str(), 0);
}

void SampleFile::Write(std::string_view bytes) {
  if (buffer_.size() + bytes.size() > kBufferSize) Flush();
  buffer_.append(bytes);
}

void SampleFile::Flush() {
  std::string_view rest = buffer_;
  while (!rest.empty()) {
    const ssize_t written = ::write(file_.Get(), rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail("cannot write", shown_path_, written < 0 ? errno : ENOSPC);
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  buffer_.clear();
}

void SampleFile::Close() {
  Flush();
  if (!file_.Reset()) Fail("cannot write", shown_path_, errno);
  if (created_name_ != name_ &&
      ::renameat(directory_.Get(), created_name_.c_str(), directory_.Get(), name_.c_str()) != 0) {
    Fail("cannot replace", shown_path_, errno);
  }
  created_name_.clear();
}

BoardDirectory::BoardDirectory(const fs::path& home, bool replace)
    : home_(home), directory_(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), replace_(replace) {
  if (!directory_.Valid()) Fail("cannot open the directory", home_.string(), errno);
}

void BoardDirectory::RefuseLinks() const {
  // The iterator lists a link to a directory without entering it.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home_)) {
    if (entry.is_symlink()) {
      throw std::runtime_error(entry.path().string() + " is a symbolic link; nothing was written.");
    }
  }
}

SampleFile BoardDirectory::NewFile(const fs::path& relative) const {
  UniqueFd directory(::fcntl(directory_.Get(), F_DUPFD_CLOEXEC, 0));
  if (!directory.Valid()) Fail("cannot open the directory", home_.string(), errno);
  fs::path shown = home_;
  for (const fs::path& part : relative.parent_path()) {
    shown /= part;
    directory = EnterDirectory(directory, part.string(), shown.string());
  }
  return SampleFile(std::move(directory), relative.filename().string(), (home_ / relative).string(), replace_);
}

}  // namespace quillmark::sample
