#include "session/report_channel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/cp437.h"
#include "base/number_text.h"
#include "base/runtime_fault.h"

namespace quillmark {

ReportChannel::ReportChannel(std::unique_ptr<OutputSink> sink, int line_width)
    : sink_(std::move(sink)),
      line_width_(line_width),
      marks_values_(sink_ && sink_->TakesMarkedValues()),
      held_(sink_ ? sink_->BlockBytes() : kBufferSize) {}

ReportChannel::~ReportChannel() {
  try {
    Close();
  } catch (const RuntimeFault&) {
    // Closing after a fault: what could be written has been written.
  }
}

char* ReportChannel::RoomFor(std::size_t bytes) {
  if (!held_.HasRoomFor(bytes)) {
    FlushHeld(Delivery::kBlockFull);
    // A page that alone fills the buffer cannot be held back whole: it goes out as it is.
    if (!held_.HasRoomFor(bytes)) {
      page_start_ = kNoPage;
      Flush();
    }
  }
  return held_.End();
}

void ReportChannel::Append(std::string_view text) {
  while (!text.empty()) {
    const std::size_t piece = std::min(text.size(), held_.Capacity());
    std::memcpy(RoomFor(piece), text.data(), piece);
    held_.Add(piece);
    text.remove_prefix(piece);
  }
}

void ReportChannel::AppendItem(std::string_view text) {
  if (!marks_values_) return Append(text);
  constexpr char kMarked[] = {'\r', '\f', kValueByteMark};
  for (;;) {
    const std::size_t marked = text.find_first_of(std::string_view(kMarked, sizeof kMarked));
    Append(text.substr(0, marked));
    if (marked == std::string_view::npos) return;
    const char pair[] = {kValueByteMark, text[marked]};
    Append(std::string_view(pair, 2));
    text.remove_prefix(marked + 1);
  }
}

void ReportChannel::AppendBlanksTo(int column) {
  while (column_ < column) {
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(column - column_), 256);
    std::memset(RoomFor(count), ' ', count);
    held_.Add(count);
    column_ += static_cast<int>(count);
  }
}

void ReportChannel::WriteText(std::string_view item) {
  if (line_width_ > 0) {
    const auto width = static_cast<std::size_t>(line_width_);
    const int room = line_width_ - column_ + 1;
    if (static_cast<int>(item.size()) > room && column_ > 1) EndLine();
    while (item.size() > width) {
      AppendItem(item.substr(0, width));
      column_ += line_width_;
      EndLine();
      item.remove_prefix(width);
    }
  }
  AppendItem(item);
  column_ += static_cast<int>(item.size());
}

void ReportChannel::TakeFormedItem(char* at, char* end) {
  const auto length = static_cast<std::size_t>(end - at);
  if (!marks_values_ && (line_width_ <= 0 || static_cast<int>(length) <= line_width_ - column_ + 1)) {
    held_.Add(length);
    column_ += static_cast<int>(length);
    return;
  }
  // The printer ports' line rules, which only these short lines meet, or the marks: as a
  // text item.
  const std::string item(at, end);
  WriteText(item);
}

void ReportChannel::EndLine() {
  Append("\r\n");
  column_ = 1;
}

void ReportChannel::FormFeed() {
  Append("\f");
  ++column_;
}

void ReportChannel::MoveToColumn(int column) {
  if (column_ > column) EndLine();
  AppendBlanksTo(column);
}

void ReportChannel::WriteLine(int column, std::initializer_list<std::string_view> items) {
  MoveToColumn(column);
  for (const std::string_view item : items) WriteText(item);
  EndLine();
}


ReportChannel::PageScope::PageScope(ReportChannel& channel)
    : channel_(channel), exceptions_at_start_(std::uncaught_exceptions()) {
  channel_.page_start_ = channel_.held_.Used();
  channel_.page_column_ = channel_.column_;
}

ReportChannel::PageScope::~PageScope() {
  if (std::uncaught_exceptions() > exceptions_at_start_ && channel_.page_start_ != kNoPage) {
    channel_.held_.CutTo(channel_.page_start_);
    channel_.column_ = channel_.page_column_;
  }
  channel_.page_start_ = kNoPage;
}

void ReportChannel::Flush() { FlushHeld(Delivery::kWhole); }

void ReportChannel::FlushHeld(Delivery delivery) {
  const std::size_t ready = page_start_ == kNoPage ? held_.Used() : page_start_;
  if (ready == 0) return;
  if (!sink_) throw RuntimeFault("write to a closed output");
  try {
    // The open page moves to the front and goes on there.
    held_.Deliver(*sink_, ready, delivery);
  } catch (...) {
    // The output failed: nothing buffered is tried again, the report ends.
    held_.CutTo(0);
    page_start_ = kNoPage;
    throw;
  }
  if (page_start_ != kNoPage) page_start_ = 0;
}

void ReportChannel::Close() {
  if (!sink_) return;
  page_start_ = kNoPage;
  try {
    Flush();
  } catch (...) {
    const auto sink = std::move(sink_);
    try {
      sink->Close();
    } catch (const RuntimeFault&) {
      // The write's fault is the one that counts.
    }
    throw;
  }
  const auto sink = std::move(sink_);
  sink->Close();
}

void ReportChannel::Abandon() {
  if (!sink_) return;
  // What is buffered still goes out: a printer prints what it got, as after a recovery.
  page_start_ = kNoPage;
  try {
    Flush();
  } catch (const RuntimeFault&) {
  }
  const auto sink = std::move(sink_);
  sink->Abandon();
}

}  // namespace quillmark
