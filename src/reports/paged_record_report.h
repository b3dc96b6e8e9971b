#pragma once
// The record reports whose printed page follows their screen pages: the banner line, the
// report title, then each screen page's heading and lines, and the form-feed line. One
// decoding serves the view and the printed page, so the two never drift apart.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "reports/record_report.h"
#include "reports/report_view.h"
#include "session/report_channel.h"

namespace quillmark {

struct PagedRecordLayout {
  std::string_view relative_path;
  std::size_t record_length;
  std::string_view output_file_name;
  std::string_view report_title;
  int title_column;  // where the printed title starts
  // Every display text of record n of count, screen page by screen page.
  std::vector<ViewPage> (*decode)(std::string_view record, std::uint64_t n, std::uint64_t count);
};

RecordReportLayout MakePagedRecordReport(const PagedRecordLayout& layout);

// One printed page: the banner line, an empty line, the title at its column, an empty
// line; for each screen page an empty line, its heading at column 10, an empty line and
// its lines at column 10; then the form-feed line.
void PrintPagesAsOne(ReportChannel& channel, int title_column, std::string_view title,
                     std::span<const ViewPage> pages);

}  // namespace quillmark
