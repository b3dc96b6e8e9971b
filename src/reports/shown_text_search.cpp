#include "reports/shown_text_search.h"

#include <algorithm>

#include "reports/record_printing.h"

namespace quillmark {

namespace {
// A view line starts in column 8 and ends by column 74, inside the frame.
constexpr std::size_t kViewLineRoom = 74 - 8 + 1;
}  // namespace

ShownTextSearch::ShownTextSearch(const ReportData& data, const ViewForm& view, const TextMatch& match)
    : data_(data),
      view_(view),
      match_(match),
      pages_(RecordViewPages(view.page_breaks, data.fields.size())),
      heading_shows_(data.headings.size()),
      line_shows_(data.fields.size()) {
  std::size_t most = 0;
  for (const HeadingForm& heading : data.headings) most = std::max(most, MostHeadingBytes(heading, data));
  for (const LineLayout& line : data.fields) most = std::max(most, line.label.size() + MostTextBytes(line.rule));
  text_.resize(most);
}

std::optional<std::size_t> ShownTextSearch::FirstPageShowing(std::string_view record, RecordPosition at,
                                                             std::string_view today) {
  char* const start = text_.data();
  for (std::size_t i = 0; i < data_.headings.size(); ++i) {
    const char* end = PutHeading(data_.headings[i], data_, record, at, today, start);
    heading_shows_[i] = match_.FoundIn({start, static_cast<std::size_t>(end - start)});
  }
  for (std::size_t i = 0; i < data_.fields.size(); ++i) {
    const LineLayout& line = data_.fields[i];
    std::copy(line.label.begin(), line.label.end(), start);
    std::size_t length = static_cast<std::size_t>(PutLineValue(line, record, today, start + line.label.size()) - start);
    if (view_.values_cut_to_box) length = std::min(length, std::max(kViewLineRoom, line.label.size()));
    line_shows_[i] = match_.FoundIn({start, length});
  }
  for (std::size_t page = 0; page < pages_.size(); ++page) {
    const RecordViewPage& form = pages_[page];
    if (heading_shows_[form.heading]) return page;
    for (std::size_t i = form.first_line; i < form.first_line + form.line_count; ++i) {
      if (line_shows_[i]) return page;
    }
  }
  return std::nullopt;
}

std::string ShownRowText(std::span<const Column> columns, std::span<const ReportLine> values) {
  std::string text;
  int cursor = columns.front().number;  // the column the next character goes to
  for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) {
    const int column = columns[i].number;
    if (cursor > column) {
      text += '\n';
      cursor = 1;
    }
    if (cursor < column) {
      text.append(static_cast<std::size_t>(column - cursor), ' ');
      cursor = column;
    }
    text += values[i].value;
    cursor += static_cast<int>(values[i].value.size());
  }
  return text;
}

}  // namespace quillmark
