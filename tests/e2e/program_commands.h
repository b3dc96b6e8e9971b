#pragma once
// The commands a program under test can start. Its PATH is one directory of the test's own
// fakes and nothing else, so that no test reaches the host's spooler or any other host
// program the program could start: a test that wants a command found writes a fake of it.
//
//   WriteFakeCommand(work_ / "bin", "lp", "cat > '" + job.string() + "'");  // keeps the job
//   options.commands = work_ / "bin";  // StartOptions or ProgramRunOptions
//
// A run that names no directory gets an empty one of its own. The harness sets PATH itself
// and refuses a test environment that names it.
#include <filesystem>
#include <string>
#include <string_view>

namespace quillmark::e2e {

// Writes an executable shell script `name` into `directory` (made when missing). The body
// runs with the test's own PATH, so a fake may use the host's cat or sleep; the program
// under test still finds nothing but the fakes.
void WriteFakeCommand(const std::filesystem::path& directory, const std::string& name, const std::string& body);

// True when `name` is the variable the harness keeps to itself.
inline bool IsProgramPath(std::string_view name) { return name == "PATH"; }

}  // namespace quillmark::e2e
