#include "host/replacement_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "base/runtime_fault.h"
#include "host/host_error.h"

namespace quillmark {

namespace {

std::filesystem::path ProcNameOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Where the directory really is, whatever name led to it.
std::filesystem::path RealPathOf(int directory) {
  char target[PATH_MAX];
  const ssize_t length = ::readlink(ProcNameOf(directory).c_str(), target, sizeof target - 1);
  if (length <= 0) return {};
  return std::string(target, static_cast<std::size_t>(length));
}

// /dev and /proc hold devices and the program's own descriptors (/dev/stdout leads to
// /proc/self/fd/1, which may be a regular file): a link there is written through, never
// replaced.
bool IsDeviceDirectory(int directory) {
  const std::filesystem::path real = RealPathOf(directory);
  const auto first = real.begin() == real.end() ? real.end() : std::next(real.begin());
  return first != real.end() && (*first == "dev" || *first == "proc");
}

const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISREG(mode)) return "a file";
  return "a device";
}

const GuardedFile* GuardedOne(const struct stat& file, std::span<const GuardedFile> guarded) {
  for (const GuardedFile& one : guarded) {
    if (one.device == file.st_dev && one.inode == file.st_ino) return &one;
  }
  return nullptr;
}

// A name for the new file that nothing else uses: a dot, the target's name (cut short for
// the longest names), a random part.
std::string TemporaryNameFor(const std::string& target) {
  unsigned char random[6];
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    const auto seed = static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(::time(nullptr));
    for (std::size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(seed >> (i * 5));
  }
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = "." + target.substr(0, 200) + ".";
  for (const unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
  return name;
}

}  // namespace

