#pragma once
// Help texts as GNU tools write them, for the program and every subcommand alike:
//
//   Usage: quillmark report [OPTION]... NAME
//   Save a report's file without the terminal
//
//   Arguments:
//     NAME                        The report
//   Options:
//     -h, --help                  Print this help and exit
//         --config PATH           Read PATH in place of ./QUILMARK.CFG
//
// An option shows its names and its value's name, nothing of how it is checked (no
// REQUIRED, no Excludes:, no list of allowed values: the description says them).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "cli/cli11.h"

namespace quillmark {

std::shared_ptr<CLI::Formatter> GnuHelpFormatter();

// The width of every line of the help.
inline constexpr std::size_t kHelpWidth = 79;

// The words of `text` (split at blanks) in lines of at most `width` characters, each line
// ended by a line end: for a part of a footer that is made from a list.
std::string FilledLines(std::string_view text, std::size_t width = kHelpWidth);

}  // namespace quillmark
