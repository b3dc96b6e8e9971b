#include "batch/batch_platform.h"

#include <unistd.h>

#include <string>
#include <string_view>

namespace quillmark {

namespace {
PrinterHostSettings PrinterSettingsIn(const std::filesystem::path& current_directory) {
  PrinterHostSettings settings;
  settings.current_directory = current_directory;
  return settings;
}
}  // namespace

void BatchConsole::OutputStalled(std::string_view output) {
  const std::string line =
      "quillmark: " + std::string(output) + " is not taking data; the report waits for it (Ctrl+C ends the run)\n";
  // Goes straight to the descriptor, past stdio. The result is dropped, so a notice that cannot be
  // written raises no fault in the report.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

BatchPlatform::BatchPlatform(const std::filesystem::path& current_directory)
    : printer_(PrinterSettingsIn(current_directory)),
      state_(Platform{.console = console_,
                      .host = {.clock = clock_, .printer = printer_, .current_directory = current_directory},
                      .leaves_the_board_unchanged = true}) {}

}  // namespace quillmark
