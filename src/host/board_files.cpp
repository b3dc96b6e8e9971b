#include "host/board_files.h"

#include <sys/stat.h>

#include <string>

#include "host/dos_path.h"

namespace quillmark {

namespace {
void AddIfPresent(std::vector<GuardedFile>& files, const std::filesystem::path& host_path, std::string description) {
  struct stat info {};
  if (::stat(host_path.c_str(), &info) != 0) return;
  files.push_back({info.st_dev, info.st_ino, std::move(description)});
}
}  // namespace

std::vector<GuardedFile> BoardFiles(std::string_view home_path, const std::filesystem::path& current_directory,
                                    std::span<const std::string_view> data_paths,
                                    const std::filesystem::path& configuration) {
  std::vector<GuardedFile> files;
  AddIfPresent(files, ResolveDosPath("QUILMARK.CFG", current_directory), "the program's own QUILMARK.CFG");
  if (!configuration.empty()) {
    AddIfPresent(files, current_directory / configuration,
                 "the configuration the program read (" + configuration.filename().string() + ")");
  }
  if (home_path.empty()) return files;
  for (const std::string_view relative : data_paths) {
    AddIfPresent(files, ResolveBoardPath(home_path, relative, current_directory),
                 "the board's own " + std::string(relative.substr(1)));
  }
  return files;
}

}  // namespace quillmark
