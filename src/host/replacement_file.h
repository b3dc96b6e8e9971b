#pragma once
// A report file written whole and then put in its target's place: a new file beside the
// target (in the same directory, so the rename is one step), renamed over the target by
// Commit. Where it can be, the new file has no name at all (O_TMPFILE) until Commit links it
// in under a fresh one, so a run that is killed leaves nothing; a named one (for SQLite,
// which opens by name, or on a filesystem without unnamed files) is made with O_EXCL, and a
// later run removes those that ended runs left. Either is 0600 until Commit gives it its
// final permissions. The target's old file is never opened, so no link, no rename by
// the BBS meanwhile and no wrong configuration can send a report into a board file; a run
// that fails removes the new file and leaves the old one byte for byte.
//
//   ReplacementFile file = ReplacementFile::Create(directory, "board.db", "board.db", guarded);
//   sqlite3_open_v2(file.TemporaryPath().c_str(), ...);   // or write(file.Descriptor(), ...)
//   ... sqlite3_close(...);
//   file.Commit();                                       // never reached: removed
#include <sys/types.h>

#include <filesystem>
#include <span>
#include <string>

#include "host/ending_signals.h"
#include "host/guarded_file.h"
#include "host/unique_fd.h"

namespace quillmark {

class ReplacementFile {
 public:
  // What a signal that ends the program does with the new file: removes it (a batch run)
  // or puts it in place as Commit would (the File choice, which keeps what was written).
  enum class AtSignalEnd { kRemoved, kPutInPlace };
  // Whether the new file may be unnamed (a writer through its descriptor) or must have a
  // name (a writer that opens it by TemporaryPath).
  enum class Naming { kUnnamedWherePossible, kNamed };

  // The new file for the target `name` in `directory` (a descriptor; it is duplicated, so
  // the caller's may close). `directory_path` names that directory for TemporaryPath (empty:
  // the descriptor's /proc name). Before anything is made, JudgeOutput's checks: anything
  // but a new file or a regular file (or a link to one, or to nothing) is refused.
  static ReplacementFile Create(int directory, const std::filesystem::path& directory_path, const std::string& name,
                                const std::string& shown_name, std::span<const GuardedFile> guarded = {},
                                AtSignalEnd at_signal_end = AtSignalEnd::kRemoved);
  // The same once JudgeOutput (host/output_target.h) has found a new file or a file replaced
  // (`old_mode` its permissions, 0 for none).
  static ReplacementFile CreateJudged(int directory, const std::filesystem::path& directory_path,
                                      const std::string& name, const std::string& shown_name, mode_t old_mode,
                                      AtSignalEnd at_signal_end = AtSignalEnd::kRemoved,
                                      Naming naming = Naming::kNamed);
  // The same for a host path (relative to the current directory).
  static ReplacementFile Create(const std::filesystem::path& host_path, const std::string& shown_name,
                                std::span<const GuardedFile> guarded = {},
                                AtSignalEnd at_signal_end = AtSignalEnd::kRemoved);

  ReplacementFile(ReplacementFile&&) noexcept;
  ReplacementFile& operator=(ReplacementFile&&) = delete;
  // Not committed: the new file is removed.
  ~ReplacementFile();

  // The new file, open for writing (-1 once taken).
  int Descriptor() const { return fd_.Get(); }
  UniqueFd TakeDescriptor() { return std::move(fd_); }
  // The directory it goes in, and the name it takes there.
  int DirectoryDescriptor() const { return directory_.Get(); }
  const std::string& TargetName() const { return target_name_; }
  // Its path, for writers that open a file by its name (SQLite; a named one only).
  const std::filesystem::path& TemporaryPath() const { return temporary_path_; }
  // What a signal that ends the program does with it from now on.
  void SetAtSignalEnd(AtSignalEnd at_signal_end);
  // Closes the descriptor if still held and renames the new file over the target; a
  // fault ("board.db could not be written: ...") leaves the new file to the destructor.
  void Commit();

 private:
  ReplacementFile(UniqueFd directory, std::string temporary_name, std::string target_name,
                  std::filesystem::path temporary_path, std::string shown_name, UniqueFd fd, UniqueFd held, mode_t mode,
                  bool unnamed, AtSignalEnd at_signal_end);
  void LinkIn();

  UniqueFd directory_;
  std::string temporary_name_;
  std::string target_name_;
  std::filesystem::path temporary_path_;
  std::string shown_name_;
  UniqueFd fd_;
  UniqueFd held_;  // the new file, kept open to the end (for its mode, and to link an unnamed one)
  mode_t mode_;    // what it is given when it takes its place
  bool unnamed_;   // not linked in yet
  bool settled_ = false;  // renamed into place, or moved from; the signal end forgets it then
};

// The name a report file's host path gives it in its directory, and the name its faults
// show (`shown_name`, or that name, or "The report file"); a path that leaves no file name
// to make (none at all, one ending in a slash, "." or "..") is a fault naming what was given.
struct ReportFileName {
  std::string name;
  std::string shown;
};
ReportFileName ReportFileNameOf(const std::filesystem::path& host_path, const std::string& shown_name);

}  // namespace quillmark
