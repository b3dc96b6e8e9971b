#pragma once
// Where the report channel's text goes: a report file, a printer device, the print spooler.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace quillmark {

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Both throw RuntimeFault when the text cannot be delivered.
  virtual void Write(std::string_view text) = 0;
  // Delivers what is still buffered and closes. Closing twice is harmless.
  virtual void Close() = 0;
};

// Creates the file or empties it (the report files in the current directory).
std::unique_ptr<OutputSink> CreateReportFile(const std::filesystem::path& host_path);
// Opens an existing file, FIFO or device for appending; never creates one.
std::unique_ptr<OutputSink> OpenExistingForAppend(const std::filesystem::path& host_path);
// Starts the spooler command (no shell) with the text on its input; the job is submitted
// when the sink closes, and a spooler that fails is a fault then.
std::unique_ptr<OutputSink> StartSpoolerJob(const std::string& spooler_command);

}  // namespace quillmark
