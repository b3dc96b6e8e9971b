#pragma once
// Real files in a temporary directory: the boards the tests, the fuzz targets and the
// benchmarks run the program on.
#include <filesystem>
#include <string>
#include <string_view>

namespace quillmark::support {

// A new directory below the system's temporary directory, named `prefix` and six random
// characters, removed with everything in it when the object goes. Throws
// std::runtime_error when it cannot be made.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "quillmark-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Writes `bytes` as the whole file, making the directories it is in.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// The whole file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace quillmark::support
