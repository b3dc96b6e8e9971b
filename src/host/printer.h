#pragma once
// Opens the printer device named in QUILMARK.CFG on the host.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/guarded_file.h"
#include "host/output_sink.h"

namespace quillmark {

// LPT1:, LPT2:, LPT3: and PRN: (the same as LPT1:) are printer ports with 80-column lines.
bool IsPrinterPort(const std::string& device);

// The printer device that line 2 of QUILMARK.CFG names: the line upper-cased, with the
// colon the device is opened by appended. A port written with its colon, as DOS users
// write it ("lpt1:"), names the same port; blanks stay part of the name.
std::string PrinterDeviceOfLine(const std::string& line);

// "Printer LPT1", as faults name the printer of a device text ("LPT1:").
std::string PrinterName(const std::string& device);

class PrinterOpener {
 public:
  virtual ~PrinterOpener() = default;
  // Throws RuntimeFault when the device cannot be opened. A host path that leads to a
  // guarded file is refused.
  virtual std::unique_ptr<OutputSink> Open(const std::string& device, std::span<const GuardedFile> guarded = {}) = 0;
};

struct PrinterHostSettings {
  // A port n (0, 1, 2) opens the first existing "<prefix>n" of these.
  std::vector<std::string> port_device_prefixes = {"/dev/lp", "/dev/usb/lp"};
  // Used when no port device exists and the command is found.
  std::string spooler_command = "lp";
  std::filesystem::path current_directory = ".";
};

class HostPrinter : public PrinterOpener {
 public:
  explicit HostPrinter(PrinterHostSettings settings) : settings_(std::move(settings)) {}
  std::unique_ptr<OutputSink> Open(const std::string& device, std::span<const GuardedFile> guarded = {}) override;

 private:
  PrinterHostSettings settings_;
};

// Whether a command can be started: a path that is executable, or a name found on PATH.
bool CommandExists(const std::string& command);

}  // namespace quillmark
