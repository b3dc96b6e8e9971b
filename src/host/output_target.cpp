#include "host/output_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "base/runtime_fault.h"
#include "host/host_error.h"

namespace quillmark {

namespace {

std::string ProcNameOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISREG(mode)) return "a file";
  return "a device";
}

// The words of one use's faults.
struct OutputWords {
  std::string could_not;  // "<name> could not be created"
  const char* refusal;    // what is not done to a board file
};

OutputWords WordsFor(const std::string& shown_name, OutputUse use) {
  if (use != OutputUse::kPrinter) return {shown_name + " could not be created", "not overwritten"};
  return {shown_name + " could not be opened", "not written to"};
}

// The directory as the output's checks see it.
struct DirectoryTrust {
  struct stat info {};
  bool others_may_write = false;
  bool owner_trusted = false;  // the runner or root
};

DirectoryTrust TrustOf(int directory_fd, const OutputWords& words) {
  DirectoryTrust trust;
  if (::fstat(directory_fd, &trust.info) != 0) throw RuntimeFault(words.could_not, ErrorText(errno));
  if (trust.info.st_nlink == 0) throw RuntimeFault(words.could_not, "the directory it goes in has been removed");
  trust.owner_trusted = trust.info.st_uid == ::geteuid() || trust.info.st_uid == 0;
  trust.others_may_write = (trust.info.st_mode & (S_IWGRP | S_IWOTH)) != 0 || !trust.owner_trusted;
  return trust;
}

// /dev and /proc hold devices and the program's own descriptors (/dev/stdout leads to
// /proc/self/fd/1, which may be a regular file): a link there is written through, never
// replaced.
bool IsDeviceDirectory(int directory_fd) {
  const std::filesystem::path real = KernelPathOf(directory_fd);
  const auto first = real.begin() == real.end() ? real.end() : std::next(real.begin());
  return first != real.end() && (*first == "dev" || *first == "proc");
}

// The entry's owner, in a directory others may write: only the runner's, or the trusted
// directory owner's (as the kernel's protected_regular, protected_fifos and
// protected_symlinks do), is used.
void CheckOwner(const struct stat& entry, const DirectoryTrust& trust, const std::string& shown_name, OutputUse use) {
  if (!trust.others_may_write || entry.st_uid == ::geteuid()) return;
  if (trust.owner_trusted && entry.st_uid == trust.info.st_uid) return;
  if (use != OutputUse::kPrinter) {
    throw RuntimeFault(shown_name + " is " + KindOf(entry.st_mode) + " owned by another user",
                       "not written in a directory that everyone may write");
  }
  if (S_ISLNK(entry.st_mode)) {
    throw RuntimeFault(shown_name + " is a link owned by another user",
                       "not followed in a directory that everyone may write");
  }
}

// The link's own text, read from the link held open: a link swapped in its place since is
// never followed.
UniqueFd FollowHeldLink(int directory_fd, int link_fd, const OutputWords& words) {
  char text[PATH_MAX];
  const ssize_t length = ::readlinkat(link_fd, "", text, sizeof text - 1);
  if (length < 0) throw RuntimeFault(words.could_not, ErrorText(errno));
  text[length] = '\0';
  return UniqueFd(::openat(directory_fd, text, O_PATH | O_CLOEXEC));
}

// Opens for writing the very file `held` (an O_PATH descriptor) is.
UniqueFd ReopenForWriting(int held, const struct stat& target, int extra_flags, const OutputWords& words) {
  UniqueFd fd(::open(ProcNameOf(held).c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | extra_flags));
  if (!fd.Valid()) {
    const int error = errno;
    if (error == ENXIO && S_ISFIFO(target.st_mode)) {
      throw RuntimeFault(words.could_not, "it is a FIFO that no program is reading");
    }
    throw RuntimeFault(words.could_not, ErrorText(error));
  }
  struct stat opened {};
  if (::fstat(fd.Get(), &opened) != 0) throw RuntimeFault(words.could_not, ErrorText(errno));
  if (opened.st_dev != target.st_dev || opened.st_ino != target.st_ino) {
    throw RuntimeFault(words.could_not, "it was replaced while it was opened");
  }
  return fd;
}

}  // namespace

