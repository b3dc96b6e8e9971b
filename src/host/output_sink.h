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
  // Closes (the spooler's job is submitted then, a report file put in its place). Closing
  // twice is harmless.
  virtual void Close() = 0;
  // Gives the output up after a fault of the run: a report file written whole is removed
  // and the old one stays as it was (the File choice's keeps what was written, if
  // anything was); any other output simply closes, quietly.
  virtual void Abandon();
  // Whether the text goes to a terminal, which must get glyphs, never the board's control
  // bytes.
  virtual bool IsTerminal() const { return false; }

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

// When a report file written whole (see host/replacement_file.h) takes its target's place.
enum class ReportFileEnd {
  // The File choice: when it closes; given up after a fault or ended by a signal, once
  // something was written (what was written stays; a report that failed before its first
  // byte leaves the old file).
  kKeptHoweverItEnds,
  // A batch run: when it closes; Abandon, a signal or no close at all remove it.
  kKeptOnlyWhenWhole,
};

// The report file `name` in the directory `directory_fd`: a new file that takes the
// target's place as `end` says; an existing FIFO or device is written into as it is. The
// checks of CheckReportFileTarget come first (a guarded file, a directory others may
// write, another user's file in a sticky one), before anything is made.
std::unique_ptr<OutputSink> CreateReportFile(int directory_fd, const std::string& name,
                                             std::span<const GuardedFile> guarded = {},
                                             ReportFileEnd end = ReportFileEnd::kKeptHoweverItEnds);
// The same for a file given by its path; faults name it `shown_name` (by default the
// last part of the path).
std::unique_ptr<OutputSink> CreateReportFile(const std::filesystem::path& host_path,
                                             std::span<const GuardedFile> guarded = {},
                                             const std::string& shown_name = {},
                                             ReportFileEnd end = ReportFileEnd::kKeptHoweverItEnds);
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
