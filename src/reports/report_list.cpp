#include "reports/report_list.h"

#include <vector>

namespace quillmark {

std::span<const std::string_view> BoardDataPaths() {
  // Made once, on first use: the descriptions live in their own files, so their paths are
  // not constants here.
  static const std::vector<std::string_view> paths = [] {
    std::vector<std::string_view> all;
    for (const ListedReport& listed : ListedReports()) all.push_back(listed.report->data.relative_path);
    return all;
  }();
  return paths;
}

}  // namespace quillmark
