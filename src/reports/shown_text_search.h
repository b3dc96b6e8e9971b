#pragma once
// Which page of a record first shows a text, each text formed as the view shows it (the
// heading, and each line's label and value, cut where the view cuts it) in one buffer: a
// search reads every record of a large file, and no record's texts are kept.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_match.h"
#include "reports/report_description.h"
#include "reports/report_view.h"

namespace quillmark {

class ShownTextSearch {
 public:
  ShownTextSearch(const ReportData& data, const ViewForm& view, const TextMatch& match);

  // The first page of the record that shows the text, or nothing. Every text of the record
  // is formed, so a damaged field is a DamagedRecord whether or not a page before it shows
  // the text, as the view, which decodes a record whole, finds it.
  std::optional<std::size_t> FirstPageShowing(std::string_view record, RecordPosition at, std::string_view today);

 private:
  const ReportData& data_;
  const ViewForm& view_;
  const TextMatch& match_;
  std::vector<RecordViewPage> pages_;  // the pages every record is shown on
  std::string text_;                  // the text being formed
  std::vector<char> heading_shows_;   // for each heading: whether it holds the text
  std::vector<char> line_shows_;      // for each line
};

// A table's row as the view writes it: each value at its column, or on the next row when
// the one before ran past it (a line end stands for that row break).
std::string ShownRowText(std::span<const Column> columns, std::span<const ReportLine> values);

}  // namespace quillmark
