#include "host/output_sink.h"

#include "base/runtime_fault.h"

namespace quillmark {

void OutputSink::Abandon() {
  try {
    Close();
  } catch (const RuntimeFault&) {
    // Given up already: a fault of the closing adds nothing.
  }
}

}  // namespace quillmark
