#pragma once
// What the benchmarks share: running a program and timing it, the load on the machine,
// and the peak memory of the running process. (Scratch directories are the support
// library's.)
#include <algorithm>
#include <string>
#include <vector>

namespace quillmark::bench {

// Runs a program (searched in PATH) and returns its standard output; `seconds`, when
// given, receives the wall time it took. A program that fails is an exception.
std::string RunProgram(const std::vector<std::string>& argv, double* seconds = nullptr);

// The peak resident set (VmHWM) of this process in KiB, -1 when unknown.
long PeakResidentKiB();

// The best (smallest) wall time of `repeats` calls of `run`.
template <typename Run>
double BestSeconds(int repeats, Run run) {
  double best = 1e300;
  for (int i = 0; i < repeats; ++i) {
    const double seconds = run();
    if (seconds < best) best = seconds;
  }
  return best;
}

// The median of some times (the mean of the middle two of an even count).
inline double Median(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  const std::size_t middle = seconds.size() / 2;
  return seconds.size() % 2 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
}

// The machine's load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them.
std::string LoadAverages();

}  // namespace quillmark::bench
