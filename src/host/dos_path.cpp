#include "host/dos_path.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/ascii_text.h"

namespace quillmark {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> SplitComponents(std::string_view text) {
  std::vector<std::string> components;
  std::string current;
  for (char c : text) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) components.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is cleared before the next component.
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) components.push_back(std::move(current));
  return components;
}

bool IsDriveLetter(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// The name in `directory` that stands for `component`, if any.
std::optional<std::string> MatchComponent(const fs::path& directory, const std::string& component) {
  std::error_code error;
  if (component == "." || component == "..") return component;
  // symlink_status does not follow links, so a link whose target is missing still counts as a
  // match.
  if (fs::exists(fs::symlink_status(directory / component, error))) return component;
  std::optional<std::string> best;
  fs::directory_iterator entries(directory, error);
  if (error) return std::nullopt;
  for (const auto& entry : entries) {
    std::string name = entry.path().filename().string();
    // Keeping the smallest name makes the result independent of the directory's order: for
    // USERS.DAT, "Users.dat" wins over "users.dat".
    if (EqualIgnoringAsciiCase(name, component) && (!best || name < *best)) best = std::move(name);
  }
  return best;
}

// `dos_path` matched against the names that exist; where that fails, the rest of the
// path from `written`, which has the same parts spelt as the sysop spelt them.
fs::path ResolveWrittenPath(std::string_view dos_path, std::string_view written, const fs::path& current_directory) {
  std::string_view text = dos_path;
  fs::path result = current_directory;
  if (IsDriveLetter(text)) {
    result = "/";
    text.remove_prefix(2);
  } else if (!text.empty() && (text.front() == '\\' || text.front() == '/')) {
    result = "/";
  }
  const std::vector<std::string> components = SplitComponents(text);
  const std::vector<std::string> written_components = SplitComponents(written);
  bool still_matching = true;
  for (std::size_t part = 0; part < components.size(); ++part) {
    if (still_matching) {
      if (auto name = MatchComponent(result, components[part])) {
        result /= *name;
        continue;
      }
      still_matching = false;
    }
    result /= part < written_components.size() ? written_components[part] : components[part];
  }
  return result;
}

}  // namespace

fs::path ResolveDosPath(std::string_view dos_path, const fs::path& current_directory) {
  return ResolveWrittenPath(dos_path, dos_path, current_directory);
}

fs::path ResolveBoardPath(std::string_view home_path, std::string_view relative_path, const fs::path& current_directory) {
  const std::string written = std::string(home_path) + std::string(relative_path);
  return ResolveWrittenPath(UpperCasedAscii(written), written, current_directory);
}

}  // namespace quillmark
