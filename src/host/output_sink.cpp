#include "host/output_sink.h"

#include "base/runtime_fault.h"
#include "host/held_text.h"

namespace quillmark {

void OutputSink::TakeHeld(HeldText& held, std::size_t ready, Delivery delivery) {
  const std::string_view text(held.Data(), ready);
  if (delivery == Delivery::kBlockFull) {
    WriteInBackground(text);
  } else {
    Write(text);
  }
  held.DropFront(ready);
}

std::size_t OutputSink::BlockBytes() const { return HeldText::kBlockBytes; }

void OutputSink::Abandon() {
  try {
    Close();
  } catch (const RuntimeFault&) {
    // Given up already: a fault of the closing adds nothing.
  }
}

}  // namespace quillmark
