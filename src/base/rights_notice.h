#pragma once
// The rights notice, as the About box and --version show it: the copyright line of the
// LICENSE file and the licence it grants.
#include <string_view>

namespace quillmark {

inline constexpr std::string_view kCopyrightLine = "Copyright (c) 2026 Moorcall's Software";
inline constexpr std::string_view kLicenceLine = "Free software under the MIT License";

}  // namespace quillmark
