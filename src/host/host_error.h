#pragma once
// The host's reasons for a failure, worded for a sysop: the system's own error text, and
// for a path that cannot be opened, which part of it is missing or is not a directory.
#include <filesystem>
#include <string>

namespace quillmark {

// The system's text for an errno value ("No space left on device").
std::string ErrorText(int error_number);

// Why `host_path` could not be opened with this errno: for a missing part of the path,
// the deepest directory that stops it ("/srv/velbox/MWORK does not exist", "... is not a
// directory"); otherwise the system's text.
std::string WhyPathFailed(const std::filesystem::path& host_path, int error_number);

// The last component of a DOS path text ("\MWORK\USERS.DAT" gives "USERS.DAT").
std::string DosFileName(std::string_view dos_path);

}  // namespace quillmark
