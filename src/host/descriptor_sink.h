#pragma once
// The sink every output of the host is built on: a descriptor written to as the report
// channel hands it text. The report file's and the spooler's sinks add their ends to it.
#include <memory>
#include <string>
#include <string_view>

#include "host/output_sink.h"
#include "host/unique_fd.h"

namespace quillmark {

// Writes to a descriptor; the report channel gathers the text into large pieces first.
// The descriptor does not block: an output that takes nothing is waited for by the
// watcher, which keeps the keyboard alive meanwhile.
class DescriptorSink : public OutputSink {
 public:
  // `shared` is a descriptor that other programs write to as well (standard output): its
  // modes are theirs too, so it is left blocking.
  DescriptorSink(UniqueFd fd, std::string write_failed, bool shared = false);
  ~DescriptorSink() override;

  void Write(std::string_view text) override;
  bool IsTerminal() const override;
  void Close() override;

 protected:
  // Runs once the descriptor is closed (`closed`: without an error); `Failed()` tells
  // whether the output was given up.
  virtual void AfterClose(bool closed) { (void)closed; }
  bool Failed() const { return failed_; }
  // Why a write failed, in the host's words.
  virtual std::string ReasonOfWriteError(int error);
  const std::string& WriteFailedText() const { return write_failed_; }

 private:
  UniqueFd fd_;
  std::string write_failed_;
  bool failed_ = false;
};

// Writes to the program's standard output (a copy of its descriptor), for reports and
// exports sent down a pipe.
std::unique_ptr<OutputSink> OpenStandardOutput();

}  // namespace quillmark
