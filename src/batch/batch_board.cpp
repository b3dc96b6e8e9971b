#include "batch/batch_board.h"

#include "reports/report_list.h"

namespace quillmark {

namespace {
PrinterHostSettings PrinterSettingsIn(const std::filesystem::path& current_directory) {
  PrinterHostSettings settings;
  settings.current_directory = current_directory;
  return settings;
}
}  // namespace

BatchBoard::BatchBoard(const std::filesystem::path& current_directory, const BoardChoice& choice)
    : printer_(PrinterSettingsIn(current_directory)),
      host_{.clock = clock_, .printer = printer_, .current_directory = current_directory},
      settings_(LoadBoard(choice, current_directory)) {}

ReportRun BatchBoard::RunOf(const ReportDescription& report) {
  return ReportRun{.host = host_,
                   .board = settings_,
                   .board_data_paths = BoardDataPaths(),
                   .missing_data = MissingFile::kNotThere,
                   .output_watch = output_log_,
                   .output_file_name = report.output_file_name,
                   .title = report.report_title};
}

std::vector<GuardedFile> BatchBoard::GuardedFiles() const {
  return GuardedBoardFiles(host_, settings_, BoardDataPaths());
}

}  // namespace quillmark
