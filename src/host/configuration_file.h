#pragma once
// Reads the lines of QUILMARK.CFG from the host.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// The configuration file's name: the one the program reads from the current directory, and
// the name every fault and help text gives it.
inline constexpr std::string_view kConfigurationFileName = "QUILMARK.CFG";

// The first `max_lines` lines of the file at `path`, each without its line end. A line
// ends at a carriage return (and the line feed after it) or at a lone line feed, as files
// edited on the host have them. A UTF-8 byte-order mark before line 1 is skipped. Throws RuntimeFault when the file cannot be opened or
// read, or a line is longer than any configuration line can be or holds a NUL byte.
std::vector<std::string> ReadConfigurationLines(const std::filesystem::path& path, std::size_t max_lines);

}  // namespace quillmark
