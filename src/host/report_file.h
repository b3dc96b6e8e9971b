#pragma once
// Files opened for output with every check against reaching what must not be written: the
// report file, written whole and put in its target's place, and an existing file, FIFO or
// device (a printer given by its path) appended to.
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "host/guarded_file.h"
#include "host/output_sink.h"

namespace quillmark {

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
// checks of JudgeOutput (host/output_target.h) come first (a guarded file, a directory others may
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

}  // namespace quillmark
