#include "host/configuration_file.h"

#include <unistd.h>

#include "base/runtime_fault.h"
#include "host/record_file.h"
#include "host/unique_fd.h"

namespace quillmark {

namespace {

// False at the end of the file.
bool ReadLine(int fd, std::string& line) {
  line.clear();
  char c;
  bool any = false;
  for (;;) {
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0) throw RuntimeFault("cannot read QUILMARK.CFG");
    if (got == 0) return any;
    any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      const ssize_t next = ::read(fd, &c, 1);
      if (next > 0 && c != '\n') ::lseek(fd, -1, SEEK_CUR);
      return true;
    }
    line.push_back(c);
    if (line.size() > 4096) throw RuntimeFault("QUILMARK.CFG line too long");
  }
}

}  // namespace

std::vector<std::string> ReadConfigurationLines(const std::filesystem::path& path, std::size_t max_lines) {
  UniqueFd file = OpenDataFileForReading(path, false);
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < max_lines && ReadLine(file.Get(), line)) lines.push_back(line);
  return lines;
}

}  // namespace quillmark
