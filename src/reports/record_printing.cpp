#include "reports/record_printing.h"

#include <algorithm>
#include <cstring>

#include "base/number_text.h"
#include "screen/toolkit.h"

namespace quillmark {

std::size_t MostHeadingBytes(const HeadingForm& heading, const ReportData& data) {
  std::size_t most = heading.text.size() + heading.after_number.size();
  // Room for the two numbers and the three bytes of " of". This sum has to follow any change to
  // what PutHeading writes.
  if (heading.numbered) most += 2 * kMostNumberTextBytes + 3;
  if (heading.value_of_line != HeadingForm::kNoLine) most += MostTextBytes(data.fields[heading.value_of_line].rule);
  return most;
}

namespace {
// A heading's text and numbers, then the value of its line by `put_value(at)`.
template <typename PutValue>
char* FormHeading(const HeadingForm& heading, RecordPosition position, char* at, PutValue&& put_value) {
  at = PutText(heading.text, at);
  if (heading.numbered) {
    // Record numbers come from a file length, so they fit a long long.
    at = PutShortNumberText(static_cast<long long>(position.number), at);
    at = std::copy_n(" of", 3, at);
    at = PutShortNumberText(static_cast<long long>(position.count), at);
  }
  at = PutText(heading.after_number, at);
  if (heading.value_of_line == HeadingForm::kNoLine) return at;
  return put_value(at);
}
}  // namespace

char* PutHeading(const HeadingForm& heading, const ReportData& data, std::string_view record, RecordPosition position,
                 std::string_view today, char* at) {
  return FormHeading(heading, position, at, [&](char* value_at) {
    return PutLineValue(data.fields[heading.value_of_line], record, today, value_at);
  });
}

namespace {
// Runs are copied in pieces of this size, the last one running over its end into room
// that is there for it on both sides.
constexpr std::size_t kPiece = 16;
// The room a joined page asks for beyond its most bytes.
constexpr std::size_t kRoomToRunOver = 64;
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kBannerColumn = 18;

// A run copied in its count of whole pieces, read from its end back, each count one
// straight line of stores (a line's run of a line end, blanks and a label is two or three).
char* CopyRun(const char* from, std::size_t pieces, std::size_t bytes, char* at) {
  constexpr std::size_t kStraight = 4;
  switch (pieces) {
    default:
      for (std::size_t piece = pieces; piece-- > kStraight;) std::memcpy(at + piece * kPiece, from + piece * kPiece, kPiece);
      [[fallthrough]];
    case 4: std::memcpy(at + 3 * kPiece, from + 3 * kPiece, kPiece); [[fallthrough]];
    case 3: std::memcpy(at + 2 * kPiece, from + 2 * kPiece, kPiece); [[fallthrough]];
    case 2: std::memcpy(at + kPiece, from + kPiece, kPiece); [[fallthrough]];
    case 1: std::memcpy(at, from, kPiece); [[fallthrough]];
    case 0: break;
  }
  return at + bytes;
}

// The routines of the texts that are not a line's own rule. The step's `table` is their data.
template <typename Step, typename Source>
char* PutCodeWord(const Step& step, const Source& source, char* at) {
  return static_cast<const CodeWordTable*>(step.table)->Put(*step.rule, source.record, source.today, at);
}
// The step's rule is the heading's line's; the page names the field should it be damaged.
template <typename Step, typename Source>
char* PutHeadingText(const Step& step, const Source& source, char* at) {
  return FormHeading(*static_cast<const HeadingForm*>(step.table), source.at, at, [&](char* value_at) {
    return step.rule->put_text(*step.rule, source.record, source.today, value_at);
  });
}
template <typename Step, typename Source>
char* PutToday(const Step&, const Source& source, char* at) {
  return PutText(source.today, at);
}
template <typename Step, typename Source>
char* PutRowValue(const Step& step, const Source& source, char* at) {
  return PutText(source.row->lines[step.index].value, at);
}
}  // namespace

PrintedPagePlan::PrintedPagePlan(std::span<const PrintedLine> form, const ReportData& data) : data_(data) {
  for (const PrintedLine& line : form) AddLine(line);
  Compile();
}

// The one reading of a printed line: what it is made of, in order.
void PrintedPagePlan::AddLine(const PrintedLine& line) {
  using Kind = PrintedLine::Kind;
  switch (line.kind) {
    case Kind::kBanner:
      pieces_.push_back({Op::kMoveTo, kBannerColumn});
      pieces_.push_back({Op::kText, 1, kProgramBanner});
      break;
    case Kind::kEmpty: break;
    case Kind::kText:
    case Kind::kTextAndDate:
      pieces_.push_back({Op::kMoveTo, line.column});
      pieces_.push_back({Op::kText, 1, line.text});
      if (line.kind == Kind::kTextAndDate) pieces_.push_back({Op::kToday});
      break;
    case Kind::kHeading:
      pieces_.push_back({Op::kMoveTo, line.column});
      pieces_.push_back({.op = Op::kHeading, .index = line.first,
                         .most = MostHeadingBytes(data_.headings[line.first], data_)});
      break;
    case Kind::kLines: {
      const std::size_t end = line.first + std::min(line.count, data_.fields.size() - line.first);
      for (std::size_t i = line.first; i < end; ++i) {
        const LineLayout& layout = data_.fields[i];
        pieces_.push_back({Op::kMoveTo, line.column});
        pieces_.push_back({Op::kText, 1, layout.label});
        pieces_.push_back({.op = Op::kLine, .index = i, .line = &layout, .most = MostTextBytes(layout.rule)});
        if (i + 1 < end) pieces_.push_back({Op::kEndLine});
      }
      break;
    }
    case Kind::kValuesAtColumns:
      for (std::size_t i = 0; i < line.columns.size(); ++i) {
        pieces_.push_back({Op::kMoveTo, line.columns[i]});
        pieces_.push_back({.op = Op::kRowValue, .index = i});
      }
      break;
    case Kind::kFormFeed: pieces_.push_back({Op::kFormFeed}); break;
  }
  pieces_.push_back({Op::kEndLine});
}

// The pieces as steps: each text with the constant pieces before it, and those pieces as
// a channel without a line width writes them from column 1, joined into one run.
void PrintedPagePlan::Compile() {
  code_tables_.reserve(pieces_.size());
  int column = 1;
  bool column_known = true;
  std::size_t run_from = 0;
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& piece = pieces_[i];
    JoinInto(piece, column, column_known);
    if (piece.op != Op::kToday && piece.op != Op::kHeading && piece.op != Op::kLine && piece.op != Op::kRowValue) {
      continue;
    }
    Step step = StepOf(piece);
    step.run_from = static_cast<std::uint32_t>(run_from);
    step.run_bytes = static_cast<std::uint32_t>(runs_.size() - run_from);
    step.run_pieces = (step.run_bytes + kPiece - 1) / kPiece;
    step.pieces_end = i;
    steps_.push_back(step);
    run_from = runs_.size();
    most_bytes_ += piece.most;
    if (piece.op == Op::kToday) ++date_items_;
    if (piece.op == Op::kRowValue) joined_ = false;  // a row's values have no most bytes
  }
  Step end;  // the last run, no text
  end.run_from = static_cast<std::uint32_t>(run_from);
  end.run_bytes = static_cast<std::uint32_t>(runs_.size() - run_from);
  end.run_pieces = (end.run_bytes + kPiece - 1) / kPiece;
  end.pieces_end = pieces_.size();
  steps_.push_back(end);
  most_bytes_ += runs_.size();
  runs_.append(kPiece, '\0');  // what the last piece of a run may read past its end
  for (Step& step : steps_) step.run = runs_.data() + step.run_from;
}

