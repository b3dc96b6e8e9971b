#include "host/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/runtime_fault.h"
#include "host/descriptor_sink.h"
#include "host/host_error.h"
#include "host/replacement_file.h"
#include "host/unique_fd.h"

namespace quillmark {

namespace {

// A report file written whole: the new file takes the target's place when the sink closes;
// given up (or destroyed unclosed) it is removed, but for the File choice once something
// was written (see ReportFileEnd).
class ReplacementSink : public DescriptorSink {
 public:
  ReplacementSink(ReplacementFile file, const std::string& shown_name, ReportFileEnd end)
      : DescriptorSink(file.TakeDescriptor(), shown_name + " could not be written"), file_(std::move(file)), end_(end) {}
  ~ReplacementSink() override {
    SetWatcher(nullptr);
    Abandon();
  }

  void Write(std::string_view text) override {
    if (!text.empty() && !wrote_any_ && end_ == ReportFileEnd::kKeptHoweverItEnds) {
      file_.SetAtSignalEnd(ReplacementFile::AtSignalEnd::kPutInPlace);
    }
    wrote_any_ = wrote_any_ || !text.empty();
    DescriptorSink::Write(text);
  }

  void Abandon() override {
    removed_ = end_ == ReportFileEnd::kKeptOnlyWhenWhole || !wrote_any_;
    OutputSink::Abandon();
  }

 protected:
  void AfterClose(bool) override {
    if (!removed_) {
      file_.Commit();
      return;
    }
    const ReplacementFile given_up = std::move(file_);  // removed as it goes, now
  }

