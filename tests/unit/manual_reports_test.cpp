// The manual page names the reports as the program's report list has them: the menu's
// items in order with their data and report files, the names the batch commands take, the
// report files' names, the hot letters and the report files. Each list lies between two comment marks.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/report_names.h"
#include "reports/report_list.h"

namespace quillmark {
namespace {

std::string ManualPage() {
  std::ifstream file(std::string(QUILLMARK_SOURCE_DIR) + "/docs/quillmark.1");
  std::stringstream whole;
  whole << file.rdbuf();
  return whole.str();
}

// The text between `.\" The LIST begin` and `.\" The LIST end`; nothing when a mark is missing.
std::optional<std::string> Marked(const std::string& page, std::string_view list) {
  const std::string begin = ".\\\" The " + std::string(list) + " begin\n";
  const std::string end = ".\\\" The " + std::string(list) + " end\n";
  const auto first = page.find(begin);
  const auto last = page.find(end);
  if (first == std::string::npos || last == std::string::npos || last < first) return std::nullopt;
  return page.substr(first + begin.size(), last - first - begin.size());
}

// A word as roff shows it: every hyphen a minus sign, so that it can be searched for.
std::string Escaped(std::string_view word) {
  std::string text;
  for (const char letter : word) text += letter == '-' ? std::string("\\-") : std::string(1, letter);
  return text;
}

// "system, node, ... events and daily-limits," in bold, the last comma ahead of "in either case".
std::string NameList() {
  const std::vector<std::string> names = ReportNames();
  std::string text;
  for (std::size_t n = 0; n < names.size(); ++n) {
    if (n + 1 == names.size() && n > 0) text += "and\n";
    text += n + 2 == names.size() ? ".B " + Escaped(names[n]) + "\n" : ".BR " + Escaped(names[n]) + " ,\n";
  }
  return text;
}

// The words in bold with ", " between them: "SYSTEM.TXT, NODE.TXT, ...".
std::string BoldList(const std::vector<std::string>& words) {
  std::string text = ".BR";
  for (std::size_t n = 0; n < words.size(); ++n) text += (n > 0 ? " \", \" " : " ") + Escaped(words[n]);
  return text;
}

std::vector<std::string> ReportFiles() {
  std::vector<std::string> files;
  for (const ListedReport& listed : ListedReports()) files.emplace_back(listed.report->output_file_name);
  return files;
}

// The menu items' hot letters, About's last.
std::string HotLetters() {
  std::string text = ".B";
  for (const ListedReport& listed : ListedReports()) text += " " + std::string(1, listed.menu_word.front());
  return text + " A\n";
}

// A DOS path as the manual page writes it: "MWORK\USERS.DAT" gives "MWORK\eUSERS.DAT".
std::string RoffPath(std::string_view path) {
  std::string text;
  for (const char letter : path) text += letter == '\\' ? std::string("\\e") : std::string(1, letter);
  return text;
}

TEST(ManualPage, NamesTheReportsAsTheReportListHasThem) {
  const std::string page = ManualPage();
  ASSERT_FALSE(page.empty()) << "docs/quillmark.1";
  const struct {
    std::string_view list;
    std::string expected;
  } lists[] = {
      {"reports' names", NameList()},
      {"report files' names", BoldList(ReportFileAliases()) + " .\n"},
      {"report files", BoldList(ReportFiles()) + "\n"},
      {"hot letters", HotLetters()},
  };
  for (const auto& [list, expected] : lists) {
    const std::optional<std::string> marked = Marked(page, list);
    ASSERT_TRUE(marked.has_value()) << "the manual page has no marks around the " << list;
    EXPECT_EQ(*marked, expected) << "the " << list << " between the two marks should read:\n" << expected;
  }
}

// Each menu item is a tagged paragraph of its own: its word in bold, then in the prose its
// data file below the home directory and the report file it is saved as.
TEST(ManualPage, DescribesEveryReportOfTheMenuInItsOrder) {
  const std::optional<std::string> marked = Marked(ManualPage(), "reports of the menu");
  ASSERT_TRUE(marked.has_value()) << "the manual page has no marks around the reports of the menu";
  std::vector<std::string> items;
  for (std::size_t at = marked->find(".TP\n"); at != std::string::npos;) {
    const std::size_t next = marked->find(".TP\n", at + 1);
    items.push_back(marked->substr(at + 4, next == std::string::npos ? std::string::npos : next - at - 4));
    at = next;
  }
  ASSERT_EQ(items.size(), ListedReports().size()) << *marked;
  for (std::size_t n = 0; n < items.size(); ++n) {
    const ListedReport& listed = ListedReports()[n];
    const std::string& item = items[n];
    EXPECT_TRUE(item.starts_with(".B " + std::string(listed.menu_word) + "\n")) << item;
    const std::string_view path = listed.report->data.relative_path;
    EXPECT_NE(item.find(".RI ( home \\e\\fB" + RoffPath(path.substr(1)) + "\\fR)"), std::string::npos)
        << listed.name << ": its data file in\n" << item;
    EXPECT_NE(item.find("saved as\n.BR " + std::string(listed.report->output_file_name) + " "), std::string::npos)
        << listed.name << ": its report file in\n" << item;
  }
}

}  // namespace
}  // namespace quillmark
