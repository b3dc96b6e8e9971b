#include "host/board_files.h"

#include <sys/stat.h>

#include <string>

#include "host/configuration_file.h"
#include "host/dos_path.h"

namespace quillmark {

namespace {
// The file by where the program finds it, whether it exists or not, and by inode when it does.
void AddGuarded(std::vector<GuardedFile>& files, const std::filesystem::path& host_path, std::string description) {
  GuardedFile file;
  file.description = std::move(description);
  std::error_code error;
  std::filesystem::path parent = host_path.parent_path();
  if (parent.empty()) parent = ".";
  const std::filesystem::path directory = std::filesystem::canonical(parent, error);
  if (!error) {
    file.directory = directory;
    file.name = host_path.filename().string();
  }
  struct stat info {};
  if (::stat(host_path.c_str(), &info) == 0) {
    file.device = info.st_dev;
    file.inode = info.st_ino;
  }
  if (file.inode != 0 || !file.directory.empty()) files.push_back(std::move(file));
}
}  // namespace

std::vector<GuardedFile> BoardFiles(std::string_view home_path, const std::filesystem::path& current_directory,
                                    std::span<const std::string_view> data_paths,
                                    const std::filesystem::path& configuration) {
  std::vector<GuardedFile> files;
  AddGuarded(files, ResolveDosPath(kConfigurationFileName, current_directory),
             "the program's own " + std::string(kConfigurationFileName));
  if (!configuration.empty()) {
    AddGuarded(files, current_directory / configuration,
               "the configuration the program read (" + configuration.filename().string() + ")");
  }
  if (home_path.empty()) return files;
  for (const std::string_view relative : data_paths) {
    AddGuarded(files, ResolveBoardPath(home_path, relative, current_directory),
               "the board's own " + std::string(relative.substr(1)));
  }
  return files;
}

}  // namespace quillmark
