#pragma once
// A usage error in the program's own words, the way GNU tools put it:
//
//   quillmark export: unrecognized option '--fmt'
//   Try 'quillmark export --help' for more information.
//
// The texts are formed from what the parser found wrong, for every command alike, so a
// new option or command needs nothing here.
#include <string>
#include <vector>

#include "cli/cli11.h"

namespace quillmark {

// The two lines (each ended by a line feed) for an error that parsing `program` raised;
// they name the deepest command that was being read.
std::string UsageErrorText(const CLI::App& program, const CLI::ParseError& error);

// "csv, jsonl, json or sqlite": the values an option takes, as its help and its usage
// errors list them.
std::string AlternativesText(const std::vector<std::string>& values);

}  // namespace quillmark
