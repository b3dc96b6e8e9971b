#include "session/output_watch.h"

#include "base/runtime_fault.h"
#include "screen/notice_box.h"

namespace quillmark {

namespace {
constexpr int kUnderNoticePage = 1;
}  // namespace

void OutputWatch::Begin(std::string output_name, bool is_printer) {
  output_name_ = std::move(output_name);
  is_printer_ = is_printer;
  notice_up_ = false;
  last_progress_ = std::chrono::steady_clock::now();
}

void OutputWatch::BeforeOutput() { console_.Show(screen_); }

void OutputWatch::WaitForOutput(int fd, short events) {
  for (;;) {
    int timeout_ms = -1;
    if (!notice_up_) {
      const auto silent = std::chrono::steady_clock::now() - last_progress_;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kPatience - silent);
      if (left.count() <= 0) {
        ShowStallNotice();
        continue;
      }
      // The cast drops part milliseconds: 1999.6 left becomes 1999, and the added 1 makes the wait
      // 2000, so it does not end just short of the limit.
      timeout_ms = static_cast<int>(left.count()) + 1;
    }
    switch (console_.WaitForOutput(screen_, fd, events, timeout_ms, notice_up_)) {
      case OutputWait::kReady:
        return;  // the notice goes once data has actually been taken
      case OutputWait::kTimedOut:
        continue;
      case OutputWait::kEscape:
        RemoveStallNotice();
        throw RuntimeFault(output_name_ + ": the report was given up",
                           std::string("Esc was pressed while it took no data; what it took stays ") +
                               (is_printer_ ? "printed" : "written"));
    }
  }
}

void OutputWatch::OutputMoved() {
  last_progress_ = std::chrono::steady_clock::now();
  if (notice_up_) {
    RemoveStallNotice();
    console_.Show(screen_);
  }
}

void OutputWatch::ShowStallNotice() {
  screen_.CopyPage(0, kUnderNoticePage);
  DrawNotice(screen_, {is_printer_ ? "The printer is not taking data. Esc abandons the report."
                                    : "The report file is not taking data. Esc abandons the report.",
                       output_name_ + " has taken nothing for 3 seconds; the report waits for it."});
  notice_up_ = true;
}

void OutputWatch::RemoveStallNotice() {
  // With no notice up, page 1 may hold an old screen, which must not reach page 0.
  if (!notice_up_) return;
  screen_.CopyPage(kUnderNoticePage, 0);
  notice_up_ = false;
}

}  // namespace quillmark
