#pragma once
// An output sink that keeps every write apart, so a channel test can tell when and how the
// text arrived; closing it is recorded as "<closed>".
#include <string>
#include <string_view>
#include <vector>

#include "host/output_sink.h"

namespace quillmark::testing {

class WriteRecorder : public OutputSink {
 public:
  explicit WriteRecorder(std::vector<std::string>& writes) : writes_(writes) {}
  void Write(std::string_view text) override { writes_.emplace_back(text); }
  void Close() override { writes_.emplace_back("<closed>"); }

 private:
  std::vector<std::string>& writes_;
};

inline std::string Joined(const std::vector<std::string>& writes) {
  std::string text;
  for (const std::string& piece : writes) text += piece;
  return text;
}

}  // namespace quillmark::testing