// A piece added to the joined runs; a text leaves the column unknown until the line ends.
void PrintedPagePlan::JoinInto(const Piece& piece, int& column, bool& column_known) {
  switch (piece.op) {
    case Op::kMoveTo:
      if (!column_known) joined_ = false;
      if (column > piece.column) {
        runs_.append(kLineEnd);
        column = 1;
      }
      if (piece.column > column) runs_.append(static_cast<std::size_t>(piece.column - column), ' ');
      column = std::max(column, piece.column);
      break;
    case Op::kText:
      runs_.append(piece.text);
      column += static_cast<int>(piece.text.size());
      break;
    case Op::kEndLine:
      runs_.append(kLineEnd);
      column = 1;
      column_known = true;
      break;
    case Op::kFormFeed:
      runs_.append("\f");
      ++column;
      break;
    case Op::kToday:
    case Op::kHeading:
    case Op::kLine:
    case Op::kRowValue: column_known = false; break;
  }
}

// The routine that forms exactly this text, with its data.
PrintedPagePlan::Step PrintedPagePlan::StepOf(const Piece& piece) {
  Step step{.op = piece.op, .index = piece.index, .most = piece.most};
  switch (piece.op) {
    case Op::kLine:
      step.rule = &piece.line->rule;
      step.field_name = piece.line->field_name;
      if (std::optional<CodeWordTable> table = CodeWordTable::Of(*step.rule)) {
        code_tables_.push_back(std::move(*table));
        step.table = &code_tables_.back();
        step.form = PutCodeWord<Step, PrintSource>;
      } else {
        step.put = step.rule->put_text;
      }
      break;
    case Op::kHeading: {
      const HeadingForm& heading = data_.headings[piece.index];
      step.table = &heading;
      step.form = PutHeadingText<Step, PrintSource>;
      if (heading.value_of_line != HeadingForm::kNoLine) {
        const LineLayout& line = data_.fields[heading.value_of_line];
        step.rule = &line.rule;
        step.field_name = line.field_name;
      }
      break;
    }
    case Op::kToday: step.form = PutToday<Step, PrintSource>; break;
    default: step.form = PutRowValue<Step, PrintSource>; break;
  }
  return step;
}

