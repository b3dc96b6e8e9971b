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
#include "host/output_target.h"

namespace quillmark {

namespace {

std::filesystem::path ProcNameOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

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
  const JudgedOutput judged = JudgeOutput(directory, name, shown_name, guarded, OutputUse::kReplacedOnly);
  return CreateJudged(directory, directory_path, name, shown_name, judged.old_mode, at_signal_end);
}

ReplacementFile ReplacementFile::CreateJudged(int directory, const std::filesystem::path& directory_path,
                                              const std::string& name, const std::string& shown_name, mode_t old_mode,
                                              AtSignalEnd at_signal_end) {
  const std::string could_not = shown_name + " could not be created";
  UniqueFd own_directory(::fcntl(directory, F_DUPFD_CLOEXEC, 0));
  if (!own_directory.Valid()) throw RuntimeFault(could_not, ErrorText(errno));
  // The new file gets the old one's permissions, so a list the sysop keeps private stays so.
  const mode_t mode = old_mode != 0 ? old_mode & ~static_cast<mode_t>(S_ISUID | S_ISGID) : 0666;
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
