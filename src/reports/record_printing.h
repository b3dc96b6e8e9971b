#pragma once
// How a record's printed lines are formed: straight in the report channel's buffer, every
// text by the rules of the record's layout (the same rules the view's texts come from).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/code_word_table.h"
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

// A form's printed lines, read once into what they are made of (moves to a column,
// constant texts, the record's texts and line ends) and compiled into steps: each step is
// the constant run before one text and the routine that forms exactly that text (a line's
// own rule, a code field's word table, the heading, the date). A channel without a line
// width gets each page as the runs, joined once and copied in pieces sized to each, with
// the texts formed in place between them; the printer ports' 80 columns and the channels
// that mark values walk the same steps, their constant pieces and texts each through the
// channel's line rules.
class PrintedPagePlan {
 public:
  PrintedPagePlan(std::span<const PrintedLine> form, const ReportData& data);
  // The steps point into the plan's own tables.
  PrintedPagePlan(const PrintedPagePlan&) = delete;
  PrintedPagePlan& operator=(const PrintedPagePlan&) = delete;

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
  struct Step;
  using Form = char* (*)(const Step& step, const PrintSource& source, char* at);
  // The constant run before a text and the text; the last step has no text.
  struct Step {
    const char* run = nullptr;    // the joined page: the run before the text, in runs_
    std::uint32_t run_from = 0;   // where it starts there
    std::uint32_t run_bytes = 0;
    std::uint32_t run_pieces = 0;  // the 16-byte pieces it is copied in
    FieldRule::PutText put = nullptr;  // a line's value: its rule's own routine, or
    Form form = nullptr;               // any other text's; neither: the end of the page
    const FieldRule* rule = nullptr;
    const void* table = nullptr;  // the routine's own data: a code word table, a heading
    std::size_t pieces_end = 0;   // piece by piece: the constant pieces before it end here
    Op op = Op::kEndLine;
    std::size_t index = 0;
    std::size_t most = 0;
    std::string_view field_name = {};  // the field a DamagedRecord of this text is named after
  };

  void AddLine(const PrintedLine& line);
  void Compile();
  void JoinInto(const Piece& piece, int& column, bool& column_known);
  Step StepOf(const Piece& piece);
  char* PutJoined(const PrintSource& source, char* at) const;
  void PutPieces(ReportChannel& channel, const PrintSource& source) const;
  static char* PutStepText(const Step& step, const PrintSource& source, char* at);

  const ReportData& data_;
  std::vector<Piece> pieces_;
  // The joined page, when every move to a column comes where the column is known (not
  // after a table's value, whose length only its row tells).
  bool joined_ = true;
  std::string runs_;
  std::vector<Step> steps_;
  std::vector<CodeWordTable> code_tables_;  // reserved whole, so the steps' pointers hold
  std::size_t most_bytes_ = 0;  // without the date texts, which the source brings
  std::size_t date_items_ = 0;
};

}  // namespace quillmark
