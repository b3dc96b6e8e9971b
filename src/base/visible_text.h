#pragma once
// Text for a message in which nothing may hide: a path that holds a tab, a byte-order
// mark or a zero-width space looks like one that does not, and its "does not exist"
// cannot be understood.
#include <string>
#include <string_view>

namespace quillmark {

// `text` (UTF-8 as the host writes names) with each invisible character written out:
// control bytes as \t, \n, \r or \xNN, bytes that are no UTF-8 as \xNN, and the Unicode
// characters that show no ink (the byte-order mark, zero-width and other special spaces,
// direction marks) as <U+FEFF>. A backslash stays as it is: DOS paths are full of them.
std::string VisibleText(std::string_view text);

}  // namespace quillmark
