#include "host/replacement_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "base/runtime_fault.h"
#include "base/visible_text.h"
#include "host/host_error.h"
#include "host/output_target.h"
#include "host/stale_temporaries.h"

namespace quillmark {

namespace {

// The kernel resolves this name to whatever the descriptor refers to, within this process, so it
// serves where no path is known.
std::filesystem::path ProcNameOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A name for the new file that nothing else uses, which a later run recognises as one.
std::string TemporaryNameFor(const std::string& target) {
  unsigned char random[kStaleRandomLength];
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    const auto seed = static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(::time(nullptr));
    for (std::size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(seed >> (i * 5));
  }
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = TemporaryNamePrefixOf(target);
  for (const unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
  return name;
}

// What a new file is given when it takes its place: the old file's permissions, so a list
// the sysop keeps private stays so, or what the umask leaves of 0666 for a file new here.
mode_t FinalModeOf(mode_t old_mode) {
  if (old_mode != 0) return old_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Whether a failed O_TMPFILE says the filesystem has none (then a named file is made).
bool NoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT; }

// A later run tidies up after a run that was killed: its named new versions go, said on
// standard error.
void RemoveStaleOnes(int directory, const std::string& name, const std::string& shown_name) {
  const std::filesystem::path shown_directory = std::filesystem::path(shown_name).parent_path();
  for (const std::string& stale : RemoveStaleTemporaries(directory, name)) {
    const std::string line = "quillmark: " + VisibleText((shown_directory / stale).string()) +
                             " was removed: an unfinished copy of " + VisibleText(shown_name) +
                             " that a run which ended left\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  }
}

}  // namespace

ReplacementFile::ReplacementFile(UniqueFd directory, std::string temporary_name, std::string target_name,
                                 std::filesystem::path temporary_path, std::string shown_name, UniqueFd fd,
                                 UniqueFd held, mode_t mode, bool unnamed, AtSignalEnd at_signal_end)
    : directory_(std::move(directory)),
      temporary_name_(std::move(temporary_name)),
      target_name_(std::move(target_name)),
      temporary_path_(std::move(temporary_path)),
      shown_name_(std::move(shown_name)),
      fd_(std::move(fd)),
      held_(std::move(held)),
      mode_(mode),
      unnamed_(unnamed) {
  SetAtSignalEnd(at_signal_end);
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : directory_(std::move(other.directory_)),
      temporary_name_(std::move(other.temporary_name_)),
      target_name_(std::move(other.target_name_)),
      temporary_path_(std::move(other.temporary_path_)),
      shown_name_(std::move(other.shown_name_)),
      fd_(std::move(other.fd_)),
      held_(std::move(other.held_)),
      mode_(other.mode_),
      unnamed_(other.unnamed_),
      settled_(other.settled_) {
  // The registration names the same descriptors and names, which moved here.
  other.settled_ = true;
}

ReplacementFile::~ReplacementFile() {
  if (settled_) return;
  ForgetReplacementAtSignalEnd();
  fd_.Reset();
  // An unnamed file goes with its last descriptor.
  if (!unnamed_) ::unlinkat(directory_.Get(), temporary_name_.c_str(), 0);
}

ReplacementFile ReplacementFile::Create(int directory, const std::filesystem::path& directory_path,
                                        const std::string& name, const std::string& shown_name,
                                        std::span<const GuardedFile> guarded, AtSignalEnd at_signal_end) {
  const JudgedOutput judged = JudgeOutput(directory, name, shown_name, guarded, OutputUse::kReplacedOnly);
  return CreateJudged(directory, directory_path, name, shown_name, judged.old_mode, at_signal_end, Naming::kNamed);
}

ReplacementFile ReplacementFile::CreateJudged(int directory, const std::filesystem::path& directory_path,
                                              const std::string& name, const std::string& shown_name, mode_t old_mode,
                                              AtSignalEnd at_signal_end, Naming naming) {
  const std::string could_not = shown_name + " could not be created";
  UniqueFd own_directory(::fcntl(directory, F_DUPFD_CLOEXEC, 0));
  if (!own_directory.Valid()) throw RuntimeFault(could_not, ErrorText(errno));
  const mode_t mode = FinalModeOf(old_mode);
  if (naming == Naming::kUnnamedWherePossible) {
    // No name, and no one but this program can reach it until it is linked in.
    UniqueFd fd(::openat(own_directory.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (fd.Valid()) {
      UniqueFd held(::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
      if (!held.Valid()) throw RuntimeFault(could_not, ErrorText(errno));
      std::filesystem::path path = ProcNameOf(held.Get());
      return ReplacementFile(std::move(own_directory), TemporaryNameFor(name), name, std::move(path), shown_name,
                             std::move(fd), std::move(held), mode, true, at_signal_end);
    }
    if (!NoUnnamedFiles(errno)) throw RuntimeFault(could_not, ErrorText(errno));
  }
  RemoveStaleOnes(own_directory.Get(), name, shown_name);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = TemporaryNameFor(name);
    // 0600 from its first byte: nobody else can open it while it is written.
    UniqueFd fd(::openat(own_directory.Get(), temporary.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
    if (!fd.Valid()) {
      if (errno == EEXIST) continue;
      throw RuntimeFault(could_not, ErrorText(errno));
    }
    UniqueFd held(::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
    if (!held.Valid()) {
      const int error = errno;
      ::unlinkat(own_directory.Get(), temporary.c_str(), 0);
      throw RuntimeFault(could_not, ErrorText(error));
    }
    const std::filesystem::path base = directory_path.empty() ? ProcNameOf(own_directory.Get()) : directory_path;
    std::filesystem::path path = base / temporary;
    return ReplacementFile(std::move(own_directory), std::move(temporary), name, std::move(path), shown_name,
                           std::move(fd), std::move(held), mode, false, at_signal_end);
  }
  throw RuntimeFault(could_not, "no unused name for its new version was found");
}

ReportFileName ReportFileNameOf(const std::filesystem::path& host_path, const std::string& shown_name) {
  std::string name = host_path.filename().string();
  std::string shown = shown_name.empty() ? (name.empty() ? "The report file" : name) : shown_name;
  // "out/" has an empty file name and "out/.." has "..": neither names a file that could be
  // created.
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
  // A bare "report.txt" has no parent path; its directory is the current one.
  if (parent.empty()) parent = ".";
  // O_PATH needs no read permission on the directory and is enough for the calls relative to it.
  const UniqueFd directory(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!directory.Valid()) {
    const int error = errno;
    throw RuntimeFault(could_not, WhyPathFailed(host_path, error));
  }
  return Create(directory.Get(), parent, target.name, target.shown, guarded, at_signal_end);
}

void ReplacementFile::SetAtSignalEnd(AtSignalEnd at_signal_end) {
  if (settled_) return;
  RegisterReplacementAtSignalEnd({.directory_fd = directory_.Get(),
                                  .file_fd = held_.Get(),
                                  .unnamed = unnamed_,
                                  .mode = mode_,
                                  .temporary = temporary_name_,
                                  .target = target_name_,
                                  .put_in_place = at_signal_end == AtSignalEnd::kPutInPlace});
}

// The unnamed file under a fresh name beside the target, for the rename.
void ReplacementFile::LinkIn() {
  const std::string could_not = shown_name_ + " could not be written";
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (::linkat(AT_FDCWD, ProcNameOf(held_.Get()).c_str(), directory_.Get(), temporary_name_.c_str(),
                 AT_SYMLINK_FOLLOW) == 0 ||
        ::linkat(held_.Get(), "", directory_.Get(), temporary_name_.c_str(), AT_EMPTY_PATH) == 0) {
      unnamed_ = false;
      return;
    }
    if (errno != EEXIST) throw RuntimeFault(could_not, ErrorText(errno));
    temporary_name_ = TemporaryNameFor(target_name_);
  }
  throw RuntimeFault(could_not, "no unused name for its new version was found");
}

void ReplacementFile::Commit() {
  if (settled_) return;
  const std::string could_not = shown_name_ + " could not be written";
  if (fd_.Valid() && !fd_.Reset()) throw RuntimeFault(could_not, ErrorText(errno));
  if (::fchmod(held_.Get(), mode_) != 0) throw RuntimeFault(could_not, ErrorText(errno));
  if (unnamed_) LinkIn();
  if (::renameat(directory_.Get(), temporary_name_.c_str(), directory_.Get(), target_name_.c_str()) != 0) {
    throw RuntimeFault(could_not, ErrorText(errno));
  }
  settled_ = true;
  ForgetReplacementAtSignalEnd();
  held_.Reset();
}

}  // namespace quillmark
