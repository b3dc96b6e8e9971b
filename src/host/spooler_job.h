#pragma once
// The print spooler (`lp`) as an output: the report is spooled whole into an unnamed file
// ($TMPDIR or /tmp) and a child process started on it once the report has ended, which
// submits it as a job; a program that dies before submits nothing.
#include <memory>
#include <string>
#include <vector>

#include "host/output_sink.h"

namespace quillmark {

// A job for the spooler command with `arguments`, started when the sink closes (no shell,
// default signal actions, no signal blocked) with the whole text as its input; a spooler
// that cannot be started or fails is a fault then, whose reason is the first line the
// spooler wrote on its standard error (when it wrote one).
std::unique_ptr<OutputSink> StartSpoolerJob(const std::string& spooler_command,
                                            const std::vector<std::string>& arguments = {});

}  // namespace quillmark
