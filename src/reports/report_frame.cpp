#include "reports/report_frame.h"

#include <optional>

#include "base/number_text.h"
#include "host/clock.h"
#include "host/dos_path.h"
#include "host/record_file.h"
#include "reports/record_printing.h"
#include "reports/report_view.h"

namespace quillmark {

RecordTexts DecodeRecordTexts(const ReportData& data, std::string_view record, RecordPosition at,
                              std::string_view today) {
  RecordTexts texts;
  texts.lines = DecodeLines(data.fields, record, today);
  texts.headings.reserve(data.headings.size());
  for (const HeadingForm& heading : data.headings) {
    std::string text(MostHeadingBytes(heading, data), '\0');
    text.resize(static_cast<std::size_t>(PutHeading(heading, data, record, at, today, text.data()) - text.data()));
    texts.headings.push_back(std::move(text));
  }
  return texts;
}

namespace {

// Runs `work`; a damaged field it finds is said of record `number` of the data file.
template <typename Work>
auto NamedDamage(std::string_view relative_path, std::uint64_t number, Work&& work) {
  try {
    return work();
  } catch (const DamagedRecord& field) {
    throw DamagedRecord(DosFileName(relative_path), number, field);
  }
}

// What opening the data file does when it is missing.
MissingFile Missing(const ProgramState& state) {
  return state.platform.leaves_the_board_unchanged ? MissingFile::kNotThere : MissingFile::kCreateEmpty;
}

// File number 1 as the frame walks it: the records of a record file or the rows of the
// table, one at a time, in one walk that the view, the printed output and the exports all
// take. It stays open until the report returns, however it ends.
class ReportDataFile {
 public:
  // How the walk reads: record by record, when each record is read only when its turn
  // comes (the view waits for keys and the BBS may be writing the file meanwhile), or by
  // windows and dated once a second, for output that waits for no key.
  enum class Reading { kOneByOne, kByWindows };

  ReportDataFile(ProgramState& state, const ReportData& data) : data_(data), clock_(state.platform.clock) {
    if (data.shape == DataShape::kCommaTable) {
      table_.emplace(CommaValueReader::Open(state.home_path, data.relative_path, state.platform.current_directory,
                                            Missing(state)));
      return;
    }
    records_.emplace(
        RecordFile::Open(state.home_path, data.relative_path, state.platform.current_directory, data.record_length,
                         Missing(state)));
    count_ = records_->RecordCount();
    if (data.shape == DataShape::kConfigurationRecord) {
      // Record 1 even in an empty file (its bytes read as zeros), decoded at once, so a
      // damaged field ends the report before anything is asked.
      count_ = 1;
      configuration_record_ = records_->ReadRecord(1);
      NamedDamage(data.relative_path, 1,
                  [&] { DecodeRecordTexts(data_, configuration_record_, {1, 1}, Today(Reading::kOneByOne)); });
    }
  }

  bool AtEnd() { return table_ ? table_->AtEnd() : next_ > count_; }
  // How many records the file holds (0 for the table).
  std::uint64_t Count() const { return count_; }

  // The next record as stored, or the next row's values as written; false after the last.
  bool Next(StoredRecord& stored, Reading reading) {
    if (AtEnd()) return false;
    const std::uint64_t number = next_++;
    stored.at = {number, count_};
    stored.today = Today(reading);
    if (table_) {
      data_.read_row(*table_, row_values_);
      stored.row = row_values_;
      return true;
    }
    if (data_.shape == DataShape::kConfigurationRecord) {
      stored.record = configuration_record_;
    } else if (reading == Reading::kByWindows) {
      if (!windows_) windows_.emplace(*records_);
      stored.record = windows_->Record(number);
    } else {
      record_ = records_->ReadRecord(number);
      stored.record = record_;
    }
    return true;
  }

