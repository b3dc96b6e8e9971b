#include "reports/report_frame.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/number_text.h"
#include "host/clock.h"
#include "host/dos_path.h"
#include "host/record_file.h"
#include "reports/record_printing.h"
#include "reports/report_view.h"
#include "reports/shown_text_search.h"
#include "reports/view_loop.h"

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

// Runs `work`; a damaged field it finds is named as record `number` of the data file.
template <typename Work>
auto NamedDamage(std::string_view relative_path, std::uint64_t number, Work&& work) {
  try {
    return work();
  } catch (const DamagedRecord& field) {
    throw DamagedRecord(DosFileName(relative_path), number, field);
  }
}

// The report's data file as the frame walks it: the records of a record file or the rows
// of the table, one at a time, in one walk that the view, the printed output and the
// exports all take. It stays open until the report returns, however it ends.
class ReportDataFile {
 public:
  // How the walk reads: record by record, when each record is read only when its turn
  // comes (the view waits for keys and the BBS may be writing the file meanwhile), or by
  // windows and dated once a second, for output that waits for no key.
  enum class Reading { kOneByOne, kByWindows };

  ReportDataFile(const ReportRun& run, const ReportData& data) : run_(run), data_(data), clock_(run.host.clock) {
    if (data.shape == DataShape::kCommaTable) {
      table_.emplace(OpenTable());
      return;
    }
    records_.emplace(RecordFile::Open(run.board.home_path, data.relative_path, run.host.current_directory,
                                      data.record_length, run.missing_data));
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
      table_->ReadValues(data_.table_columns.size(), row_values_);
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

  // Record `number` as the view shows it, read now and decoded whole.
  RecordTexts TextsOfRecord(std::uint64_t number) {
    const std::string_view today = Today(Reading::kOneByOne);
    if (data_.shape != DataShape::kConfigurationRecord) record_ = records_->ReadRecord(number);
    const std::string_view record = data_.shape == DataShape::kConfigurationRecord ? configuration_record_ : record_;
    return NamedDamage(data_.relative_path, number,
                       [&] { return DecodeRecordTexts(data_, record, {number, count_}, today); });
  }

  // The first record after `shown`, wrapping round once to it, that the view shows the text
  // on, read in order by windows as the printed output reads them.
  FindResult FindRecord(const ViewForm& view, const TextMatch& match, std::uint64_t shown,
                        const SearchProgress& progress) {
    ShownTextSearch search(data_, view, match);
    std::optional<RecordWindows> windows;
    if (data_.shape != DataShape::kConfigurationRecord) windows.emplace(*records_);
    DateTextEverySecond date(clock_);
    for (std::uint64_t step = 1; step <= count_; ++step) {
      const std::uint64_t number = (shown + step - 1) % count_ + 1;
      if (step % kRecordsBetweenProgress == 0 && progress && !progress(number)) {
        return {FindResult::Outcome::kStopped, {}, number};
      }
      const std::string_view record = windows ? windows->Record(number) : configuration_record_;
      const std::optional<std::size_t> page =
          NamedDamage(data_.relative_path, number,
                      [&] { return search.FirstPageShowing(record, {number, count_}, date.Text()); });
      if (page) return {FindResult::Outcome::kFound, {number, *page}};
    }
    return {};
  }

  // The table read again from its first row, for the view's moves back and jumps: the rows
  // are read in order, and the table is small (a row for each security level).
  void RestartTable() {
    table_.emplace(OpenTable());
    next_ = 1;
  }
  // The next row, read and left out; false at the end of the table.
  bool SkipRow() {
    if (table_->AtEnd()) return false;
    table_->ReadValues(data_.table_columns.size(), row_values_);
    ++next_;
    return true;
  }
  // How many rows the table has now, read through on a walk of its own.
  std::uint64_t CountTableRows() {
    CommaValueReader table = OpenTable();
    std::uint64_t rows = 0;
    for (std::vector<std::string> values; !table.AtEnd(); ++rows) table.ReadValues(data_.table_columns.size(), values);
    return rows;
  }
  // The first row after `last_shown` (wrapping round once) that shows the text as the view
  // writes it at `columns`, on a walk of its own from the first row.
  FindResult FindRow(std::span<const Column> columns, const TextMatch& match, std::uint64_t last_shown,
                     const SearchProgress& progress) {
    CommaValueReader table = OpenTable();
    std::vector<std::string> values;
    std::optional<std::uint64_t> first_shown_before;  // a match up to `last_shown`
    for (std::uint64_t row = 1; !table.AtEnd(); ++row) {
      if (row % kRecordsBetweenProgress == 0 && progress && !progress(row)) {
        return {FindResult::Outcome::kStopped, {}, row};
      }
      table.ReadValues(data_.table_columns.size(), values);
      if (row <= last_shown && first_shown_before) continue;
      if (!match.FoundIn(ShownRowText(columns, RowTexts(values).lines))) continue;
      if (row > last_shown) return {FindResult::Outcome::kFound, {row, 0}};
      first_shown_before = row;
    }
    if (first_shown_before) return {FindResult::Outcome::kFound, {*first_shown_before, 0}};
    return {};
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

  // Runs `work`; a damaged field it finds is named as record `number` of this file.
  template <typename Work>
  auto Named(std::uint64_t number, Work&& work) const {
    return NamedDamage(data_.relative_path, number, work);
  }

 private:
  // How many records a search reads between two looks at the time and the keyboard.
  static constexpr std::uint64_t kRecordsBetweenProgress = 64;

  CommaValueReader OpenTable() const {
    return CommaValueReader::Open(run_.board.home_path, data_.relative_path, run_.host.current_directory,
                                  run_.missing_data);
  }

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

  const ReportRun& run_;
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

// The pages of a record file's records, each record read and decoded when the view comes to
// it and kept while its pages are shown.
class RecordPagesView : public PagedView {
 public:
  RecordPagesView(ProgramState& state, const ViewForm& view, std::vector<RecordViewPage> pages, ReportDataFile& data)
      : state_(state), view_(view), pages_(std::move(pages)), data_(data), shape_{data.Count(), pages_.size()} {}

  ViewUnit Unit() const override { return ViewUnit::kRecords; }
  void Show(ViewPlace place) override {
    if (place.record != texts_record_) {
      texts_ = data_.TextsOfRecord(place.record);
      texts_record_ = place.record;
    }
    const RecordViewPage& page = pages_[place.page];
    BlankViewRows(state_, Row(4), Row(18));
    WriteViewText(state_, {Row(4), Column(8)}, texts_.headings[page.heading]);
    Row row(6);
    for (std::size_t i = page.first_line; i < page.first_line + page.line_count; ++i, ++row) {
      WriteViewLine(state_, row, texts_.lines[i], view_.values_cut_to_box);
    }
    WriteExitHint(state_);
  }
  std::optional<ViewPlace> After(ViewPlace shown) override { return shape_.After(shown); }
  ViewPlace Before(ViewPlace shown) override { return shape_.Before(shown); }
  ViewPlace Last() override { return shape_.Last(); }
  std::uint64_t Count() override { return shape_.count; }
  ViewPlace PlaceOf(std::uint64_t number) override { return {number, 0}; }
  FindResult Find(const TextMatch& match, ViewPlace shown, const SearchProgress& progress) override {
    return data_.FindRecord(view_, match, shown.record, progress);
  }

 private:
  ProgramState& state_;
  const ViewForm& view_;
  const std::vector<RecordViewPage> pages_;  // the same for every record
  ReportDataFile& data_;
  RecordPagesShape shape_;
  RecordTexts texts_;
  std::uint64_t texts_record_ = 0;  // the record `texts_` are of; 0 before the first
};

// The table's pages: its texts stay, the rows below them change from page to page. Page
// after page the rows are read on from where the last page ended; any other page is
// reached by reading the table again from its first row.
class TablePagesView : public PagedView {
 public:
  TablePagesView(ProgramState& state, const ViewForm& view, ReportDataFile& data)
      : state_(state), view_(view), data_(data) {}

  ViewUnit Unit() const override { return ViewUnit::kTableRows; }
  void Show(ViewPlace place) override {
    const Row last_row = LastRow();
    if (shown_page_ == 0) {
      for (const ViewText& text : view_.table_texts) WriteViewText(state_, text.position, text.text);
    } else {
      BlankViewRows(state_, view_.first_row, last_row);
    }
    if (place.record != shown_page_ + 1) {
      data_.RestartTable();
      for (std::uint64_t skipped = 0; skipped < (place.record - 1) * RowsPerPage() && data_.SkipRow(); ++skipped) {
      }
    }
    for (Row row = view_.first_row; row <= last_row && !data_.AtEnd(); ++row) {
      WriteViewValues(state_, row, view_.columns, data_.NextTexts().lines);
    }
    WriteExitHint(state_);
    shown_page_ = place.record;
  }
  std::optional<ViewPlace> After(ViewPlace shown) override {
    if (data_.AtEnd()) return std::nullopt;
    return ViewPlace{shown.record + 1, 0};
  }
  ViewPlace Before(ViewPlace shown) override { return shown.record > 1 ? ViewPlace{shown.record - 1, 0} : shown; }
  ViewPlace Last() override { return PlaceOf(std::max<std::uint64_t>(Count(), 1)); }
  std::uint64_t Count() override { return data_.CountTableRows(); }
  ViewPlace PlaceOf(std::uint64_t row) override { return {(row - 1) / RowsPerPage() + 1, 0}; }
  FindResult Find(const TextMatch& match, ViewPlace shown, const SearchProgress& progress) override {
    FindResult found = data_.FindRow(view_.columns, match, shown.record * RowsPerPage(), progress);
    if (found.outcome == FindResult::Outcome::kFound) found.place = PlaceOf(found.place.record);
    return found;
  }

 private:
  std::uint64_t RowsPerPage() const { return static_cast<std::uint64_t>(view_.rows_per_page); }
  Row LastRow() const { return view_.first_row + (view_.rows_per_page - 1); }

  ProgramState& state_;
  const ViewForm& view_;
  ReportDataFile& data_;
  std::uint64_t shown_page_ = 0;  // the page whose rows were read last; 0 before the first
};

// The printed output, whatever the report channel leads to: the lines that come once,
// then every record's (or row's) lines, formed straight in the channel. The screen needs
// no showing here: the channel's output shows it before every write, so a terminal that
// was resized or came back from Ctrl+Z meanwhile is painted again during long output.
void PrintRecords(ReportRun& run, const ReportDescription& report, ReportDataFile& data,
                  const RecordProgress& progress = {}, const DamagedRecordHandler& damaged = {}) {
  ReportChannel& channel = run.Channel();
  PrintedPagePlan(report.printed.before_records, report.data).Print(channel, {report.data});
  const PrintedPagePlan plan(report.printed.each_record, report.data);
  // Every page has the date of its printing, read from the clock at most once a second.
  PrintSource source{report.data};
  for (std::uint64_t done = 1; data.NextToPrint(source); ++done) {
    const auto print_page = [&] { data.Named(source.at.number, [&] { plan.Print(channel, source); }); };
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

void RunReport(ProgramState& state, ReportRun& run, const ReportDescription& report) {
  run.board.RequireHome();  // before anything is opened, asked or named
  std::optional<ReportDataFile> data;
  // The configuration record is read and decoded before the prompt, so a damaged field
  // ends the report before anything is asked; the other files open after the hooks.
  if (report.data.shape == DataShape::kConfigurationRecord) data.emplace(run, report.data);
  const auto open_data = [&]() -> ReportDataFile& { return data ? *data : data.emplace(run, report.data); };

  const std::optional<ReportDestination> destination = AskDestination(state, run);
  if (!destination) return;
  if (*destination == ReportDestination::kScreen) {
    if (report.before_view && report.before_view(state, run)) return;
    DrawViewBox(state);
    ReportDataFile& file = open_data();
    if (report.data.shape == DataShape::kCommaTable) {
      TablePagesView view(state, report.view, file);
      RunPagedView(state, view);
    } else if (file.Count() > 0) {
      RecordPagesView view(state, report.view, RecordViewPages(report.view.page_breaks, report.data.fields.size()), file);
      RunPagedView(state, view);
    }
    return;
  }
  if (report.before_printing) report.before_printing(state, run, *destination);
  PrintRecords(run, report, open_data());
}

void PrintReport(ReportRun& run, const ReportDescription& report, const std::function<void()>& open_channel,
                 const RecordProgress& progress, const DamagedRecordHandler& damaged) {
  run.board.RequireHome();
  // The same order as RunReport: the configuration record before the output is opened.
  std::optional<ReportDataFile> data;
  if (report.data.shape == DataShape::kConfigurationRecord) {
    try {
      data.emplace(run, report.data);
    } catch (const DamagedRecord& fault) {
      if (!damaged) throw;
      // The only record left out: the output holds nothing.
      damaged(fault);
      open_channel();
      return;
    }
  }
  open_channel();
  if (!data) data.emplace(run, report.data);
  PrintRecords(run, report, *data, progress, damaged);
}

void ForEachRecord(const ReportRun& run, const ReportDescription& report, const std::function<void()>& opened,
                   const std::function<void(const StoredRecord&)>& each,
                   const std::function<void(const DamagedRecord&)>& damaged, const RecordProgress& progress) {
  run.board.RequireHome();
  std::optional<ReportDataFile> data;
  try {
    data.emplace(run, report.data);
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
