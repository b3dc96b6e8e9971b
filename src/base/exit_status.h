#pragma once
// The program's exit statuses, the same for the full-screen program and the batch commands.
namespace quillmark {

inline constexpr int kExitSuccess = 0;  // everything was done (or written) whole
inline constexpr int kExitFault = 1;    // a run-time fault, or the terminal's input ended
inline constexpr int kExitUsage = 2;    // a usage error, no terminal, no current directory

}  // namespace quillmark
