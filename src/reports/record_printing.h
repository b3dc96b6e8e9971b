#pragma once
// How a record's printed lines are formed: straight in the report channel's buffer, every
// text by the rules of the record's layout (the same rules the view's texts come from).
// Two ways to the same bytes: item by item under the channel's line rules (the printer
// ports' 80 columns), or, for a channel without a line width, by a page plan that joins
// the constant runs between the texts once per report.
#include <cstddef>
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

// The lines of `form` item by item, under the channel's line rules. A damaged field is a
// DamagedRecord naming the field.
void PrintLines(ReportChannel& channel, std::span<const PrintedLine> form, const PrintSource& source);

// A record's printed lines laid out once for a channel without a line width: the constant
// runs (blanks, labels, line ends, the banner, the form feed) joined beforehand, the
// record's texts formed in place between them.
class PrintedPagePlan {
 public:
  PrintedPagePlan(std::span<const PrintedLine> form, const ReportData& data);

  // False when the form holds lines a plan does not take (a table's values at columns).
  bool Usable() const { return usable_; }
  // Writes the page; nothing of it counts until the whole page is formed, so a damaged
  // field (a DamagedRecord naming it) leaves nothing behind.
  void Print(ReportChannel& channel, const PrintSource& source) const;

 private:
  enum class Item { kToday, kHeading, kLine };
  struct Step {
    std::size_t run_end;  // the constant run before the item ends here in runs_
    Item item;
    std::size_t index;                 // of the heading or the line
    const LineLayout* line = nullptr;  // the line's layout, for kLine
  };

  void AddRun(std::string_view text) { runs_.append(text); }
  void AddBlanksTo(int column);
  void AddItem(Item item, std::size_t index, std::size_t most);
  char* Put(const PrintSource& source, char* at) const;

  const ReportData& data_;
  std::string runs_;
  std::vector<Step> steps_;
  std::size_t most_bytes_ = 0;  // without the date texts, which the source brings
  std::size_t date_items_ = 0;
  bool usable_ = true;
};

}  // namespace quillmark
