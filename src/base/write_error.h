#pragma once
// The one line a command prints when its own answer (--help, --version, --list-fields)
// could not be written, in the form GNU tools use.
#include <cstring>
#include <string>

namespace quillmark {

// "quillmark: write error: No space left on device" (no reason where errno gave none).
inline std::string WriteErrorLine(int error) {
  return std::string("quillmark: write error") + (error != 0 ? std::string(": ") + std::strerror(error) : "") + "\n";
}

}  // namespace quillmark
