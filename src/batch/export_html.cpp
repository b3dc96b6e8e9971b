#include "batch/export_html.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "base/program_version.h"
#include "batch/export_row_form.h"
#include "batch/export_text.h"
#include "batch/export_text_forms.h"

namespace quillmark {

namespace {

// The page's own stylesheet: readable on a phone, the table scrolling sideways in its box
// where the screen is narrower than the table, a dark scheme where the reader asks for one.
constexpr std::string_view kStyleSheet =
    ":root{color-scheme:light dark;--bg:#fff;--fg:#1d1d1f;--muted:#5a5a5f;--line:#d4d4d8;"
    "--head:#e9ebef;--stripe:#f5f6f8;--link:#0b57d0}\n"
    "@media (prefers-color-scheme:dark){:root{--bg:#15171a;--fg:#e8e8ea;--muted:#a4a4aa;"
    "--line:#3a3d42;--head:#24272c;--stripe:#1c1f23;--link:#8ab4f8}}\n"
    "*{box-sizing:border-box}\n"
    "body{margin:0 auto;padding:1rem;max-width:100%;background:var(--bg);color:var(--fg);"
    "font:1rem/1.45 system-ui,-apple-system,\"Segoe UI\",Roboto,\"DejaVu Sans\",sans-serif;"
    "-webkit-text-size-adjust:100%;text-size-adjust:100%}\n"
    "h1{font-size:1.35rem;margin:0 0 .2rem}\n"
    "header p,footer{color:var(--muted);margin:.2rem 0}\n"
    "footer{font-size:.85rem;margin-top:1rem}\n"
    ".table{display:inline-block;overflow-x:auto;max-width:100%;margin-top:.8rem;border:1px solid var(--line);border-radius:4px}\n"
    "table{border-collapse:collapse;font-size:.9rem}\n"
    "th,td{padding:.35rem .65rem;text-align:left;vertical-align:top;white-space:nowrap;"
    "border-bottom:1px solid var(--line)}\n"
    "th{background:var(--head);font-weight:600}\n"
    "tbody tr:nth-child(even){background:var(--stripe)}\n"
    "tbody tr:last-child td{border-bottom:0}\n"
    ".n{text-align:right;font-variant-numeric:tabular-nums}\n"
    "a{color:var(--link)}\n";

// Only its own stylesheet may apply: no script, no image, no font, nothing from elsewhere,
// whatever a page might hold.
constexpr std::string_view kContentPolicy = "default-src 'none'; style-src 'unsafe-inline'";

char* PutWord(std::string_view word, char* at) {
  std::memcpy(at, word.data(), word.size());
  return at + word.size();
}

char* PutNumber(long long value, char* at) { return std::to_chars(at, at + 21, value).ptr; }

std::string HtmlText(std::string_view cp437) {
  std::string html;
  AppendHtmlText(html, cp437);
  return html;
}

// "2026-01-04T17:30" as a reader is shown it: "2026-01-04 17:30".
std::string ShownDateTime(std::string_view iso) {
  std::string shown(iso);
  if (const auto t = shown.find('T'); t != std::string::npos) shown[t] = ' ';
  return shown;
}

std::string TimeElement(std::string_view iso) {
  return "<time datetime=\"" + HtmlText(iso) + "\">" + HtmlText(ShownDateTime(iso)) + "</time>";
}

// Everything before the page's own content: the document's head and the start of its body.
std::string DocumentStart(std::string_view title_html) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + std::string(kContentPolicy) + "\">\n";
  html += "<meta name=\"generator\" content=\"Quillmark " QUILLMARK_VERSION "\">\n";
  html += "<title>" + std::string(title_html) + "</title>\n<style>\n" + std::string(kStyleSheet) +
          "</style>\n</head>\n<body>\n";
  return html;
}

// The line that says when and from which board the page was made.
std::string MadeLine(std::string_view made_at, std::string_view board_name) {
  return "<p>Made " + TimeElement(made_at) + " from the files of " + HtmlText(board_name) +
         " by Quillmark " QUILLMARK_VERSION ".</p>\n";
}

bool IsDate(ColumnType type) { return type == ColumnType::kDate || type == ColumnType::kDateTime; }

class PageWriter : public HtmlPageWriter {
 public:
  PageWriter(OutputSink& sink, HtmlPageText text) : out_(sink), text_(std::move(text)) {}

  void Begin(std::span<const ColumnHead> columns) override {
    types_.clear();
    std::string html = DocumentStart(HtmlText(text_.title) + " \xE2\x80\x93 " + HtmlText(text_.board_name));
    html += "<header>\n<h1>" + HtmlText(text_.title) + "</h1>\n<p>" + HtmlText(text_.board_name) +
            "</p>\n</header>\n<main>\n<div class=\"table\">\n<table>\n<thead>\n<tr>";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      types_.push_back(columns[i].type);
      const std::string heading = i < text_.headings.size() ? text_.headings[i] : std::string(columns[i].name);
      html += columns[i].type == ColumnType::kInteger ? "<th scope=\"col\" class=\"n\"" : "<th scope=\"col\"";
      html += " title=\"" + HtmlText(columns[i].name) + "\">" + HtmlText(heading) + "</th>";
    }
    html += "</tr>\n</thead>\n<tbody>\n";
    out_.Append(html);
    out_.LineDone();
  }

