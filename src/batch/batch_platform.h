#pragma once
// The platform of a run without a terminal: a console that shows nothing and has no keys,
// the host's clock and printer. Nothing in it opens /dev/tty or reads TERM or HOME, so it
// works from cron, from the board's own events and in a pipe.
#include <filesystem>

#include "host/clock.h"
#include "host/printer.h"
#include "session/keyless_console.h"
#include "session/program_state.h"

namespace quillmark {

class BatchConsole : public KeylessConsole {
 public:
  // No batch run waits for a key: the reports run past their prompts and notices.
  DosKey WaitForKey(const TextScreen&) override { throw InputEnded(); }
  void Show(const TextScreen&) override {}
  // Nobody can press Esc here, so a printer that stops taking data is waited for; the
  // log of the scheduled event says why the run does not end, once for each stall.
  void OutputStalled(std::string_view output) override;
};

// The host services and the program state built on them, alive for one batch command.
class BatchPlatform {
 public:
  explicit BatchPlatform(const std::filesystem::path& current_directory);
  BatchPlatform(const BatchPlatform&) = delete;
  BatchPlatform& operator=(const BatchPlatform&) = delete;

  ProgramState& State() { return state_; }

 private:
  BatchConsole console_;
  HostClock clock_;
  HostPrinter printer_;
  ProgramState state_;
};

}  // namespace quillmark
