#pragma once
// The files the program reads, found the way the reports find them, so that no output of
// the program can reach one of them through a link.
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "host/guarded_file.h"

namespace quillmark {

// QUILMARK.CFG in the current directory, the configuration file read (when it is another
// one, given by --config), and the board's data files, `data_paths` below the home path
// ("\MWORK\USERS.DAT"): each by where the program finds it, and those that exist by
// device and inode too.
std::vector<GuardedFile> BoardFiles(std::string_view home_path, const std::filesystem::path& current_directory,
                                    std::span<const std::string_view> data_paths,
                                    const std::filesystem::path& configuration = {});

}  // namespace quillmark
