#include "batch/batch_platform.h"

namespace quillmark {

namespace {
PrinterHostSettings PrinterSettingsIn(const std::filesystem::path& current_directory) {
  PrinterHostSettings settings;
  settings.current_directory = current_directory;
  return settings;
}
}  // namespace

BatchPlatform::BatchPlatform(const std::filesystem::path& current_directory)
    : printer_(PrinterSettingsIn(current_directory)),
      state_(Platform{console_, clock_, printer_, current_directory}) {}

}  // namespace quillmark
