#include "session/report_channel.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/number_text.h"
#include "screen/toolkit.h"

namespace quillmark {

namespace {
// The blanks that move the line on, handed out without building a text each time.
constexpr auto kBlanks = [] {
  std::array<char, 80> blanks{};
  blanks.fill(' ');
  return blanks;
}();
}  // namespace

ReportChannel::ReportChannel(std::unique_ptr<OutputSink> sink, int line_width)
    : sink_(std::move(sink)), line_width_(line_width) {}

void ReportChannel::Emit(std::string_view text) {
  sink_->Write(text);
  column_ += static_cast<int>(text.size());
}

void ReportChannel::WriteText(std::string_view item) {
  if (line_width_ <= 0) {
    Emit(item);
    return;
  }
  const auto width = static_cast<std::size_t>(line_width_);
  const int room = line_width_ - column_ + 1;
  if (static_cast<int>(item.size()) > room && column_ > 1) EndLine();
  while (item.size() > width) {
    Emit(item.substr(0, width));
    EndLine();
    item.remove_prefix(width);
  }
  Emit(item);
}

void ReportChannel::EndLine() {
  sink_->Write("\r\n");
  column_ = 1;
}

void ReportChannel::MoveToColumn(int column) {
  if (column_ > column) EndLine();
  while (column_ < column) {
    const auto count = std::min(static_cast<std::size_t>(column - column_), kBlanks.size());
    Emit(std::string_view(kBlanks.data(), count));
  }
}

void ReportChannel::WriteLine(int column, std::initializer_list<std::string_view> items) {
  if (line_width_ > 0) {
    // The printer ports' line rules treat each item whole.
    MoveToColumn(column);
    for (const std::string_view item : items) WriteText(item);
    EndLine();
    return;
  }
  line_.clear();
  if (column_ > column) {
    line_.append("\r\n");
    column_ = 1;
  }
  line_.append(static_cast<std::size_t>(std::max(column - column_, 0)), ' ');
  for (const std::string_view item : items) line_.append(item);
  line_.append("\r\n");
  sink_->Write(line_);
  column_ = 1;
}

void ReportChannel::WriteNumber(long long value) { WriteText(NumberText(value)); }

void ReportChannel::WriteBannerLine() {
  MoveToColumn(18);
  WriteText(kProgramBanner);
  EndLine();
}

void ReportChannel::WriteFormFeedLine() {
  WriteText("\f");
  EndLine();
}

void ReportChannel::Close() {
  if (sink_) {
    auto sink = std::move(sink_);
    sink->Close();
  }
}

}  // namespace quillmark
