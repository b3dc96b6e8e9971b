#pragma once
// Maps DOS path texts (C:\BBS\MWORK\USERS.DAT, /SRV/BBS\NODE.DAT) onto host paths.
#include <filesystem>
#include <string_view>

namespace quillmark {

// Splits the text at '\' and '/', drops empty components, lets a leading drive "X:" stand
// for the host root and takes a path without a leading separator relative to
// `current_directory`. Each component is matched against the names that exist: exactly
// first, else ignoring the case of ASCII letters (the first such name in byte order).
// Components that match nothing are kept as written, so the result may not exist.
std::filesystem::path ResolveDosPath(std::string_view dos_path,
                                     const std::filesystem::path& current_directory);

// A data file of the board: the home path of QUILMARK.CFG, as the sysop wrote it, then the
// file's path below it. Matched as DOS matches, in upper case; a part that matches nothing
// is kept as the sysop wrote it, so a fault names a missing folder in the sysop's words.
std::filesystem::path ResolveBoardPath(std::string_view home_path, std::string_view relative_path,
                                       const std::filesystem::path& current_directory);

// The last component of a DOS path text ("\MWORK\USERS.DAT" gives "USERS.DAT").
constexpr std::string_view DosFileName(std::string_view dos_path) {
  const auto separator = dos_path.find_last_of("\\/");
  return separator == std::string_view::npos ? dos_path : dos_path.substr(separator + 1);
}

}  // namespace quillmark
