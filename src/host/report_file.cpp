#include "host/report_file.h"

#include <fcntl.h>

#include <cerrno>

#include "base/runtime_fault.h"
#include "host/descriptor_sink.h"
#include "host/host_error.h"
#include "host/output_target.h"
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


  void Abandon() override {
    removed_ = end_ == ReportFileEnd::kKeptOnlyWhenWhole || !wrote_any_;
    OutputSink::Abandon();
  }

 protected:
  void BeforeText() override {
    if (!wrote_any_ && end_ == ReportFileEnd::kKeptHoweverItEnds) {
      file_.SetAtSignalEnd(ReplacementFile::AtSignalEnd::kPutInPlace);
    }
    wrote_any_ = true;
  }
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
  JudgedOutput judged = JudgeOutput(directory_fd, name, shown, guarded, OutputUse::kReportFile);
  if (judged.kind == OutputKind::kWrittenInto) {
    return std::make_unique<DescriptorSink>(std::move(judged.fd), shown + " could not be written");
  }
  ReplacementFile file = ReplacementFile::CreateJudged(directory_fd, directory_path, name, shown, judged.old_mode,
                                                       ReplacementFile::AtSignalEnd::kRemoved,
                                                       ReplacementFile::Naming::kUnnamedWherePossible);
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
  JudgedOutput judged =
      JudgeOutput(directory.Get(), host_path.filename().string(), shown_name, guarded, OutputUse::kPrinter);
  return std::make_unique<DescriptorSink>(std::move(judged.fd), shown_name + " could not be written");
}

}  // namespace quillmark
