#pragma once
// The print spooler (`lp`) as an output: a child process that reads the report on its
// input and submits it as a job when that input closes.
#include <memory>
#include <string>
#include <vector>

#include "host/output_sink.h"

namespace quillmark {

// Starts the spooler command with `arguments` (no shell, default signal actions, no signal
// blocked) with the text on its input; the job is submitted when the sink closes, and a
// spooler that fails is a fault then, whose reason is the first line the spooler wrote
// on its standard error (when it wrote one).
std::unique_ptr<OutputSink> StartSpoolerJob(const std::string& spooler_command,
                                            const std::vector<std::string>& arguments = {});

}  // namespace quillmark
