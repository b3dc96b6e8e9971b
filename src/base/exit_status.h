#pragma once
// The program's exit statuses, the same for the full-screen program and the batch commands,
// and what each means to each of them: the one table every help text prints them from.
#include <array>
#include <string_view>

namespace quillmark {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFault = 1;
inline constexpr int kExitUsage = 2;
// Ended by a signal: this plus the signal's number, as a shell's child ends.
inline constexpr int kExitSignalBase = 128;

struct ExitStatusMeaning {
  int status;
  std::string_view full_screen;  // the program itself (with --help and --version)
  std::string_view report;       // quillmark report; empty: not one of its statuses
  std::string_view exporter;     // quillmark export; empty: not one of its statuses
};

inline constexpr std::array kExitStatusMeanings = {
    ExitStatusMeaning{
        kExitSuccess,
        "left with Alt+X or Alt+E; --help and --version",
        "written whole (with --skip-damaged, all but the pages it left out)",
        "written whole",
    },
    ExitStatusMeaning{
        kExitFault,
        "the terminal's input ended, or a report or export failed",
        "a run-time fault, said on standard error (the report file is left as it was; what went to "
        "standard output or the printer stays)",
        "a run-time fault or a damaged record, said on standard error (an output file is left as it "
        "was; what went to standard output stays)",
    },
    ExitStatusMeaning{
        kExitUsage,
        "a usage error, no terminal, or no readable current directory",
        "a usage error",
        "a usage error",
    },
    ExitStatusMeaning{
        kExitSignalBase,
        "ended by signal N (the terminal is restored first)",
        "",
        "",
    },
};

}  // namespace quillmark