 private:
  ReplacementFile file_;
  ReportFileEnd end_;
  bool removed_ = false;
  bool wrote_any_ = false;
};

bool SharedStickyDirectory(const struct stat& directory) {
  return (directory.st_mode & S_ISVTX) && (directory.st_mode & S_IWOTH);
}

// Opens `name` in `directory_fd` for output with every check of CreateReportFile:
// `create` makes a missing file (a report file), else only an existing one is opened for
// appending (a printer). The descriptor never blocks on open: a FIFO with no reader is a
// fault instead of a hang.
UniqueFd OpenCheckedOutput(int directory_fd, const std::string& name, bool create,
                           std::span<const GuardedFile> guarded, const std::string& shown_name) {
  const std::string could_not = shown_name + (create ? " could not be created" : " could not be opened");
  const char* refusal = create ? "not overwritten" : "not written to";
  struct stat directory {};
  if (::fstat(directory_fd, &directory) != 0) throw RuntimeFault(could_not, ErrorText(errno));
  const bool shared = SharedStickyDirectory(directory);
  if (const GuardedFile* board_file = GuardedFileNamed(guarded, directory_fd, name)) {
    throw RuntimeFault(shown_name + " is " + board_file->description, refusal);
  }

  struct stat link {};
  const bool exists = ::fstatat(directory_fd, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0;
  const bool is_link = exists && S_ISLNK(link.st_mode);
  if (is_link && shared && link.st_uid != ::geteuid() && link.st_uid != directory.st_uid) {
    throw RuntimeFault(shown_name + " is a link owned by another user",
                       "not followed in a directory that everyone may write");
  }
  int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // A file is created only under its own name, never through a link: a link to a missing
  // file may name a board file that is yet to be made, which has no inode to check.
  if (!create) flags |= O_APPEND;
  if (create && !is_link) flags |= O_CREAT;
  // What was looked at is what gets opened: a link put there meanwhile is not followed.
  if (!is_link) flags |= O_NOFOLLOW;
  UniqueFd fd(::openat(directory_fd, name.c_str(), flags, 0666));
  if (!fd.Valid()) {
    const int error = errno;
    if (error == ENOENT && is_link && create) {
      throw RuntimeFault(shown_name + " is a link to a file that does not exist",
                         "not followed: a report file is never created through a link");
    }
    if (error == ENXIO) throw RuntimeFault(could_not, "it is a FIFO that no program is reading");
    if (error == ELOOP && !is_link) throw RuntimeFault(could_not, "it became a link while it was opened");
    throw RuntimeFault(could_not, error == ENOENT ? name + " does not exist" : ErrorText(error));
  }
  struct stat opened {};
  if (::fstat(fd.Get(), &opened) != 0) throw RuntimeFault(could_not, ErrorText(errno));
  // Judged on what was opened, where the kernel says it is and by inode: nothing has been
  // written yet (a file made just now by O_CREAT could not be a board file).
  if (const GuardedFile* board_file = GuardedFileOpened(guarded, fd.Get(), opened)) {
    throw RuntimeFault(shown_name + " is " + board_file->description, refusal);
  }
  if (shared && S_ISREG(opened.st_mode) && opened.st_nlink > 1 && opened.st_uid != ::geteuid()) {
    throw RuntimeFault(shown_name + " is a hard link to another user's file",
                       std::string(create ? "not emptied" : "not written to") + " in a directory that everyone may write");
  }
  if (create && S_ISREG(opened.st_mode) && opened.st_size != 0 && ::ftruncate(fd.Get(), 0) != 0) {
    throw RuntimeFault(could_not, ErrorText(errno));
  }
  return fd;
}

// The directory of a path, opened for looking up names in it.
UniqueFd OpenParentDirectory(const std::filesystem::path& host_path, const std::string& could_not) {
  std::filesystem::path parent = host_path.parent_path();
  if (parent.empty()) parent = ".";
  UniqueFd directory(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!directory.Valid()) {
    const int error = errno;
    throw RuntimeFault(could_not, WhyPathFailed(host_path, error));
  }
  return directory;
}

// A report file in its directory, `directory_path` naming that directory (or empty).
std::unique_ptr<OutputSink> CreateReportFileIn(int directory_fd, const std::filesystem::path& directory_path,
                                               const std::string& name, const std::string& shown,
                                               std::span<const GuardedFile> guarded, ReportFileEnd end) {
  if (CheckReportFileTarget(directory_fd, name, shown, guarded) == ReportTarget::kWrittenInto) {
    UniqueFd fd = OpenCheckedOutput(directory_fd, name, true, guarded, shown);
    return std::make_unique<DescriptorSink>(std::move(fd), shown + " could not be written");
  }
  ReplacementFile file = ReplacementFile::Create(directory_fd, directory_path, name, shown, guarded);
  return std::make_unique<ReplacementSink>(std::move(file), shown, end);
}

}  // namespace

std::unique_ptr<OutputSink> CreateReportFile(int directory_fd, const std::string& name,
                                             std::span<const GuardedFile> guarded, ReportFileEnd end) {
  return CreateReportFileIn(directory_fd, {}, name, name, guarded, end);
}

std::unique_ptr<OutputSink> CreateReportFile(const std::filesystem::path& host_path,
                                             std::span<const GuardedFile> guarded, const std::string& shown_name,
                                             ReportFileEnd end) {
  const auto [name, shown] = ReportFileNameOf(host_path, shown_name);
  const UniqueFd directory = OpenParentDirectory(host_path, shown + " could not be created");
  std::filesystem::path parent = host_path.parent_path();
  if (parent.empty()) parent = ".";
  return CreateReportFileIn(directory.Get(), parent, name, shown, guarded, end);
}

std::unique_ptr<OutputSink> OpenExistingForAppend(const std::filesystem::path& host_path, const std::string& shown_name,
                                                  std::span<const GuardedFile> guarded) {
  const UniqueFd directory = OpenParentDirectory(host_path, shown_name + " could not be opened");
  UniqueFd fd = OpenCheckedOutput(directory.Get(), host_path.filename().string(), false, guarded, shown_name);
  return std::make_unique<DescriptorSink>(std::move(fd), shown_name + " could not be written");
}

}  // namespace quillmark
