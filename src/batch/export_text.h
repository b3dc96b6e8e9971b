#pragma once
// The text of an export on its way to its output, held and handed on in large blocks: a
// million one-line writes would cost more than forming the lines. A writer asks for room
// for a whole row and writes straight into it.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "host/held_text.h"
#include "host/output_sink.h"

namespace quillmark {

// Blocks of HeldText's default size, with room beyond it for the row that fills one: on
// 100,000 users the larger blocks of an output written in the background
// (OutputSink::BlockBytes) cost an export more in first touches of their pages than they
// saved in hand-overs.
class ExportText {
 public:
  explicit ExportText(OutputSink& sink) : sink_(sink), held_(HeldText::kBlockBytes + kRoomBytes) {}

  // Room for `bytes` more at the place returned; Used() says where the writing ended.
  char* Room(std::size_t bytes) {
    if (!held_.HasRoomFor(bytes)) {
      held_.Deliver(sink_, held_.Used(), Delivery::kBlockFull);
      held_.GrowTo(bytes);
    }
    return held_.End();
  }
  void Used(const char* end) { held_.EndAt(end); }
  void Append(std::string_view text) { Used(std::copy(text.begin(), text.end(), Room(text.size()))); }
  // After each line: a full block goes out.
  void LineDone() {
    if (held_.Used() >= HeldText::kBlockBytes) held_.Deliver(sink_, held_.Used(), Delivery::kBlockFull);
  }
  // Everything, written before it returns.
  void Flush() { held_.Deliver(sink_, held_.Used(), Delivery::kWhole); }

 private:
  static constexpr std::size_t kRoomBytes = 64 * 1024;
  OutputSink& sink_;
  HeldText held_;
};

}  // namespace quillmark
