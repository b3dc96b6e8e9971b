#pragma once
// The one family of run-time faults: a file that cannot be opened, read or written, a
// text field without its NUL, a printer that fails, a malformed daily-limits row. The main
// loop catches it and goes back to the menu. Each fault says, in a sysop's words, what
// failed ("USERS.TXT could not be written") and why ("No space left on device"), so the
// menu can show it and a batch run can print it.
#include <stdexcept>
#include <string>

namespace quillmark {

class RuntimeFault : public std::runtime_error {
 public:
  // A fault whose reason is not known apart from its description.
  explicit RuntimeFault(const std::string& what_failed) : RuntimeFault(what_failed, std::string()) {}
  RuntimeFault(std::string what_failed, std::string reason)
      : std::runtime_error(reason.empty() ? what_failed : what_failed + ": " + reason),
        what_failed_(std::move(what_failed)),
        reason_(std::move(reason)) {}

  const std::string& WhatFailed() const noexcept { return what_failed_; }
  const std::string& Reason() const noexcept { return reason_; }

 private:
  std::string what_failed_;
  std::string reason_;
};

}  // namespace quillmark
