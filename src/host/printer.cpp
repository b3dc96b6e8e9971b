#include "host/printer.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "host/dos_path.h"
#include "base/runtime_fault.h"

namespace quillmark {

namespace {
int PortNumber(const std::string& device) {
  if (device == "LPT1:" || device == "PRN:") return 0;
  if (device == "LPT2:") return 1;
  if (device == "LPT3:") return 2;
  return -1;
}
}  // namespace

bool IsPrinterPort(const std::string& device) { return PortNumber(device) >= 0; }

bool CommandExists(const std::string& command) {
  if (command.empty()) return false;
  if (command.find('/') != std::string::npos) return ::access(command.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::stringstream directories(path ? path : "/usr/bin:/bin");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    if (directory.empty()) continue;
    if (::access((directory + "/" + command).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::unique_ptr<OutputSink> HostPrinter::Open(const std::string& device) {
  const int port = PortNumber(device);
  if (port >= 0) {
    for (const std::string& prefix : settings_.port_device_prefixes) {
      const std::filesystem::path candidate = prefix + std::to_string(port);
      std::error_code error;
      if (!std::filesystem::exists(candidate, error)) continue;
      // The parallel-port driver makes /dev/lp0 even with no printer on the port; such a
      // device refuses the open, and a USB printer or the spooler may still be there.
      try {
        return OpenExistingForAppend(candidate);
      } catch (const RuntimeFault&) {
      }
    }
    if (CommandExists(settings_.spooler_command)) return StartSpoolerJob(settings_.spooler_command);
    throw RuntimeFault("no printer on " + device);
  }
  std::string name = device;
  if (!name.empty() && name.back() == ':') name.pop_back();
  if (name.empty()) throw RuntimeFault("no printer device configured");
  const auto host_path = ResolveDosPath(name, settings_.current_directory);
  std::error_code error;
  if (!std::filesystem::exists(host_path, error)) throw RuntimeFault("no such printer device " + name);
  return OpenExistingForAppend(host_path);
}

}  // namespace quillmark
