#pragma once
// The frame the System and Node reports share: one configuration record, read and decoded
// before the destination prompt, then shown on a few screen pages or printed as one page.
#include <cstddef>
#include <span>
#include <string_view>

#include "reports/fields.h"
#include "session/program_state.h"

namespace quillmark {

struct ConfigurationReportLayout {
  std::string_view relative_path;  // joined to the home path as it stands: "\SYSDAT1.DAT"
  std::size_t record_length;
  std::string_view output_file_name;
  std::string_view report_title;
  std::string_view page_title;        // on every screen page and once on the printed page
  int printed_title_column;           // where the page title starts on the printed page
  std::span<const LineLayout> lines;    // the value lines in output order
  std::span<const int> lines_per_page;  // how the lines fall onto the screen pages
};

// The whole report: names, record 1 read and decoded, AskDestination, then the screen
// view or the printed page.
void RunConfigurationReport(ProgramState& state, const ConfigurationReportLayout& report);

}  // namespace quillmark