JudgedOutput JudgeOutput(int directory_fd, const std::string& name, const std::string& shown_name,
                         std::span<const GuardedFile> guarded, OutputUse use) {
  const OutputWords words = WordsFor(shown_name, use);
  const DirectoryTrust trust = TrustOf(directory_fd, words);
  const bool sticky = (trust.info.st_mode & S_ISVTX) != 0;
  if (use != OutputUse::kPrinter && trust.others_may_write && !sticky) {
    throw RuntimeFault(words.could_not, "other users may write its directory, which has no sticky bit (as /tmp has)");
  }
  // By where it is first: a board file the BBS renames into this place meanwhile is the
  // same board file, whatever its inode.
  if (const GuardedFile* board_file = GuardedFileNamed(guarded, directory_fd, name)) {
    throw RuntimeFault(shown_name + " is " + board_file->description, words.refusal);
  }

  UniqueFd entry_fd(::openat(directory_fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!entry_fd.Valid()) {
    const int error = errno;
    if (error == ENOENT && use != OutputUse::kPrinter) return {};
    throw RuntimeFault(words.could_not, error == ENOENT ? name + " does not exist" : ErrorText(error));
  }
  struct stat entry {};
  if (::fstat(entry_fd.Get(), &entry) != 0) throw RuntimeFault(words.could_not, ErrorText(errno));
  if (S_ISDIR(entry.st_mode)) throw RuntimeFault(words.could_not, ErrorText(EISDIR));
  CheckOwner(entry, trust, shown_name, use);

  const bool is_link = S_ISLNK(entry.st_mode);
  UniqueFd target_fd = is_link ? FollowHeldLink(directory_fd, entry_fd.Get(), words) : std::move(entry_fd);
  if (!target_fd.Valid()) {
    const int error = errno;
    // A link to nothing: the report replaces the link, which may name a board file yet to
    // be made; a printer is never created.
    if (error == ENOENT && use != OutputUse::kPrinter) return {OutputKind::kReplaced, {}, 0};
    throw RuntimeFault(words.could_not, error == ENOENT ? name + " does not exist" : ErrorText(error));
  }
  struct stat target {};
  if (::fstat(target_fd.Get(), &target) != 0) throw RuntimeFault(words.could_not, ErrorText(errno));
  // Judged on what was opened, where the kernel says it is and by inode; nothing has been
  // written yet.
  if (const GuardedFile* board_file = GuardedFileOpened(guarded, target_fd.Get(), target)) {
    throw RuntimeFault(shown_name + " is " + board_file->description, words.refusal);
  }
  if (S_ISDIR(target.st_mode)) throw RuntimeFault(words.could_not, ErrorText(EISDIR));
  if (trust.others_may_write && S_ISREG(target.st_mode) && target.st_nlink > 1 && target.st_uid != ::geteuid()) {
    throw RuntimeFault(shown_name + " is a hard link to another user's file",
                       std::string(use != OutputUse::kPrinter ? "not emptied" : "not written to") +
                           " in a directory that everyone may write");
  }

  const bool written_into = !S_ISREG(target.st_mode) || (is_link && IsDeviceDirectory(directory_fd));
  if (written_into && use == OutputUse::kReplacedOnly) throw RuntimeFault(words.could_not, "it is not a regular file");
  if (!S_ISREG(target.st_mode)) {
    return {OutputKind::kWrittenInto, ReopenForWriting(target_fd.Get(), target, 0, words), 0};
  }
  if (use == OutputUse::kPrinter) {
    return {OutputKind::kWrittenInto, ReopenForWriting(target_fd.Get(), target, O_APPEND, words), 0};
  }
  if (is_link && IsDeviceDirectory(directory_fd)) {
    // The program's own standard output as the shell opened it: written from its start.
    UniqueFd fd = ReopenForWriting(target_fd.Get(), target, 0, words);
    if (target.st_size != 0 && ::ftruncate(fd.Get(), 0) != 0) throw RuntimeFault(words.could_not, ErrorText(errno));
    return {OutputKind::kWrittenInto, std::move(fd), 0};
  }
  return {OutputKind::kReplaced, {}, is_link ? mode_t{0} : static_cast<mode_t>(entry.st_mode & 07777)};
}

}  // namespace quillmark