ReportTarget CheckReportFileTarget(int directory, const std::string& name, const std::string& shown_name,
                                   std::span<const GuardedFile> guarded) {
  const std::string could_not = shown_name + " could not be created";
  struct stat folder {};
  if (::fstat(directory, &folder) != 0) throw RuntimeFault(could_not, ErrorText(errno));
  if (folder.st_nlink == 0) throw RuntimeFault(could_not, "the directory it goes in has been removed");
  const bool others_may_write = (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  const bool sticky = (folder.st_mode & S_ISVTX) != 0;
  if (others_may_write && !sticky) {
    throw RuntimeFault(could_not, "other users may write its directory, which has no sticky bit (as /tmp has)");
  }
  // By where it is first: a board file the BBS renames into this place meanwhile is the
  // same board file, whatever its inode.
  if (const GuardedFile* board_file = GuardedFileNamed(guarded, directory, name)) {
    throw RuntimeFault(shown_name + " is " + board_file->description, "not overwritten");
  }

  struct stat entry {};
  if (::fstatat(directory, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return ReportTarget::kReplaced;
    throw RuntimeFault(could_not, ErrorText(errno));
  }
  if (S_ISDIR(entry.st_mode)) throw RuntimeFault(could_not, ErrorText(EISDIR));
  if (others_may_write && entry.st_uid != ::geteuid() && entry.st_uid != folder.st_uid) {
    throw RuntimeFault(shown_name + " is " + KindOf(entry.st_mode) + " owned by another user",
                       "not written in a directory that everyone may write");
  }
  struct stat followed = entry;
  const bool leads_somewhere = !S_ISLNK(entry.st_mode) || ::fstatat(directory, name.c_str(), &followed, 0) == 0;
  if (leads_somewhere) {
    if (const GuardedFile* board_file = GuardedOne(followed, guarded)) {
      throw RuntimeFault(shown_name + " is " + board_file->description, "not overwritten");
    }
    if (S_ISDIR(followed.st_mode)) throw RuntimeFault(could_not, ErrorText(EISDIR));
  }
  if (!leads_somewhere) return ReportTarget::kReplaced;  // a link to nothing: the link goes
  if (!S_ISREG(followed.st_mode)) return ReportTarget::kWrittenInto;
  if (S_ISLNK(entry.st_mode) && IsDeviceDirectory(directory)) return ReportTarget::kWrittenInto;
  return ReportTarget::kReplaced;
}

ReplacementFile::ReplacementFile(UniqueFd directory, std::string temporary_name, std::string target_name,
                                 std::filesystem::path temporary_path, std::string shown_name, UniqueFd fd,
                                 AtSignalEnd at_signal_end)
    : directory_(std::move(directory)),
      temporary_name_(std::move(temporary_name)),
      target_name_(std::move(target_name)),
      temporary_path_(std::move(temporary_path)),
      shown_name_(std::move(shown_name)),
      fd_(std::move(fd)) {
  RegisterReplacementAtSignalEnd(directory_.Get(), temporary_name_, target_name_,
                                 at_signal_end == AtSignalEnd::kPutInPlace);
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : directory_(std::move(other.directory_)),
      temporary_name_(std::move(other.temporary_name_)),
      target_name_(std::move(other.target_name_)),
      temporary_path_(std::move(other.temporary_path_)),
      shown_name_(std::move(other.shown_name_)),
      fd_(std::move(other.fd_)),
      settled_(other.settled_) {
  // The registration names the same directory descriptor and names, which moved here.
  other.settled_ = true;
}

ReplacementFile::~ReplacementFile() {
  if (settled_) return;
  ForgetReplacementAtSignalEnd();
  fd_.Reset();
  ::unlinkat(directory_.Get(), temporary_name_.c_str(), 0);
}

ReplacementFile ReplacementFile::Create(int directory, const std::filesystem::path& directory_path,
                                        const std::string& name, const std::string& shown_name,
                                        std::span<const GuardedFile> guarded, AtSignalEnd at_signal_end) {
  const std::string could_not = shown_name + " could not be created";
  if (CheckReportFileTarget(directory, name, shown_name, guarded) != ReportTarget::kReplaced) {
    throw RuntimeFault(could_not, "it is not a regular file");
  }
  UniqueFd own_directory(::fcntl(directory, F_DUPFD_CLOEXEC, 0));
  if (!own_directory.Valid()) throw RuntimeFault(could_not, ErrorText(errno));
  // The new file gets the old one's permissions, so a list the sysop keeps private stays so.
  mode_t mode = 0666;
  struct stat old {};
  if (::fstatat(directory, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = TemporaryNameFor(name);
    UniqueFd fd(::openat(own_directory.Get(), temporary.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666));
    if (!fd.Valid()) {
      if (errno == EEXIST) continue;
      throw RuntimeFault(could_not, ErrorText(errno));
    }
    if (mode != 0666) ::fchmod(fd.Get(), mode);
    const std::filesystem::path base = directory_path.empty() ? ProcNameOf(own_directory.Get()) : directory_path;
    std::filesystem::path path = base / temporary;
    return ReplacementFile(std::move(own_directory), std::move(temporary), name, std::move(path), shown_name,
                           std::move(fd), at_signal_end);
  }
  throw RuntimeFault(could_not, "no unused name for its new version was found");
}

ReportFileName ReportFileNameOf(const std::filesystem::path& host_path, const std::string& shown_name) {
  std::string name = host_path.filename().string();
  std::string shown = shown_name.empty() ? (name.empty() ? "The report file" : name) : shown_name;
  if (name.empty() || name == "." || name == "..") {
    throw RuntimeFault(shown + " could not be created",
                       shown_name.empty() ? "no file name was given" : "it names a directory, not a file");
  }
  return {std::move(name), std::move(shown)};
}

ReplacementFile ReplacementFile::Create(const std::filesystem::path& host_path, const std::string& shown_name,
                                        std::span<const GuardedFile> guarded, AtSignalEnd at_signal_end) {
  // Checked before the directory is opened, so that no new file is made in it.
  const ReportFileName target = ReportFileNameOf(host_path, shown_name);
  const std::string could_not = target.shown + " could not be created";
  std::filesystem::path parent = host_path.parent_path();
  if (parent.empty()) parent = ".";
  const UniqueFd directory(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!directory.Valid()) {
    const int error = errno;
    throw RuntimeFault(could_not, WhyPathFailed(host_path, error));
  }
  return Create(directory.Get(), parent, target.name, target.shown, guarded, at_signal_end);
}

void ReplacementFile::SetAtSignalEnd(AtSignalEnd at_signal_end) {
  if (settled_) return;
  RegisterReplacementAtSignalEnd(directory_.Get(), temporary_name_, target_name_,
                                 at_signal_end == AtSignalEnd::kPutInPlace);
}

void ReplacementFile::Commit() {
  if (settled_) return;
  const std::string could_not = shown_name_ + " could not be written";
  if (fd_.Valid() && !fd_.Reset()) throw RuntimeFault(could_not, ErrorText(errno));
  if (::renameat(directory_.Get(), temporary_name_.c_str(), directory_.Get(), target_name_.c_str()) != 0) {
    throw RuntimeFault(could_not, ErrorText(errno));
  }
  settled_ = true;
  ForgetReplacementAtSignalEnd();
}

}  // namespace quillmark
