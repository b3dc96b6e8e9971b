/*
 * Writes the fakes as shell scripts that put the test's PATH back before their body runs.
 */
#include "program_commands.h"

#include <cstdlib>
#include <fstream>

namespace quillmark::e2e {

void WriteFakeCommand(const std::filesystem::path& directory, const std::string& name, const std::string& body) {
  std::filesystem::create_directories(directory);
  const std::filesystem::path script = directory / name;
  const char* test_path = std::getenv("PATH");
  // The stream is a temporary, so the script is complete and closed before it becomes executable.
  std::ofstream(script, std::ios::binary) << "#!/bin/sh\nPATH='" << (test_path ? test_path : "/usr/bin:/bin")
                                          << "'\nexport PATH\n" << body << "\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

}  // namespace quillmark::e2e
