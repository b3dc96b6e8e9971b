#pragma once
// Where the report channel's text goes: a report file, a printer device, the print spooler.
#include <cstddef>
#include <string_view>

#include "host/output_watcher.h"

namespace quillmark {

class HeldText;

// How held text is handed to an output (OutputSink::TakeHeld).
enum class Delivery {
  // The block is full and more text follows: an output that writes in the background may
  // still be writing it when the call returns.
  kBlockFull,
  // Everything ready, written (or failed) before the call returns.
  kWhole,
};

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Both throw RuntimeFault when the text cannot be delivered. The report channel buffers,
  // so Write hands the whole text on before it returns.
  virtual void Write(std::string_view text) = 0;
  // The same for text that more text follows: an output that writes in the background may
  // still be writing it when this returns, and tells of its fault at a later call.
  virtual void WriteInBackground(std::string_view text) { Write(text); }
  // Takes the first `ready` bytes of `held`, which keeps what follows them at its front. A
  // failed write leaves `held` as it was. By default as Write or WriteInBackground.
  virtual void TakeHeld(HeldText& held, std::size_t ready, Delivery delivery);
  // The size of the blocks to hold for this output: larger for one written in the
  // background. Outputs that a reader takes as they come (a pipe, a printer) get the text
  // in the default size.
  virtual std::size_t BlockBytes() const;
  // Closes (the spooler's job is submitted then, a report file put in its place). Closing
  // twice is harmless.
  virtual void Close() = 0;
  // Gives the output up after a fault of the run: a report file written whole is removed
  // and the old one stays as it was (the File choice's keeps what was written, if
  // anything was); any other output simply closes, quietly.
  virtual void Abandon();
  // Whether the text goes to a terminal, which must get glyphs, never the board's control
  // bytes.
  virtual bool IsTerminal() const { return false; }
  // Whether the output reads the report channel's text in Cp437TextForm (base/cp437.h),
  // where the CR, FF and DLE bytes of a record's value come after a kValueByteMark.
  virtual bool TakesMarkedValues() const { return false; }

  // The watcher called before each write, which waits when the output takes nothing;
  // without one the output is simply waited for. A sink that hands its text on to another
  // passes the watcher on.
  virtual void SetWatcher(OutputWatcher* watcher) { watcher_ = watcher; }

 protected:
  OutputWatcher& Watcher() { return watcher_ ? *watcher_ : patient_; }

 private:
  OutputWatcher* watcher_ = nullptr;
  PatientWatcher patient_;
};

}  // namespace quillmark
