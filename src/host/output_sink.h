#pragma once
// Where the report channel's text goes: a report file, a printer device, the print spooler.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/output_watcher.h"

namespace quillmark {

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Both throw RuntimeFault when the text cannot be delivered. The report channel buffers,
  // so Write hands the whole text on before it returns.
  virtual void Write(std::string_view text) = 0;
  // Closes (the spooler's job is submitted then). Closing twice is harmless.
  virtual void Close() = 0;

  // Who is told before each write and waits when the output takes nothing; without one
  // the output is simply waited for. A sink that hands its text on to another passes the
  // watcher on.
  virtual void SetWatcher(OutputWatcher* watcher) { watcher_ = watcher; }

 protected:
  OutputWatcher& Watcher() { return watcher_ ? *watcher_ : patient_; }

 private:
  OutputWatcher* watcher_ = nullptr;
  PatientWatcher patient_;
};

// A file that output must never reach, whatever name or link leads there: one of the
// board's own files, by device and inode.
struct GuardedFile {
  dev_t device = 0;
  ino_t inode = 0;
  std::string description;  // "the board's own MWORK\USERS.DAT"
};

// Creates the report file `name` in the directory `directory_fd`, or empties it. A name
// that leads to a guarded file is refused before anything is changed; in a directory that
// everyone may write and that has the sticky bit (like /tmp), so is a link owned by
// another user and a hard link to another user's file. Any other link is followed.
std::unique_ptr<OutputSink> CreateReportFile(int directory_fd, const std::string& name,
                                             std::span<const GuardedFile> guarded = {});
// The same for a file given by its path; faults name it `shown_name` (by default the
// last part of the path).
std::unique_ptr<OutputSink> CreateReportFile(const std::filesystem::path& host_path,
                                             std::span<const GuardedFile> guarded = {},
                                             const std::string& shown_name = {});
// Opens an existing file, FIFO or device for appending; never creates one. The same
// checks as for a report file. `shown_name` names it in faults ("Printer /DEV/X").
std::unique_ptr<OutputSink> OpenExistingForAppend(const std::filesystem::path& host_path, const std::string& shown_name,
                                                  std::span<const GuardedFile> guarded = {});
// Writes to the program's standard output (a copy of its descriptor), for reports and
// exports sent down a pipe.
std::unique_ptr<OutputSink> OpenStandardOutput();
// Starts the spooler command with `arguments` (no shell, default signal actions, no signal
// blocked) with the text on its input; the job is submitted when the sink closes, and a
// spooler that fails is a fault then, whose reason is the first line the spooler wrote
// on its standard error (when it wrote one).
std::unique_ptr<OutputSink> StartSpoolerJob(const std::string& spooler_command,
                                            const std::vector<std::string>& arguments = {});

}  // namespace quillmark
