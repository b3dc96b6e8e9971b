#pragma once
// The one family of run-time faults: a file that cannot be opened, read or written, a
// text field without its NUL, a printer that fails, a malformed daily-limits row. The main
// loop catches it and goes back to the menu without a message.
#include <stdexcept>
#include <string>

namespace quillmark {

class RuntimeFault : public std::runtime_error {
 public:
  explicit RuntimeFault(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace quillmark
