#pragma once
// How a record's printed lines are formed: straight in the report channel's buffer, every
// text by the rules of the record's layout (the same rules the view's texts come from).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/report_description.h"
#include "session/report_channel.h"

namespace quillmark {

// What one record's (or table row's) printed lines are formed from.
struct PrintSource {
  const ReportData& data;
  std::string_view record = {};  // a record file's record, as stored
  RecordPosition at = {0, 0};
  std::string_view today = {};       // the current date text
  const RecordTexts* row = nullptr;  // a table's row
};

// The most bytes a heading can take, and the heading written at `at` (returning its end).
std::size_t MostHeadingBytes(const HeadingForm& heading, const ReportData& data);
char* PutHeading(const HeadingForm& heading, const ReportData& data, std::string_view record, RecordPosition position,
                 std::string_view today, char* at);

// A form's printed lines, read once into what they are made of: moves to a column,
// constant texts, the record's texts and line ends. A page goes out piece by piece under
// the channel's line rules (the printer ports' 80 columns), or, on a channel without a
// line width, as the constant runs between the texts (blanks, labels, line ends, the
// banner, the form feed), joined once, with each text formed in place between them.
class PrintedPagePlan {
 public:
  PrintedPagePlan(std::span<const PrintedLine> form, const ReportData& data);

  // Writes the page; nothing of it counts until the whole page is formed, so a damaged
  // field (a DamagedRecord naming it) leaves nothing behind.
  void Print(ReportChannel& channel, const PrintSource& source) const;

 private:
  enum class Op : std::uint8_t {
    kMoveTo,    // blanks up to `column`, on a new line when the line is past it
    kText,      // the constant `text`
    kEndLine,
    kFormFeed,  // the report's own page break
    kToday,     // the current date text
    kHeading,   // heading number `index`
    kLine,      // the value of `line`, line number `index` of the layout
    kRowValue,  // value number `index` of a table's row
  };
  struct Piece {
    Op op;
    int column = 1;
    std::string_view text = {};
    std::size_t index = 0;
    const LineLayout* line = nullptr;
    std::size_t most = 0;  // the most bytes of a heading's or a line's text
  };
  // A constant run and the text that follows it, on the joined page.
  struct Step {
    std::size_t run_end;  // where the run before the text ends in runs_
    Op item;
    std::size_t index;
    const LineLayout* line;
  };

  void AddLine(const PrintedLine& line);
  void JoinRuns();
  void AddRun(std::string_view text) { runs_.append(text); }
  void AddItem(const Piece& piece);
  char* PutText(Op item, std::size_t index, const LineLayout* line, const PrintSource& source, char* at) const;
  char* PutJoined(const PrintSource& source, char* at) const;
  void PutPieces(ReportChannel& channel, const PrintSource& source) const;

  const ReportData& data_;
  std::vector<Piece> pieces_;
  // The joined page, when every move to a column comes where the column is known (not
  // after a table's value, whose length only its row tells).
  bool joined_ = true;
  std::string runs_;
  std::vector<Step> steps_;
  std::size_t most_bytes_ = 0;  // without the date texts, which the source brings
  std::size_t date_items_ = 0;
};

}  // namespace quillmark
