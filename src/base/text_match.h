#pragma once
// Whether a shown text holds the text a sysop looks for: the ASCII letters match in either
// case, every other byte (the code page 437 letters among them) only as it is.
#include <string>
#include <string_view>

namespace quillmark {

class TextMatch {
 public:
  explicit TextMatch(std::string_view wanted);

  // True when `text` holds the wanted text somewhere; an empty wanted text is in every text.
  bool FoundIn(std::string_view text) const;
  std::string_view Wanted() const { return wanted_; }

 private:
  std::string wanted_;  // as typed
  std::string folded_;  // the ASCII letters in lower case
};

}  // namespace quillmark
