#pragma once
// The one frame every report runs in. A report is a ReportDescription
// (report_description.h), and each run of it a ReportRun (session/report_run.h) that the
// front end builds; RunReport does the rest, in the same order for every report:
//   1. the configuration record of System and Node read and decoded, so a damaged field
//      ends the report before anything is asked;
//   2. AskDestination;
//   3. Screen: the before-view hook, the view box, the data opened, then the pages of each
//      record (or the table's rows, a page at a time) until the exit key or the last page;
//   4. Printer or File: the before-printing hook, the data opened, the lines that come once,
//      then every record's printed lines, first to last.
// The front end then runs EndReport. Each record is read only when its turn comes (the BBS
// may be writing the file) and decoded whole before anything of it is output; a damaged
// text field becomes "USERS.DAT record 17 is damaged" / "its User Name has no end (no NUL
// byte)".
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "reports/report_description.h"
#include "session/program_state.h"
#include "session/report_run.h"

namespace quillmark {

// One record as stored, or one row of the table as written, with where it stands and the
// current date text of its output.
struct StoredRecord {
  std::string_view record = {};           // a record file's record
  std::span<const std::string> row = {};  // the table's values
  RecordPosition at = {0, 0};             // the table: its row number, of 0
  std::string_view today = {};
};

// The texts the view shows of one record: `today` is the current date text.
RecordTexts DecodeRecordTexts(const ReportData& data, std::string_view record, RecordPosition at,
                              std::string_view today);

// The whole report in the full-screen program, from its prompt to its last line.
void RunReport(ProgramState& state, ReportRun& run, const ReportDescription& report);

// For runs without a terminal. Called after each record or row: how many are done, of how
// many (0 for the table, whose length in rows is not known before its end).
using RecordProgress = std::function<void(std::uint64_t done, std::uint64_t count)>;

// Called with a damaged record; it throws to end the run, or returns to go on with the next.
using DamagedRecordHandler = std::function<void(const DamagedRecord&)>;

// The printed lines alone, exactly as the Printer and File choices write them, with no
// prompt and no screen: `open_channel` opens the run's channel at the point
// where AskDestination would have (after the configuration record is decoded, before any
// other data file is opened). Without `damaged`, a damaged record ends the report as
// there; with it, its page is left out (nothing of it is written) and `damaged` is called.
void PrintReport(ReportRun& run, const ReportDescription& report, const std::function<void()>& open_channel,
                 const RecordProgress& progress = {}, const DamagedRecordHandler& damaged = {});

// Every record (or row) in turn, first to last, as stored, read as the printed output
// reads them (by windows, waiting for no key); `opened` runs once the data file is open,
// before the first, so no output is begun for a board that is not there. A damaged field
// that `each` finds, or that the configuration record holds, goes to `damaged` with
// its file and record; it throws to stop or returns to go on with the next record.
void ForEachRecord(const ReportRun& run, const ReportDescription& report, const std::function<void()>& opened,
                   const std::function<void(const StoredRecord&)>& each,
                   const std::function<void(const DamagedRecord&)>& damaged, const RecordProgress& progress = {});

}  // namespace quillmark