  // The view's next record or row, decoded whole.
  RecordTexts NextTexts() {
    StoredRecord stored;
    Next(stored, Reading::kOneByOne);
    if (table_) return RowTexts(stored.row);
    return NamedDamage(data_.relative_path, stored.at.number,
                       [&] { return DecodeRecordTexts(data_, stored.record, stored.at, stored.today); });
  }

  // The printed output's next record or row into `source`; false after the last.
  bool NextToPrint(PrintSource& source) {
    StoredRecord stored;
    if (!Next(stored, Reading::kByWindows)) return false;
    source.record = stored.record;
    source.at = stored.at;
    source.today = stored.today;
    if (table_) {
      row_ = RowTexts(stored.row);
      source.row = &row_;
    }
    return true;
  }

  // A damaged field of record `number` said of this file and record.
  template <typename Work>
  auto Named(std::uint64_t number, Work&& work) const {
    return NamedDamage(data_.relative_path, number, work);
  }

 private:
  std::string_view Today(Reading reading) {
    if (reading == Reading::kByWindows) {
      if (!date_) date_.emplace(clock_);
      return date_->Text();
    }
    today_ = clock_.CurrentDateText();
    return today_;
  }

  RecordTexts RowTexts(std::span<const std::string> values) const {
    RecordTexts texts;
    texts.lines.reserve(values.size());
    for (const std::string& value : values) texts.lines.push_back({{}, data_.shown_value(value)});
    return texts;
  }

