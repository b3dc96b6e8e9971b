#include "session/report_run.h"

#include "host/board_files.h"

namespace quillmark {

std::vector<GuardedFile> GuardedBoardFiles(const HostServices& host, const BoardSettings& board,
                                           std::span<const std::string_view> board_data_paths) {
  return BoardFiles(board.home_path, host.current_directory, board_data_paths, board.configuration_path);
}

std::vector<GuardedFile> ReportRun::GuardedFiles() const { return GuardedBoardFiles(host, board, board_data_paths); }

}  // namespace quillmark
