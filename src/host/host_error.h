#pragma once
// The host's reasons for a failure, worded for a sysop: the system's own error text, and
// for a path that cannot be opened, which part of it is missing, is not a directory or
// refused the access.
#include <filesystem>
#include <string>

namespace quillmark {

// The system's text for an errno value ("No space left on device").
std::string ErrorText(int error_number);

// A host path as messages show it, every invisible character in it written out.
std::string ShownPath(const std::filesystem::path& host_path);

// What the failed open of `host_path` was for: a permission fault names the part that
// refused it.
enum class PathUse { kRead, kCreate };

// Why `host_path` could not be opened with this errno:
//   a missing part: the deepest directory that stops it ("/srv/velbox/MWORK does not
//     exist", "... is not a directory");
//   a permission fault: the part that refused first, then the path ("Permission denied on
//     its folder MWORK: /srv/velbox/MWORK/USERS.DAT", "... on the folder /srv: ...",
//     "... on the file: ...");
//   otherwise the path and the system's text ("/srv/velbox/NODE.DAT: Input/output error").
std::string WhyPathFailed(const std::filesystem::path& host_path, int error_number, PathUse use = PathUse::kRead);

// Why the current directory cannot be had, for a one-line message: "the current directory
// has been removed" (ENOENT), else "the current directory cannot be read: <reason>".
std::string CurrentDirectoryFault(int error_number);

}  // namespace quillmark