  const ReportData& data_;
  Clock& clock_;
  std::optional<RecordFile> records_;
  std::optional<RecordWindows> windows_;
  std::optional<DateTextEverySecond> date_;  // the date of output that waits for no key
  std::optional<CommaValueReader> table_;
  std::uint64_t count_ = 0;
  std::uint64_t next_ = 1;  // the record or row the walk comes to next
  std::string configuration_record_;
  std::string record_;                   // the view's record, read when its turn came
  std::string today_;                    // the view's date text
  std::vector<std::string> row_values_;  // the table's row as written
  RecordTexts row_;                      // the table's row being printed
};

// Each page of the record; false when the exit key ended the view.
bool ShowRecordPages(ProgramState& state, const ViewForm& view, const RecordTexts& texts) {
  for (const RecordViewPage& page : RecordViewPages(view.page_breaks, texts.lines.size())) {
    BlankViewRows(state, Row(4), Row(18));
    WriteViewText(state, {Row(4), Column(8)}, texts.headings[page.heading]);
    Row row(6);
    for (std::size_t i = page.first_line; i < page.first_line + page.line_count; ++i, ++row) {
      WriteViewLine(state, row, texts.lines[i], view.values_cut_to_box);
    }
    WriteExitHint(state);
    if (WaitForExitKey(state)) return false;
  }
  return true;
}

void ViewRecords(ProgramState& state, const ViewForm& view, ReportDataFile& data) {
  while (!data.AtEnd()) {
    if (!ShowRecordPages(state, view, data.NextTexts())) return;
  }
}

// The table's pages: its texts stay, the rows below them change from page to page.
void ViewTable(ProgramState& state, const ViewForm& view, ReportDataFile& data) {
  for (const ViewText& text : view.table_texts) WriteViewText(state, text.position, text.text);
  const Row last_row = view.first_row + (view.rows_per_page - 1);
  for (;;) {
    for (Row row = view.first_row; row <= last_row && !data.AtEnd(); ++row) {
      WriteViewValues(state, row, view.columns, data.NextTexts().lines);
    }
    WriteExitHint(state);
    if (WaitForExitKey(state) || data.AtEnd()) return;
    BlankViewRows(state, view.first_row, last_row);
  }
}

// The printed output, whatever the report channel leads to: the lines that come once,
// then every record's (or row's) lines, formed straight in the channel. The screen needs
// no showing here: the channel's output shows it before every write, so a terminal that
// was resized or came back from Ctrl+Z meanwhile is painted again during long output.
void PrintRecords(ProgramState& state, const ReportDescription& report, ReportDataFile& data,
                  const RecordProgress& progress = {}, const DamagedRecordHandler& damaged = {}) {
  ReportChannel& channel = state.Channel();
  PrintLines(channel, report.printed.before_records, {report.data});
  const PrintedPagePlan plan(report.printed.each_record, report.data);
  const bool planned = plan.Usable() && !channel.HasLineWidth();
  // Every page has the date of its printing, read from the clock at most once a second.
  PrintSource source{report.data};
  for (std::uint64_t done = 1; data.NextToPrint(source); ++done) {
    const auto print_page = [&] {
      data.Named(source.at.number, [&] {
        if (planned && channel.Column() == 1) {
          plan.Print(channel, source);
          return;
        }
        // A damaged field takes back what was formed of its page: only whole pages go out.
        const ReportChannel::PageScope page(channel);
        PrintLines(channel, report.printed.each_record, source);
      });
    };
    if (damaged) {
      try {
        print_page();
      } catch (const DamagedRecord& fault) {
        damaged(fault);
      }
    } else {
      print_page();
    }
    if (progress) progress(done, data.Count());
  }
}

}  // namespace

void RunReport(ProgramState& state, const ReportDescription& report,
               std::span<const std::string_view> board_data_paths) {
  state.RequireBoardHome();  // before anything is opened, asked or named
  state.OutputFileName = report.output_file_name;
  state.ReportTitle = report.report_title;
  std::optional<ReportDataFile> data;
  // The configuration record is read and decoded before the prompt, so a damaged field
  // ends the report before anything is asked; the other files open after the hooks.
  if (report.data.shape == DataShape::kConfigurationRecord) data.emplace(state, report.data);
  const auto open_data = [&]() -> ReportDataFile& { return data ? *data : data.emplace(state, report.data); };

  const std::optional<ReportDestination> destination = AskDestination(state, board_data_paths);
  if (!destination) return;
  if (*destination == ReportDestination::kScreen) {
    if (report.before_view && report.before_view(state)) return;
    DrawViewBox(state);
    if (report.data.shape == DataShape::kCommaTable) {
      ViewTable(state, report.view, open_data());
    } else {
      ViewRecords(state, report.view, open_data());
    }
    return;
  }
  if (report.before_printing) report.before_printing(state, *destination);
  PrintRecords(state, report, open_data());
}

void PrintReport(ProgramState& state, const ReportDescription& report, const std::function<void()>& open_channel,
                 const RecordProgress& progress, const DamagedRecordHandler& damaged) {
  state.RequireBoardHome();
  state.OutputFileName = report.output_file_name;
  state.ReportTitle = report.report_title;
  // The same order as RunReport: the configuration record before the output is opened.
  std::optional<ReportDataFile> data;
  if (report.data.shape == DataShape::kConfigurationRecord) {
    try {
      data.emplace(state, report.data);
    } catch (const DamagedRecord& fault) {
      if (!damaged) throw;
      // The only record left out: the output holds nothing.
      damaged(fault);
      open_channel();
      return;
    }
  }
  open_channel();
  if (!data) data.emplace(state, report.data);
  PrintRecords(state, report, *data, progress, damaged);
}

void ForEachRecord(ProgramState& state, const ReportDescription& report, const std::function<void()>& opened,
                   const std::function<void(const StoredRecord&)>& each,
                   const std::function<void(const DamagedRecord&)>& damaged, const RecordProgress& progress) {
  state.RequireBoardHome();
  std::optional<ReportDataFile> data;
  try {
    data.emplace(state, report.data);
  } catch (const DamagedRecord& fault) {
    // The configuration record, decoded as it is opened: there is no other to go on with.
    opened();
    damaged(fault);
    return;
  }
  opened();
  StoredRecord stored;
  for (std::uint64_t done = 1; data->Next(stored, ReportDataFile::Reading::kByWindows); ++done) {
    try {
      data->Named(stored.at.number, [&] { each(stored); });
    } catch (const DamagedRecord& fault) {
      damaged(fault);
    }
    if (progress) progress(done, data->Count());
  }
}

}  // namespace quillmark
