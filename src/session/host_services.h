#pragma once
// What a report run gets from the host, in the full-screen program and the batch commands
// alike; tests hand it scripted ones.
#include <filesystem>

#include "host/clock.h"
#include "host/printer.h"

namespace quillmark {

struct HostServices {
  Clock& clock;
  PrinterOpener& printer;
  // The directory the program started in: DOS paths and report files are found from it.
  std::filesystem::path current_directory;
  // The same directory kept open, so report files land there even when it is moved
  // meanwhile; -1 opens `current_directory` by its path instead.
  int directory_fd = -1;
};

}  // namespace quillmark
