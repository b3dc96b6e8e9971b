#pragma once
// What the fuzz targets that run the whole program share: a printer whose port lines are
// checked for their width, and the program run over scripted keys (no screen copies, for
// speed). The console, the clock and the scratch files are the support library's; the
// fuzz build links no GoogleTest.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/main_loop.h"
#include "host/printer.h"
#include "session/program_state.h"
#include "support/fixed_clock.h"
#include "support/scratch_files.h"
#include "support/scripted_console.h"

namespace quillmark::fuzzing {

inline void Require(bool holds) {
  if (!holds) std::abort();
}

// Takes the printed text and fails the run on a line longer than a printer port's 80
// characters. Data bytes go out raw and may hold a CR LF of their own; that can only make
// a line look shorter, never longer.
class PortWidthSink : public OutputSink {
 public:
  void Write(std::string_view text) override {
    for (char c : text) {
      if (previous_ == '\r') {
        if (c == '\n') {
          line_length_ = 0;
          previous_ = c;
          continue;
        }
        ++line_length_;  // that CR ended no line: it was text
      }
      if (c != '\r') ++line_length_;  // a CR waits to see whether a LF follows
      previous_ = c;
      Require(line_length_ <= 80);
    }
  }
  void Close() override {}

 private:
  std::size_t line_length_ = 0;
  char previous_ = '\0';
};

// Every printer device opens a PortWidthSink: the reports see a printer port that takes
// everything (a real port cannot be opened in a fuzz run).
class PortWidthPrinter : public PrinterOpener {
 public:
  std::unique_ptr<OutputSink> Open(const std::string& device, std::span<const GuardedFile> = {}) override {
    Require(IsPrinterPort(device));
    return std::make_unique<PortWidthSink>();
  }
};

// The whole program over `keys`, in `directory`, with a fixed date; ends when the keys do.
inline void RunProgram(std::vector<DosKey> keys, const std::filesystem::path& directory, PrinterOpener& printer) {
  support::ScriptedConsole console(std::move(keys), support::ScriptedConsole::Screens::kNotKept);
  support::FixedClock clock("12-05-1994");
  ProgramState state(Platform{console, clock, printer, directory});
  try {
    RunQuillmark(state);
  } catch (const support::ScriptFinished&) {
    // A view had more pages than keys: enough has been seen.
  }
}

}  // namespace quillmark::fuzzing