  void Write(std::span<const ExportValue> values) override {
    CheckRowWidth(values.size(), types_.size());
    std::size_t most = 16;
    for (const ExportValue& value : values) most += 2 * MostHtmlTextBytes(value.text.size()) + 64;
    char* at = PutWord("<tr>", out_.Room(most));
    for (std::size_t i = 0; i < values.size(); ++i) {
      const ExportValue& value = values[i];
      switch (value.kind) {
        case ExportValue::Kind::kNull: at = PutWord("<td></td>", at); break;
        case ExportValue::Kind::kNumber:
          at = PutWord("</td>", PutNumber(value.number, PutWord("<td class=\"n\">", at)));
          break;
        case ExportValue::Kind::kFlag: at = PutWord(value.flag ? "<td>Yes</td>" : "<td>No</td>", at); break;
        case ExportValue::Kind::kText:
          if (IsDate(types_[i])) {
            at = PutDate(value.text, at);
          } else {
            at = PutWord("</td>", PutHtmlText(value.text, PutWord("<td>", at)));
          }
          break;
      }
    }
    at = PutWord("</tr>\n", at);
    out_.Used(at);
    out_.LineDone();
    ++records_;
  }

  void Finish() override {
    std::string html = "</tbody>\n</table>\n</div>\n";
    if (records_ == 0) html += "<p>No records.</p>\n";
    html += "</main>\n<footer>\n" + MadeLine(text_.made_at, text_.board_name);
    if (text_.links_to_index) html += "<p><a href=\"index.html\">All reports of the board</a></p>\n";
    html += "</footer>\n</body>\n</html>\n";
    out_.Append(html);
    out_.Flush();
  }

  void WriteRecord(ExportRecordValues& values, const StoredRecord& stored) override {
    CheckRowWidth(values.Columns().size(), types_.size());
    if (!rows_) rows_.emplace(values.Columns(), RowForm::kHtml, false);
    char* at = PutWord("<tr>", out_.Room(rows_->MostBytes(stored) + 16));
    at = PutWord("</tr>\n", rows_->Put(values, stored, at));
    out_.Used(at);
    out_.LineDone();
    ++records_;
  }

  std::uint64_t RecordsWritten() const override { return records_; }

 private:
  // An ISO date in the element that says it is one, shown with a blank for the T.
  static char* PutDate(std::string_view iso, char* at) {
    at = PutHtmlText(iso, PutWord("<td><time datetime=\"", at));
    at = PutWord("\">", at);
    char* const shown = at;
    at = PutHtmlText(iso, at);
    for (char* c = shown; c != at; ++c) *c = *c == 'T' ? ' ' : *c;
    return PutWord("</time></td>", at);
  }

  ExportText out_;
  HtmlPageText text_;
  std::vector<ColumnType> types_;
  std::uint64_t records_ = 0;
  std::optional<ExportRowForm> rows_;  // made for the columns of the first record
};

}  // namespace

void AppendHtmlText(std::string& html, std::string_view cp437) {
  const std::size_t start = html.size();
  html.resize(start + MostHtmlTextBytes(cp437.size()) + kTextFormSlackBytes);
  html.resize(static_cast<std::size_t>(PutHtmlText(cp437, html.data() + start) - html.data()));
}

std::unique_ptr<HtmlPageWriter> MakeHtmlPageWriter(OutputSink& sink, HtmlPageText text) {
  return std::make_unique<PageWriter>(sink, std::move(text));
}

void WriteHtmlIndex(OutputSink& sink, const HtmlIndexText& index) {
  const std::string board = HtmlText(index.board_name);
  std::string html = DocumentStart(board);
  html += "<header>\n<h1>" + board + "</h1>\n<p>Sysop: " + HtmlText(index.sysop_name) + "</p>\n<p>Reports of " +
          TimeElement(index.made_at) + "</p>\n</header>\n<main>\n<div class=\"table\">\n<table>\n<thead>\n"
          "<tr><th scope=\"col\">Report</th><th scope=\"col\" class=\"n\">Records</th></tr>\n</thead>\n<tbody>\n";
  for (const HtmlIndexEntry& entry : index.entries) {
    html += "<tr><td><a href=\"" + HtmlText(entry.file) + "\">" + HtmlText(entry.title) + "</a></td><td class=\"n\">" +
            std::to_string(entry.records) + "</td></tr>\n";
  }
  html += "</tbody>\n</table>\n</div>\n</main>\n<footer>\n" + MadeLine(index.made_at, index.board_name) +
          "</footer>\n</body>\n</html>\n";
  sink.Write(html);
}

}  // namespace quillmark
