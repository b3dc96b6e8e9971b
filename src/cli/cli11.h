#pragma once
// CLI11, without the set-up of the standard streams at the program's start.
//
// Before GCC 13 every file that includes <iostream> holds a static object that builds
// std::cout and the other standard streams, and the classic locale with all its facets,
// before main: a fifth of the instructions of the full-screen program's start to the
// painted desktop, for streams that only the command line uses. CLI11 includes <iostream> just to name std::cout
// and std::cerr, so here it sees their declarations alone, and the command line sets the
// streams up itself (StandardStreams in command_line.cpp) before anything writes to them.
#include <istream>
#include <ostream>

#if defined(__GLIBCXX__) && defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE < 13 && !defined(_GLIBCXX_IOSTREAM)
#define _GLIBCXX_IOSTREAM 1
namespace std {
extern istream cin;
extern ostream cout;
extern ostream cerr;
extern ostream clog;
}  // namespace std
#endif

#include <CLI/CLI.hpp>
