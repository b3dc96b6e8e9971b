#pragma once
// Watches the report channel's output for the program: shows the screen before every
// write, and when the output takes nothing (a printer, or a report file that is a FIFO or
// a device), keeps the keyboard alive. After 3 seconds without progress a notice says so;
// Esc then gives the report up, and the notice goes as soon as the output takes data again.
#include <chrono>
#include <string>

#include "host/output_watcher.h"
#include "screen/console.h"
#include "screen/text_screen.h"

namespace quillmark {

// What watches a report's output; Begin names the output as it opens.
class ReportOutputWatcher : public OutputWatcher {
 public:
  // How long an output may take nothing before the wait for it is reported.
  static constexpr std::chrono::milliseconds kPatience{3000};

  // Names the output for its stall notice or line ("Printer LPT1", "USERS.TXT"), and
  // starts the count of its silence now. A regular file never makes the program wait; a
  // printer, a FIFO or a device may.
  virtual void Begin(std::string output_name, bool is_printer) = 0;
};

// The full-screen program's watch.
class OutputWatch : public ReportOutputWatcher {
 public:
  OutputWatch(Console& console, TextScreen& screen) : console_(console), screen_(screen) {}

  void Begin(std::string output_name, bool is_printer) override;

  void BeforeOutput() override;
  void WaitForOutput(int fd, short events) override;
  void OutputMoved() override;

 private:
  void ShowStallNotice();
  void RemoveStallNotice();

  Console& console_;
  TextScreen& screen_;
  std::string output_name_ = "The output";
  bool is_printer_ = false;
  std::chrono::steady_clock::time_point last_progress_ = std::chrono::steady_clock::now();
  // While the notice is up, page 1 keeps the screen from under it.
  bool notice_up_ = false;
};

}  // namespace quillmark
