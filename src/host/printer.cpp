#include "host/printer.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "base/ascii_text.h"
#include "base/runtime_fault.h"
#include "host/configuration_file.h"
#include "host/dos_path.h"
#include "host/host_error.h"
#include "host/report_file.h"
#include "host/spooler_job.h"
#include "host/utf8_text_sink.h"

namespace quillmark {

namespace {
// Compares exactly, so the text must be upper-cased and keep its colon: "LPT1" without one gives
// -1 and is taken for a path.
int PortNumber(const std::string& device) {
  if (device == "LPT1:" || device == "PRN:") return 0;
  if (device == "LPT2:") return 1;
  if (device == "LPT3:") return 2;
  return -1;
}

// Drops one colon at most: "LPT1:" gives "LPT1", and ":" gives an empty name.
std::string WithoutColon(std::string name) {
  if (!name.empty() && name.back() == ':') name.pop_back();
  return name;
}

// "a, b or c".
std::string ListOf(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) list += i + 1 == items.size() ? " or " : ", ";
    list += items[i];
  }
  return list;
}
}  // namespace

bool IsPrinterPort(const std::string& device) { return PortNumber(device) >= 0; }

// "lpt2" and "lpt2:" both give "LPT2:", while an empty line gives ":", which Open refuses as
// naming no printer.
std::string PrinterDeviceOfLine(const std::string& line) {
  const std::string device = UpperCasedAscii(line);
  if (IsPrinterPort(device)) return device;
  return device + ":";
}

std::string PrinterName(const std::string& device) {
  const std::string name = WithoutColon(device);
  return name.empty() ? std::string("The printer") : "Printer " + name;
}

bool CommandExists(const std::string& command) {
  if (command.empty()) return false;
  if (command.find('/') != std::string::npos) return ::access(command.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::stringstream directories(path ? path : "/usr/bin:/bin");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    // An empty PATH entry is skipped, not read as the current directory.
    if (directory.empty()) continue;
    if (::access((directory + "/" + command).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::unique_ptr<OutputSink> HostPrinter::Open(const std::string& device, std::span<const GuardedFile> guarded) {
  const std::string shown = PrinterName(device);
  const std::string could_not = shown + " could not be opened";
  const int port = PortNumber(device);
  if (port >= 0) {
    std::vector<std::string> missing;
    std::string refused;
    for (const std::string& prefix : settings_.port_device_prefixes) {
      const std::filesystem::path candidate = prefix + std::to_string(port);
      std::error_code error;
      if (!std::filesystem::exists(candidate, error)) {
        missing.push_back(candidate.string());
        continue;
      }
      // The parallel-port driver makes /dev/lp0 even with no printer on the port; such a
      // device refuses the open, and a USB printer or the spooler may still be there.
      try {
        return OpenExistingForAppend(candidate, shown);
      } catch (const RuntimeFault& fault) {
        if (!refused.empty()) refused += "; ";
        refused += candidate.string() + ": " + fault.Reason();
      }
    }
    // The spooler reads text as UTF-8 and, given no document format, types a report
    // holding NUL bytes as data it cannot convert; a port's printer takes the page's bytes
    // as they are.
    if (CommandExists(settings_.spooler_command)) {
      return AsUtf8PrintJob(StartSpoolerJob(settings_.spooler_command, {"-o", "document-format=text/plain"}));
    }
    missing.push_back(settings_.spooler_command + " command");
    std::string reason = refused;
    if (!reason.empty()) reason += "; ";
    reason += "no " + ListOf(missing) + " on this host";
    throw RuntimeFault(could_not, reason);
  }
  const std::string name = WithoutColon(device);
  if (name.empty()) throw RuntimeFault(could_not, std::string(kConfigurationFileName) + " names no printer on its line 2");
  const auto host_path = ResolveDosPath(name, settings_.current_directory);
  std::error_code error;
  if (!std::filesystem::exists(host_path, error)) {
    throw RuntimeFault(could_not, ShownPath(host_path) + " does not exist (a printer is never created)");
  }
  return OpenExistingForAppend(host_path, shown, guarded);
}

}  // namespace quillmark
