#include "host/configuration_file.h"

#include <unistd.h>

#include <cerrno>

#include "base/runtime_fault.h"
#include "host/host_error.h"
#include "host/record_file.h"
#include "host/unique_fd.h"

namespace quillmark {

namespace {

constexpr std::size_t kLongestLine = 4096;

RuntimeFault UnusableLine(std::size_t number, std::string reason) {
  return RuntimeFault("QUILMARK.CFG could not be used", "line " + std::to_string(number) + " " + std::move(reason));
}

// False at the end of the file.
bool ReadLine(int fd, std::size_t number, std::string& line) {
  line.clear();
  char c;
  bool any = false;
  for (;;) {
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw RuntimeFault("QUILMARK.CFG could not be read", ErrorText(errno));
    }
    if (got == 0) return any;
    any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      const ssize_t next = ::read(fd, &c, 1);
      if (next > 0 && c != '\n') ::lseek(fd, -1, SEEK_CUR);
      return true;
    }
    // A path or device name with a NUL would be cut short there by the host and name
    // another file.
    if (c == '\0') throw UnusableLine(number, "holds a NUL byte");
    line.push_back(c);
    if (line.size() > kLongestLine) throw UnusableLine(number, "is longer than 4,096 characters");
  }
}

}  // namespace

std::vector<std::string> ReadConfigurationLines(const std::filesystem::path& path, std::size_t max_lines) {
  UniqueFd file = OpenDataFileForReading(path, false, "QUILMARK.CFG");
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < max_lines && ReadLine(file.Get(), lines.size() + 1, line)) lines.push_back(line);
  return lines;
}

}  // namespace quillmark
