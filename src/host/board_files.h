#pragma once
// The files the program reads, found the way the reports find them, so that no output of
// the program can reach one of them through a link.
#include <filesystem>
#include <string_view>
#include <vector>

#include "host/output_sink.h"

namespace quillmark {

// QUILMARK.CFG in the current directory and every data file of the board below the home
// path, those that exist, by device and inode.
std::vector<GuardedFile> BoardFiles(std::string_view home_path, const std::filesystem::path& current_directory);

}  // namespace quillmark
