/*
 * Forms a record's printed lines directly in room obtained from the report channel, in two ways.
 * PrintLines walks the form again for each record and goes through the channel line by line.
 * PrintedPagePlan walks the form once, in its constructor, joining the constant text into one
 * string with steps that mark where the items go; Print then fills in the texts of each record.
 * Room is requested by an upper bound before anything is formed, so the bounds must never be
 * smaller than what the matching Put functions write.
 */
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

// Needs MostHeadingBytes of room at `at`. It adds no terminator; the returned pointer is just past
// the last byte written, where the next text can go on.
char* PutHeading(const HeadingForm& heading, const ReportData& data, std::string_view record, RecordPosition position,
                 std::string_view today, char* at) {
  at = std::copy(heading.text.begin(), heading.text.end(), at);
  if (heading.numbered) {
    // Record numbers come from a file length, so they fit a long long.
    at = PutShortNumberText(static_cast<long long>(position.number), at);
    // No blank follows "of", because a number text brings its own leading one: record 3 of 12 adds
    // " 3 of 12".
    at = std::copy_n(" of", 3, at);
    at = PutShortNumberText(static_cast<long long>(position.count), at);
  }
  at = std::copy(heading.after_number.begin(), heading.after_number.end(), at);
  if (heading.value_of_line == HeadingForm::kNoLine) return at;
  return PutLineValue(data.fields[heading.value_of_line], record, today, at);
}

void PrintLines(ReportChannel& channel, std::span<const PrintedLine> form, const PrintSource& source) {
  using Kind = PrintedLine::Kind;
  const ReportData& data = source.data;
  for (const PrintedLine& line : form) {
    switch (line.kind) {
      case Kind::kBanner: channel.WriteBannerLine(); break;
      case Kind::kEmpty: channel.EndLine(); break;
      case Kind::kText: channel.WriteLine(line.column, {line.text}); break;
      case Kind::kTextAndDate: channel.WriteLine(line.column, {line.text, source.today}); break;
      case Kind::kHeading: {
        const HeadingForm& heading = data.headings[line.first];
        channel.WriteFormedLine(line.column, {}, MostHeadingBytes(heading, data), [&](char* at) {
          return PutHeading(heading, data, source.record, source.at, source.today, at);
        });
        break;
      }
      case Kind::kLines: {
        // Cuts the count to the lines that exist, and does so before adding, so a very large count
        // cannot overflow. line.first must not exceed the number of fields, or the subtraction
        // would wrap.
        const std::size_t end = line.first + std::min(line.count, data.fields.size() - line.first);
        for (std::size_t i = line.first; i < end; ++i) {
          const LineLayout& layout = data.fields[i];
          channel.WriteFormedLine(line.column, layout.label, MostTextBytes(layout.rule), [&](char* at) {
            return PutLineValue(layout, source.record, source.today, at);
          });
        }
        break;
      }
      case Kind::kValuesAtColumns:
        // This kind needs source.row to be set, with at least as many lines as the form has
        // columns.
        for (std::size_t i = 0; i < line.columns.size(); ++i) {
          channel.MoveToColumn(line.columns[i]);
          channel.WriteText(source.row->lines[i].value);
        }
        channel.EndLine();
        break;
      case Kind::kFormFeed: channel.WriteFormFeedLine(); break;
    }
  }
}

namespace {
// Runs are copied in pieces of this size, the last one running over its end into room
// that is there for it on both sides.
constexpr std::size_t kPiece = 64;
constexpr std::string_view kLineEnd = "\r\n";
}  // namespace

// Keeps a reference to `data`, which therefore has to outlive the plan. The form itself is not
// needed after construction.
PrintedPagePlan::PrintedPagePlan(std::span<const PrintedLine> form, const ReportData& data) : data_(data) {
  using Kind = PrintedLine::Kind;
  // Every line of a form starts in column 1, so moving to a column is that many blanks.
  for (const PrintedLine& line : form) {
    switch (line.kind) {
      case Kind::kBanner:
        // PrintLines leaves the banner's place to WriteBannerLine; here the column is spelled out,
        // and the two must agree for both ways to give the same bytes.
        AddBlanksTo(18);
        AddRun(kProgramBanner);
        break;
      case Kind::kEmpty: break;
      case Kind::kText:
        AddBlanksTo(line.column);
        AddRun(line.text);
        break;
      case Kind::kTextAndDate:
        AddBlanksTo(line.column);
        AddRun(line.text);
        // Counted as 0 bytes because the date's length is known only when printing; Print adds it
        // once per date item.
        AddItem(Item::kToday, 0, 0);
        ++date_items_;
        break;
      case Kind::kHeading:
        AddBlanksTo(line.column);
        AddItem(Item::kHeading, line.first, MostHeadingBytes(data.headings[line.first], data));
        break;
      case Kind::kLines: {
        const std::size_t end = line.first + std::min(line.count, data.fields.size() - line.first);
        for (std::size_t i = line.first; i < end; ++i) {
          AddBlanksTo(line.column);
          AddRun(data.fields[i].label);
          AddItem(Item::kLine, i, MostTextBytes(data.fields[i].rule));
          // The last line gets its end from the shared AddRun after the switch.
          if (i + 1 < end) AddRun(kLineEnd);
        }
        break;
      }
      case Kind::kValuesAtColumns: usable_ = false; break;
      case Kind::kFormFeed: AddRun("\f"); break;
    }
    AddRun(kLineEnd);
  }
  // Put returns before it looks at this step's item, so kToday is only a filler here.
  steps_.push_back({runs_.size(), Item::kToday, 0});  // the end: the last run, no item
  most_bytes_ += runs_.size();
  runs_.append(kPiece, '\0');  // what the last piece of a run may read past its end
}

void PrintedPagePlan::AddBlanksTo(int column) {
  if (column > 1) runs_.append(static_cast<std::size_t>(column - 1), ' ');
}

void PrintedPagePlan::AddItem(Item item, std::size_t index, std::size_t most) {
  steps_.push_back({runs_.size(), item, index, item == Item::kLine ? &data_.fields[index] : nullptr});
  most_bytes_ += most;
}

char* PrintedPagePlan::Put(const PrintSource& source, char* at) const {
  const char* const runs = runs_.data();
  std::size_t from = 0;
  for (std::size_t s = 0;; ++s) {
    const Step& step = steps_[s];
    // Whole pieces are copied even for short runs. A run of 100 bytes copies 128, `at` moves on by
    // 100, and what follows overwrites the extra 28.
    for (std::size_t done = from; done < step.run_end; done += kPiece) std::memcpy(at + (done - from), runs + done, kPiece);
    at += step.run_end - from;
    from = step.run_end;
    if (s + 1 == steps_.size()) return at;
    switch (step.item) {
      case Item::kToday: at = std::copy(source.today.begin(), source.today.end(), at); break;
      case Item::kHeading:
        at = PutHeading(data_.headings[step.index], data_, source.record, source.at, source.today, at);
        break;
      case Item::kLine: at = PutLineValue(*step.line, source.record, source.today, at); break;
    }
  }
}

void PrintedPagePlan::Print(ReportChannel& channel, const PrintSource& source) const {
  // The added kPiece is for the last run, whose final piece can write up to 63 bytes past the end
  // of the page.
  const std::size_t most = most_bytes_ + date_items_ * source.today.size() + kPiece;
  channel.WriteFormedLines(most, [&](char* at) { return Put(source, at); });
}

}  // namespace quillmark
