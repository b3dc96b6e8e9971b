#pragma once
// A batch run's watch over its output. Nobody can press Esc here, so an output that stops
// taking data (a printer, a FIFO) is waited for, and the log of the scheduled event says
// why the run does not end: one line on standard error for each stall.
#include <chrono>
#include <string>

#include "session/output_watch.h"

namespace quillmark {

class StalledOutputLog : public ReportOutputWatcher {
 public:
  void Begin(std::string output_name, bool is_printer) override;
  void BeforeOutput() override {}
  void WaitForOutput(int fd, short events) override;
  void OutputMoved() override;

 private:
  void TellOfStall() const;

  std::string output_name_ = "The output";
  bool is_printer_ = false;
  std::chrono::steady_clock::time_point last_progress_ = std::chrono::steady_clock::now();
  bool told_ = false;  // this stall has had its line
};

}  // namespace quillmark
