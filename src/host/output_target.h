#pragma once
// What an output's name in its directory is, judged once: the name is opened a single time
// without following a link (O_PATH, so neither a FIFO nor a device notices), every check is
// made on that descriptor's fstat, and a FIFO or device is then opened for writing through
// the same descriptor, so no name looked at can be swapped before the write.
#include <sys/stat.h>

#include <span>
#include <string>

#include "host/guarded_file.h"
#include "host/unique_fd.h"

namespace quillmark {

// What the output is for: a report file (replaced by a new file, or a FIFO or device written
// into) or a printer given by its path (an existing file, FIFO or device appended to).
// A database (kReplacedOnly) is only ever a new file in the target's place: anything else is
// refused before it is opened for writing.
enum class OutputUse { kReportFile, kReplacedOnly, kPrinter };

enum class OutputKind {
  kNew,          // no such name: a new file is made
  kReplaced,     // a regular file, or a link to one or to nothing: a new file takes its place
  kWrittenInto,  // opened for writing: a FIFO or device (through a link too), a link in /dev
                 // or /proc, or the printer's regular file (appended to)
};

struct JudgedOutput {
  OutputKind kind = OutputKind::kNew;
  UniqueFd fd;           // kWrittenInto: open for writing, not blocking
  mode_t old_mode = 0;   // kReplaced: the permissions of the regular file replaced (0: a link)
};

// Judges `name` in `directory_fd`, throwing RuntimeFault on a refusal ("<shown_name> is the
// board's own MWORK\USERS.DAT: not overwritten"). A directory is "others may write" when its
// group or others may write it, or when it belongs to a user who is neither the runner nor
// root (who can swap any name in it); a report file is not made in one without the sticky
// bit, and in one with it no entry of another user (neither the runner nor a trusted owner
// of the directory) is used, nor a hard link to another user's file. A board file is refused
// by where the name is, then by where and what the opened descriptor is.
JudgedOutput JudgeOutput(int directory_fd, const std::string& name, const std::string& shown_name,
                         std::span<const GuardedFile> guarded, OutputUse use);

}  // namespace quillmark
