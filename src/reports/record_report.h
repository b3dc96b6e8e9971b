#pragma once
// The frame of the reports that walk a file of fixed-length records: ask where to, open
// the file, then for each record read it, decode it whole, and show or print it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/report_view.h"
#include "session/ask_destination.h"

namespace quillmark {

struct RecordReportLayout {
  std::string_view relative_path;  // joined to the home path as it stands: "\MWORK\MCONF.DAT"
  std::size_t record_length;
  std::string_view output_file_name;
  std::string_view report_title;
  // The screen pages of record n of count; every display text is formed here.
  std::function<std::vector<ViewPage>(ProgramState&, const std::string& record, std::uint64_t n,
                                      std::uint64_t count)>
      screen_pages;
  // Decodes record n and writes its printed page to the report channel.
  std::function<void(ProgramState&, const std::string& record, std::uint64_t n, std::uint64_t count)>
      print_page;
  // Shown before the printed output starts (the Users report's file notice); may be empty.
  std::function<void(ProgramState&, ReportDestination)> before_printing = {};
  // Looked at before the view starts; true when it ended the report instead (the Events
  // report's nothing-to-view box). May be empty.
  std::function<bool(ProgramState&)> ends_before_viewing = {};
};

// During long printed output: shows the screen every so many records, so a terminal that
// was resized or came back from Ctrl+Z meanwhile is painted again before the output ends.
void ShowNowAndThen(ProgramState& state, std::uint64_t records_done);

// The whole report: names, AskDestination, then the view (the box, then every record's
// pages until the exit key) or the printed pages, first to last record.
void RunRecordReport(ProgramState& state, const RecordReportLayout& report);

}  // namespace quillmark
