// The manual page lists every column of every export with its type and report line; the
// list must say what the record layouts say.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "batch/export_fields.h"
#include "batch/report_names.h"

namespace quillmark {
namespace {

constexpr std::string_view kBegin = ".\\\" The columns of the exports begin\n";
constexpr std::string_view kEnd = ".\\\" The columns of the exports end\n";

// The list as the layouts give it, in the manual page's markup.
std::string ColumnsFromTheLayouts() {
  std::string text;
  for (const ListedReport& named : ListedReports()) {
    text += ".PP\n.B " + std::string(named.name) + "\n.nf\n" + ColumnListing(ExportColumnsOf(*named.report)) + ".fi\n";
  }
  return text;
}

TEST(ManualPage, ListsEveryColumnOfEveryExportAsTheLayoutsHaveIt) {
  std::ifstream file(std::string(QUILLMARK_SOURCE_DIR) + "/docs/quillmark.1");
  ASSERT_TRUE(file) << "docs/quillmark.1";
  std::stringstream whole;
  whole << file.rdbuf();
  const std::string page = whole.str();
  const auto begin = page.find(kBegin);
  const auto end = page.find(kEnd);
  ASSERT_NE(begin, std::string::npos) << "the manual page has no list of the export columns";
  ASSERT_NE(end, std::string::npos);
  const std::string listed = page.substr(begin + kBegin.size(), end - begin - kBegin.size());
  EXPECT_EQ(listed, ColumnsFromTheLayouts()) << "the list between the two marks should read:\n"
                                             << ColumnsFromTheLayouts();
}

}  // namespace
}  // namespace quillmark
