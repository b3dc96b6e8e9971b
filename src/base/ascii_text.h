#pragma once
// Letter case the DOS way: only the ASCII letters change, every other byte stays.
#include <string>

namespace quillmark {

// Upper-cases the letters a to z only.
inline std::string UpperCasedAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace quillmark
