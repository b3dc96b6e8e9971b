/*
 * Measures a report's data file and shows a notice in place of the view only when it holds no
 * bytes.
 */
#include "reports/empty_file_notice.h"

#include <string>

#include "host/record_file.h"
#include "reports/report_view.h"

namespace quillmark {

bool ShowedNothingToView(ProgramState& state, std::string_view relative_path, int box_right,
                         std::string_view red_file_name) {
  // The file object is a temporary, gone before the notice waits.
  const std::uint64_t length =
      RecordFile::Open(state.home_path + std::string(relative_path), state.platform.current_directory, 1)
          .LengthInBytes();
  if (length != 0) return false;
  ShowNothingToView(state, box_right, red_file_name);
  return true;
}

}  // namespace quillmark