char* PrintedPagePlan::PutStepText(const Step& step, const PrintSource& source, char* at) {
  return step.put ? step.put(*step.rule, source.record, source.today, at) : step.form(step, source, at);
}

char* PrintedPagePlan::PutJoined(const PrintSource& source, char* at) const {
  const std::string_view record = source.record;
  const std::string_view today = source.today;
  const Step* step = steps_.data();
  // A damaged text field throws from deep in its routine; the step running names it.
  try {
    for (;; ++step) {
      at = CopyRun(step->run, step->run_pieces, step->run_bytes, at);
      if (step->put) {
        at = step->put(*step->rule, record, today, at);
      } else if (step->form) {
        at = step->form(*step, source, at);
      } else {
        return at;
      }
    }
  } catch (const DamagedRecord&) {
    throw DamagedRecord(step->field_name);
  }
}

void PrintedPagePlan::PutPieces(ReportChannel& channel, const PrintSource& source) const {
  // A damaged field takes back what was formed of its page: only whole pages go out.
  const ReportChannel::PageScope page(channel);
  std::size_t next = 0;
  const Step* step = steps_.data();
  try {
    for (;; ++step) {
      for (; next < step->pieces_end; ++next) {
        const Piece& piece = pieces_[next];
        switch (piece.op) {
          case Op::kMoveTo: channel.MoveToColumn(piece.column); break;
          case Op::kText: channel.WriteText(piece.text); break;
          case Op::kEndLine: channel.EndLine(); break;
          case Op::kFormFeed: channel.FormFeed(); break;
          default: break;  // the texts are the steps'
        }
      }
      ++next;
      if (!step->put && !step->form) return;
      if (step->op == Op::kToday) {
        channel.WriteText(source.today);
      } else if (step->op == Op::kRowValue) {
        channel.WriteText(source.row->lines[step->index].value);
      } else {
        channel.WriteFormed(step->most, [&](char* at) { return PutStepText(*step, source, at); });
      }
    }
  } catch (const DamagedRecord&) {
    throw DamagedRecord(step->field_name);
  }
}

void PrintedPagePlan::Print(ReportChannel& channel, const PrintSource& source) const {
  if (joined_ && !channel.HasLineWidth() && !channel.MarksValues() && channel.Column() == 1) {
    const std::size_t most = most_bytes_ + date_items_ * source.today.size() + kRoomToRunOver;
    channel.WriteFormedLines(most, [&](char* at) { return PutJoined(source, at); });
    return;
  }
  PutPieces(channel, source);
}

}  // namespace quillmark
