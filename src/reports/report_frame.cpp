#include "reports/report_frame.h"

#include <algorithm>
#include <optional>

#include "host/record_file.h"
#include "reports/report_view.h"

namespace quillmark {

std::string_view DataFileName(std::string_view relative_path) {
  const auto separator = relative_path.find_last_of("\\/");
  return separator == std::string_view::npos ? relative_path : relative_path.substr(separator + 1);
}

namespace {

// File number 1 as the frame walks it: the records of a record file or the rows of the
// table, one at a time, each decoded whole. It stays open until the report returns,
// however the report ends.
class ReportDataFile {
 public:
  ReportDataFile(ProgramState& state, const ReportData& data) : data_(data), clock_(state.platform.clock) {
    if (data.shape == DataShape::kCommaTable) {
      table_.emplace(CommaValueReader::Open(state.home_path, data.relative_path, state.platform.current_directory));
      return;
    }
    records_.emplace(
        RecordFile::Open(state.home_path, data.relative_path, state.platform.current_directory, data.record_length));
    count_ = records_->RecordCount();
    if (data.shape == DataShape::kConfigurationRecord) {
      // Record 1 even in an empty file (its bytes read as zeros), decoded at once.
      count_ = 1;
      ahead_ = Decode(next_++);
    }
  }

  bool AtEnd() { return table_ ? table_->AtEnd() : !ahead_ && next_ > count_; }
  // How many records the file holds (0 for the table).
  std::uint64_t Count() const { return count_; }

  RecordTexts Next() {
    if (ahead_) {
      RecordTexts texts = std::move(*ahead_);
      ahead_.reset();
      return texts;
    }
    if (table_) return data_.decode_row(*table_);
    return Decode(next_++);
  }

 private:
  RecordTexts Decode(std::uint64_t number) {
    try {
      return data_.decode_record(records_->ReadRecord(number), {number, count_}, clock_);
    } catch (const DamagedRecord& field) {
      throw DamagedRecord(DataFileName(data_.relative_path), number, field);
    }
  }

