// The web page form of an export: every text escaped, every row as wide as the header, each
// value type in its own form. The real browser's reading of whole pages is checked by
// tests/batch/check-html.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/runtime_fault.h"
#include "batch/export_html.h"
#include "test_support.h"
#include "write_recorder.h"

namespace quillmark {
namespace {

using testing::Case;
using testing::ForEachCase;
using testing::Joined;
using testing::WriteRecorder;

TEST(HtmlText, MakesNoMarkupOfAnyText) {
  const Case<std::string, std::string> cases[] = {
      {"Gordon Pell", "Gordon Pell"},
      {"", ""},
      {"<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;"},
      {"</table><script>alert(1)</script>", "&lt;/table&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\" onmouseover=\"x", "&quot; onmouseover=&quot;x", "cannot end a quoted attribute"},
      {"it's", "it&#39;s", "nor a single-quoted one"},
      {"AT&T &amp;", "AT&amp;T &amp;amp;", "a reference in the text stays text"},
      {std::string("a\0b", 3), "a b", "a NUL is a blank"},
      {"\x1B[31m\r\n", "\xE2\x86\x90[31m\xE2\x99\xAA\xE2\x97\x99", "ESC, CR and LF are glyphs"},
      {"M\x81ller \x80\xFF", "Müller Ç\u00A0"},
      {"eight by <eight> bytes & more", "eight by &lt;eight&gt; bytes &amp; more",
       "a special byte after a plain word of eight"},
  };
  ForEachCase(cases, [](const std::string& cp437, const std::string& html) {
    std::string written;
    AppendHtmlText(written, cp437);
    EXPECT_EQ(written, html);
  });
}

TEST(HtmlText, LeavesNoControlCharacterForAnyByte) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string written;
    AppendHtmlText(written, std::string(1, static_cast<char>(byte)));
    for (const char c : written) {
      const auto unit = static_cast<unsigned char>(c);
      EXPECT_TRUE(unit >= 0x20 && unit != 0x7F) << "byte " << byte;
    }
  }
}

HtmlPageText PageText() {
  return {.title = "Velbox Users Information",
          .board_name = "K\x84the's <Board>",
          .made_at = "2026-01-04T17:30",
          .headings = {"Record", "Name", "Locked Out", "Time of Last Call", "Birth Date"},
          .links_to_index = true};
}

const std::vector<ColumnHead> kColumns = {
    {"Record", ColumnType::kInteger, true}, {"UserName", ColumnType::kText},
    {"LockedOut", ColumnType::kBoolean},    {"LastCallTime", ColumnType::kDateTime},
    {"BirthDate", ColumnType::kDate},
};

std::string PageOf(const std::vector<std::vector<ExportValue>>& records) {
  std::vector<std::string> writes;
  WriteRecorder sink(writes);
  const auto writer = MakeHtmlPageWriter(sink, PageText());
  writer->Begin(kColumns);
  for (const std::vector<ExportValue>& values : records) writer->Write(values);
  writer->Finish();
  EXPECT_EQ(writer->RecordsWritten(), records.size());
  return Joined(writes);
}

TEST(HtmlPage, WritesEachValueTypeInItsOwnForm) {
  const std::string page = PageOf({{ExportValue::Number(3), ExportValue::Text("M\x81ller <b>"),
                                    ExportValue::Flag(true), ExportValue::Text("1996-06-28T07:42"),
                                    ExportValue()}});
  EXPECT_NE(page.find("<tr><td class=\"n\">3</td><td>Müller &lt;b&gt;</td><td>Yes</td>"
                      "<td><time datetime=\"1996-06-28T07:42\">1996-06-28 07:42</time></td><td></td></tr>\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<th scope=\"col\" class=\"n\" title=\"Record\">Record</th>"
                      "<th scope=\"col\" title=\"UserName\">Name</th>"),
            std::string::npos);
  const std::string empties = PageOf({{ExportValue::Number(1), ExportValue(), ExportValue::Flag(false), ExportValue(),
                                       ExportValue::Text("1958-09-02")}});
  EXPECT_NE(empties.find("<td></td><td>No</td><td></td><td><time datetime=\"1958-09-02\">1958-09-02</time></td>"),
            std::string::npos)
      << empties;
}

TEST(HtmlPage, IsOneDocumentThatSaysWhenAndFromWhichBoard) {
  const std::string page = PageOf({});
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"));
  EXPECT_TRUE(page.ends_with("</footer>\n</body>\n</html>\n"));
  EXPECT_NE(page.find("<title>Velbox Users Information \xE2\x80\x93 Käthe&#39;s &lt;Board&gt;</title>"),
            std::string::npos);
  EXPECT_NE(page.find("<p>Made <time datetime=\"2026-01-04T17:30\">2026-01-04 17:30</time> from the files of "
                      "Käthe&#39;s &lt;Board&gt; by Quillmark "),
            std::string::npos);
  EXPECT_NE(page.find("<p>No records.</p>"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"index.html\">"), std::string::npos);
  EXPECT_NE(page.find("@media (prefers-color-scheme:dark)"), std::string::npos);
  for (const std::string_view outside : {"<script", "<img", "<link", "src=", "url(", "@import", "http:", "https:"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
}

TEST(HtmlPage, RefusesARowNotAsWideAsTheHeader) {
  std::vector<std::string> writes;
  WriteRecorder sink(writes);
  const auto writer = MakeHtmlPageWriter(sink, PageText());
  writer->Begin(kColumns);
  const std::vector<ExportValue> short_row = {ExportValue::Number(1)};
  EXPECT_THROW(writer->Write(short_row), RuntimeFault);
  EXPECT_EQ(writer->RecordsWritten(), 0u);
}

TEST(HtmlIndex, LinksEveryReportWithItsCount) {
  std::vector<std::string> writes;
  WriteRecorder sink(writes);
  WriteHtmlIndex(sink, {.board_name = "Harbor Lights BBS",
                        .sysop_name = "Gordon \"Sysop\" Pell",
                        .made_at = "2026-01-04T03:15",
                        .entries = {{"Users", "users.html", 30}, {"File Areas", "file-areas.html", 0}}});
  const std::string page = Joined(writes);
  EXPECT_NE(page.find("<h1>Harbor Lights BBS</h1>\n<p>Sysop: Gordon &quot;Sysop&quot; Pell</p>"), std::string::npos);
  EXPECT_NE(page.find("<tr><td><a href=\"users.html\">Users</a></td><td class=\"n\">30</td></tr>\n"
                      "<tr><td><a href=\"file-areas.html\">File Areas</a></td><td class=\"n\">0</td></tr>\n"),
            std::string::npos);
  EXPECT_NE(page.find("<time datetime=\"2026-01-04T03:15\">"), std::string::npos);
}

}  // namespace
}  // namespace quillmark
