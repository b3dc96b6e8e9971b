#include "reports/record_printing.h"

#include <algorithm>
#include <cstring>

#include "base/number_text.h"
#include "screen/toolkit.h"

namespace quillmark {

std::size_t MostHeadingBytes(const HeadingForm& heading, const ReportData& data) {
  std::size_t most = heading.text.size() + heading.after_number.size();
  if (heading.numbered) most += 2 * kMostNumberTextBytes + 3;
  if (heading.value_of_line != HeadingForm::kNoLine) most += MostTextBytes(data.fields[heading.value_of_line].rule);
  return most;
}

char* PutHeading(const HeadingForm& heading, const ReportData& data, std::string_view record, RecordPosition position,
                 std::string_view today, char* at) {
  at = std::copy(heading.text.begin(), heading.text.end(), at);
  if (heading.numbered) {
    // Record numbers come from a file length, so they fit a long long.
    at = PutShortNumberText(static_cast<long long>(position.number), at);
    at = std::copy_n(" of", 3, at);
    at = PutShortNumberText(static_cast<long long>(position.count), at);
  }
  at = std::copy(heading.after_number.begin(), heading.after_number.end(), at);
  if (heading.value_of_line == HeadingForm::kNoLine) return at;
  return PutLineValue(data.fields[heading.value_of_line], record, today, at);
}

namespace {
// Runs are copied in pieces of this size, the last one running over its end into room
// that is there for it on both sides.
constexpr std::size_t kPiece = 64;
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kBannerColumn = 18;
}  // namespace

PrintedPagePlan::PrintedPagePlan(std::span<const PrintedLine> form, const ReportData& data) : data_(data) {
  for (const PrintedLine& line : form) AddLine(line);
  JoinRuns();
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

// The pieces as a channel without a line width writes them from column 1, the constant
// ones joined into runs.
void PrintedPagePlan::JoinRuns() {
  int column = 1;
  bool column_known = true;
  for (const Piece& piece : pieces_) {
    switch (piece.op) {
      case Op::kMoveTo:
        if (!column_known) {
          joined_ = false;
          return;
        }
        if (column > piece.column) {
          AddRun(kLineEnd);
          column = 1;
        }
        if (piece.column > column) runs_.append(static_cast<std::size_t>(piece.column - column), ' ');
        column = std::max(column, piece.column);
        break;
      case Op::kText:
        AddRun(piece.text);
        column += static_cast<int>(piece.text.size());
        break;
      case Op::kEndLine:
        AddRun(kLineEnd);
        column = 1;
        column_known = true;
        break;
      case Op::kFormFeed:
        AddRun("\f");
        ++column;
        break;
      case Op::kToday:
      case Op::kHeading:
      case Op::kLine:
      case Op::kRowValue:
        AddItem(piece);
        column_known = false;
        break;
    }
  }
  steps_.push_back({runs_.size(), Op::kEndLine, 0, nullptr});  // the end: the last run, no text
  most_bytes_ += runs_.size();
  runs_.append(kPiece, '\0');  // what the last piece of a run may read past its end
}

void PrintedPagePlan::AddItem(const Piece& piece) {
  if (piece.op == Op::kRowValue) joined_ = false;  // a row's values have no most bytes
  if (piece.op == Op::kToday) ++date_items_;
  steps_.push_back({runs_.size(), piece.op, piece.index, piece.line});
  most_bytes_ += piece.most;
}

char* PrintedPagePlan::PutText(Op item, std::size_t index, const LineLayout* line, const PrintSource& source,
                               char* at) const {
  // The texts of a page are its lines' values, a heading or two and the date.
  if (item == Op::kLine) return PutLineValue(*line, source.record, source.today, at);
  if (item == Op::kHeading) return PutHeading(data_.headings[index], data_, source.record, source.at, source.today, at);
  return std::copy(source.today.begin(), source.today.end(), at);
}

char* PrintedPagePlan::PutJoined(const PrintSource& source, char* at) const {
  const char* const runs = runs_.data();
  std::size_t from = 0;
  for (std::size_t s = 0;; ++s) {
    const Step& step = steps_[s];
    for (std::size_t done = from; done < step.run_end; done += kPiece) std::memcpy(at + (done - from), runs + done, kPiece);
    at += step.run_end - from;
    from = step.run_end;
    if (s + 1 == steps_.size()) return at;
    at = PutText(step.item, step.index, step.line, source, at);
  }
}

void PrintedPagePlan::PutPieces(ReportChannel& channel, const PrintSource& source) const {
  // A damaged field takes back what was formed of its page: only whole pages go out.
  const ReportChannel::PageScope page(channel);
  for (const Piece& piece : pieces_) {
    switch (piece.op) {
      case Op::kMoveTo: channel.MoveToColumn(piece.column); break;
      case Op::kText: channel.WriteText(piece.text); break;
      case Op::kEndLine: channel.EndLine(); break;
      case Op::kFormFeed: channel.FormFeed(); break;
      case Op::kToday: channel.WriteText(source.today); break;
      case Op::kHeading:
      case Op::kLine:
        channel.WriteFormed(piece.most,
                            [&](char* at) { return PutText(piece.op, piece.index, piece.line, source, at); });
        break;
      case Op::kRowValue: channel.WriteText(source.row->lines[piece.index].value); break;
    }
  }
}

void PrintedPagePlan::Print(ReportChannel& channel, const PrintSource& source) const {
  if (joined_ && !channel.HasLineWidth() && !channel.MarksValues() && channel.Column() == 1) {
    const std::size_t most = most_bytes_ + date_items_ * source.today.size() + kPiece;
    channel.WriteFormedLines(most, [&](char* at) { return PutJoined(source, at); });
    return;
  }
  PutPieces(channel, source);
}

}  // namespace quillmark
