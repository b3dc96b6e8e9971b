#pragma once
// An output sink that keeps every write apart, so a channel test can tell when and how the
// text arrived; closing it is recorded as "<closed>". It can be told to fail one write, as
// a printer that goes off line does.
#include <string>
#include <string_view>
#include <vector>

#include "base/runtime_fault.h"
#include "host/output_sink.h"

namespace quillmark::testing {

inline constexpr std::string_view kClosed = "<closed>";

class WriteRecorder : public OutputSink {
 public:
  // `failing_write`, from 1: that write throws and records nothing; 0: none fails.
  explicit WriteRecorder(std::vector<std::string>& writes, int failing_write = 0)
      : writes_(writes), failing_write_(failing_write) {}
  void Write(std::string_view text) override {
    if (++write_count_ == failing_write_) throw RuntimeFault("printer off line");
    writes_.emplace_back(text);
  }
  void Close() override { writes_.emplace_back(kClosed); }

 private:
  std::vector<std::string>& writes_;
  int failing_write_;
  int write_count_ = 0;
};

// The text that was written, without the close.
inline std::string Joined(const std::vector<std::string>& writes) {
  std::string text;
  for (const std::string& piece : writes) {
    if (piece != kClosed) text += piece;
  }
  return text;
}

}  // namespace quillmark::testing
