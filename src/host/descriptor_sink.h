#pragma once
// The sink every output of the host is built on: a descriptor written to as the report
// channel hands it text. The report file's and the spooler's sinks add their ends to it.
#include <memory>
#include <string>
#include <string_view>

#include "host/block_writer.h"
#include "host/output_sink.h"
#include "host/unique_fd.h"

namespace quillmark {

// Writes to a descriptor; the report channel gathers the text into large pieces first.
// The descriptor does not block: an output that takes nothing is waited for by the
// watcher, which keeps the keyboard alive meanwhile. A regular file (one that is not
// standard error's too) is written by a BlockWriter, which writes a full block while the
// next one is formed; every other output (FIFOs, devices, terminals) goes at its reader's
// pace, written and watched on the calling thread.
class DescriptorSink : public OutputSink {
 public:
  // `shared` is a descriptor that other programs write to as well (standard output): its
  // modes are theirs too, so it is left blocking.
  DescriptorSink(UniqueFd fd, std::string write_failed, bool shared = false);
  ~DescriptorSink() override;

  void Write(std::string_view text) override;
  void WriteInBackground(std::string_view text) override;
  void TakeHeld(HeldText& held, std::size_t ready, Delivery delivery) override;
  std::size_t BlockBytes() const override;
  bool IsTerminal() const override;
  // Waits for the writes in the background first: a failed one is the fault then.
  void Close() override;

 protected:
  // Runs before any text goes out.
  virtual void BeforeText() {}
  // Runs once the descriptor is closed (`closed`: without an error); `Failed()` tells
  // whether the output was given up.
  virtual void AfterClose(bool closed) { (void)closed; }
  bool Failed() const { return failed_; }
  // Why a write failed, in the host's words.
  virtual std::string ReasonOfWriteError(int error);
  const std::string& WriteFailedText() const { return write_failed_; }

 private:
  // Whether text may go out now (a closed or failed output takes none), and whether
  // there is any; BeforeText and the watcher's BeforeOutput have run when it says so.
  bool ReadyFor(std::size_t bytes);
  // Writes on this thread, at the output's pace.
  void WriteHere(std::string_view text);
  // What the block writer said: a failed write ends the output.
  void Check(int write_error);

  UniqueFd fd_;
  std::string write_failed_;
  bool failed_ = false;
  std::unique_ptr<BlockWriter> writer_;  // for a regular file
};

// Writes to the program's standard output (a copy of its descriptor), for reports and
// exports sent down a pipe.
std::unique_ptr<OutputSink> OpenStandardOutput();

}  // namespace quillmark
