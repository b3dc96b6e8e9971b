#include "host/configuration_file.h"

#include "base/runtime_fault.h"
#include "host/buffered_reader.h"
#include "host/record_file.h"

namespace quillmark {

namespace {

constexpr std::size_t kLongestLine = 4096;
constexpr std::size_t kBufferBytes = 4096;
// What Windows editors put before the first line of a file saved as UTF-8.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

RuntimeFault UnusableLine(std::size_t number, std::string reason) {
  return RuntimeFault(std::string(kConfigurationFileName) + " could not be used", "line " + std::to_string(number) + " " + std::move(reason));
}

// False at the end of the file.
bool ReadLine(BufferedReader& file, std::size_t number, std::string& line) {
  line.clear();
  // The mark may stand before line 1 only, and is held back from its length.
  const std::size_t longest = kLongestLine + (number == 1 ? kByteOrderMark.size() : 0);
  bool any = false;
  for (int c = file.Peek(); c != -1; c = file.Peek()) {
    file.Take();
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      // A lone CR ends the line too; the byte after it begins the next one.
      if (file.Peek() == '\n') file.Take();
      break;
    }
    // A path or device name with a NUL would be cut short there by the host and name
    // another file.
    if (c == '\0') throw UnusableLine(number, "holds a NUL byte");
    line.push_back(static_cast<char>(c));
    if (line.size() > longest) break;
  }
  if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
  if (line.size() > kLongestLine) throw UnusableLine(number, "is longer than 4,096 characters");
  return any;
}

}  // namespace

std::vector<std::string> ReadConfigurationLines(const std::filesystem::path& path, std::size_t max_lines) {
  BufferedReader file(OpenDataFileForReading(path, MissingFile::kReadFault, kConfigurationFileName), kBufferBytes,
                      std::string(kConfigurationFileName), path);
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < max_lines && ReadLine(file, lines.size() + 1, line)) lines.push_back(line);
  return lines;
}

}  // namespace quillmark
