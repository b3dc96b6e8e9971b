#pragma once
// The named new versions of a file that runs which ended (a SIGKILL, a crash) left beside
// it, found and removed by the next run that writes that file.
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// The name of a new version of `target`: a dot, the target's name (cut short for the
// longest names), ".quillmark-" and a random part of kStaleRandomLength letters and digits.
inline constexpr std::size_t kStaleRandomLength = 6;
std::string TemporaryNamePrefixOf(const std::string& target);

// Removes, in `directory_fd`, the runner's own regular files named as new versions of
// `target` that no process holds open; the names removed.
std::vector<std::string> RemoveStaleTemporaries(int directory_fd, const std::string& target);

}  // namespace quillmark