  const ReportData& data_;
  Clock& clock_;
  std::optional<RecordFile> records_;
  std::optional<CommaValueReader> table_;
  std::uint64_t count_ = 0;
  std::uint64_t next_ = 1;
  std::optional<RecordTexts> ahead_;  // the configuration record, decoded before the prompt
};

// During long printed output: shows the screen every so many records, so a terminal that
// was resized or came back from Ctrl+Z meanwhile is painted again before the output ends.
void ShowNowAndThen(ProgramState& state, std::uint64_t records_done) {
  constexpr std::uint64_t kRecordsBetweenShows = 512;
  if (records_done % kRecordsBetweenShows == 0) state.ShowScreen();
}

// Each page of the record; false when the exit key ended the view.
bool ShowRecordPages(ProgramState& state, const ViewForm& view, const RecordTexts& texts) {
  for (const ViewPageForm& page : view.record_pages) {
    BlankViewRows(state, Row(4), Row(18));
    WriteViewText(state, {Row(4), Column(8)}, texts.headings[page.heading]);
    const std::size_t end = std::min(page.first_line + page.line_count, texts.lines.size());
    Row row(6);
    for (std::size_t i = page.first_line; i < end; ++i, ++row) {
      WriteViewLine(state, row, texts.lines[i], view.values_cut_to_box);
    }
    WriteExitHint(state);
    if (WaitForExitKey(state)) return false;
  }
  return true;
}

void ViewRecords(ProgramState& state, const ViewForm& view, ReportDataFile& data) {
  while (!data.AtEnd()) {
    if (!ShowRecordPages(state, view, data.Next())) return;
  }
}

// The table's pages: its texts stay, the rows below them change from page to page.
void ViewTable(ProgramState& state, const ViewForm& view, ReportDataFile& data) {
  for (const ViewText& text : view.table_texts) WriteViewText(state, text.position, text.text);
  const Row last_row = view.first_row + (view.rows_per_page - 1);
  for (;;) {
    for (Row row = view.first_row; row <= last_row && !data.AtEnd(); ++row) {
      WriteViewValues(state, row, view.columns, data.Next().lines);
    }
    WriteExitHint(state);
    if (WaitForExitKey(state) || data.AtEnd()) return;
    BlankViewRows(state, view.first_row, last_row);
  }
}

// The printed lines of one record (or, with no record, the lines that come once).
void PrintLines(ReportChannel& channel, Clock& clock, std::span<const PrintedLine> form, const RecordTexts& texts) {
  using Kind = PrintedLine::Kind;
  for (const PrintedLine& line : form) {
    switch (line.kind) {
      case Kind::kBanner: channel.WriteBannerLine(); break;
      case Kind::kEmpty: channel.EndLine(); break;
      case Kind::kText: channel.WriteLine(line.column, {line.text}); break;
      // Read as the line is written: a long report may pass midnight.
      case Kind::kTextAndDate: channel.WriteLine(line.column, {line.text, clock.CurrentDateText()}); break;
      case Kind::kHeading: channel.WriteLine(line.column, {texts.headings[line.first]}); break;
      case Kind::kLines: {
        const std::size_t end = line.first + std::min(line.count, texts.lines.size() - line.first);
        for (std::size_t i = line.first; i < end; ++i) {
          channel.WriteLine(line.column, {texts.lines[i].label, texts.lines[i].value});
        }
        break;
      }
      case Kind::kValuesAtColumns:
        for (std::size_t i = 0; i < line.columns.size(); ++i) {
          channel.MoveToColumn(line.columns[i]);
          channel.WriteText(texts.lines[i].value);
        }
        channel.EndLine();
        break;
      case Kind::kFormFeed: channel.WriteFormFeedLine(); break;
    }
  }
}

void PrintRecords(ProgramState& state, const PrintedForm& form, ReportDataFile& data,
                  const RecordProgress& progress = {}) {
  ReportChannel& channel = state.Channel();
  Clock& clock = state.platform.clock;
  PrintLines(channel, clock, form.before_records, {});
  for (std::uint64_t done = 1; !data.AtEnd(); ++done) {
    PrintLines(channel, clock, form.each_record, data.Next());
    ShowNowAndThen(state, done);
    if (progress) progress(done, data.Count());
  }
}

}  // namespace

void RunReport(ProgramState& state, const ReportDescription& report) {
  state.RequireBoardHome();  // before anything is opened, asked or named
  state.OutputFileName = report.output_file_name;
  state.ReportTitle = report.report_title;
  std::optional<ReportDataFile> data;
  // The configuration record is read and decoded before the prompt, so a damaged field
  // ends the report before anything is asked; the other files open after the hooks.
  if (report.data.shape == DataShape::kConfigurationRecord) data.emplace(state, report.data);
  const auto open_data = [&]() -> ReportDataFile& { return data ? *data : data.emplace(state, report.data); };

  const std::optional<ReportDestination> destination = AskDestination(state);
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
  PrintRecords(state, report.printed, open_data());
}

void PrintReport(ProgramState& state, const ReportDescription& report, const std::function<void()>& open_channel,
                 const RecordProgress& progress) {
  state.RequireBoardHome();
  state.OutputFileName = report.output_file_name;
  state.ReportTitle = report.report_title;
  // The same order as RunReport: the configuration record before the output is opened.
  std::optional<ReportDataFile> data;
  if (report.data.shape == DataShape::kConfigurationRecord) data.emplace(state, report.data);
  open_channel();
  if (!data) data.emplace(state, report.data);
  PrintRecords(state, report.printed, *data, progress);
}

void ForEachRecord(ProgramState& state, const ReportDescription& report,
                   const std::function<void(const RecordTexts&)>& each,
                   const std::function<void(const DamagedRecord&)>& damaged, const RecordProgress& progress) {
  state.RequireBoardHome();
  std::optional<ReportDataFile> data;
  try {
    data.emplace(state, report.data);
  } catch (const DamagedRecord& fault) {
    // The configuration record, decoded as it is opened: there is no other to go on with.
    damaged(fault);
    return;
  }
  for (std::uint64_t done = 1; !data->AtEnd(); ++done) {
    try {
      each(data->Next());
    } catch (const DamagedRecord& fault) {
      damaged(fault);
    }
    if (progress) progress(done, data->Count());
  }
}

}  // namespace quillmark
