// The keys that jump and search in the Users screen view, on 1,000,000 users against 10:
// End, Go to the last user but one, Home, a find of a user's name near the end and a find
// that matches nothing, each timed from the key that starts it to the next key wait (the
// program's own work: no terminal between). End and Go to seek, so their times should not
// grow with the board; a find reads every user once, so its time is set against reading
// the user file alone in the same windows. Peak memory is compared with the run on 10
// users. All ratios are measured in this run.
//
// Usage: view_keys [--users N]
//        view_keys --view DIR N   one view run on a board of N users (prints its figures)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "bench_support.h"
#include "host/clock.h"
#include "host/printer.h"
#include "host/unique_fd.h"
#include "reports/user_record.h"
#include "sample_records.h"
#include "session/keyless_console.h"
#include "support/scratch_files.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;
using namespace quillmark;
using namespace quillmark::bench;

double SecondsBetween(SteadyClock::time_point from, SteadyClock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void MakeBoard(const fs::path& home, long long users) {
  fs::create_directories(home / "MWORK");
  std::ofstream(home / "QUILMARK.CFG", std::ios::binary) << home.string() << "\r\nLPT1\r\n";
  WriteRecords(home / "MWORK" / "USERS.DAT", users, SampleUser);
}

// The user whose name the find looks for: near the end, and no other user's name holds it.
long long WantedUser(long long users) { return users >= 100 ? users - 10 : users - 1; }

// ---- The view run, in the child ------------------------------------------------------------

// One key whose work is timed: what row 4 (or the box's answer row 13) must show after it.
struct TimedStep {
  const char* name;
  std::vector<DosKey> keys;  // the last one starts the timed work
  int row;
  std::string shown;         // at the start of the row's text from column 8 (row 4) or anywhere (row 13)
};

std::vector<DosKey> Typed(const std::string& text) {
  std::vector<DosKey> keys;
  for (const char c : text) keys.push_back(OrdinaryKey(static_cast<std::uint8_t>(c)));
  return keys;
}

std::vector<TimedStep> Steps(long long users) {
  const std::string of = " of " + std::to_string(users) + ": ";
  std::vector<DosKey> go_to = {keys::kCtrlG};
  for (const DosKey key : Typed(std::to_string(users - 1))) go_to.push_back(key);
  go_to.push_back(keys::kEnter);
  std::vector<DosKey> find_near = {OrdinaryKey('/')};
  for (const DosKey key : Typed("Sample User " + std::to_string(WantedUser(users)))) find_near.push_back(key);
  find_near.push_back(keys::kEnter);
  std::vector<DosKey> find_none = {OrdinaryKey('/')};
  for (int i = 0; i < 30; ++i) find_none.push_back(keys::kBackspace);
  for (const DosKey key : Typed("nobody has this name")) find_none.push_back(key);
  find_none.push_back(keys::kEnter);
  return {
      {"end", {keys::kEnd}, 4, "User " + std::to_string(users) + of},
      {"go to", go_to, 4, "User " + std::to_string(users - 1) + of},
      {"home", {keys::kHome}, 4, "User 1" + of},
      {"find near the end", find_near, 4, "User " + std::to_string(WantedUser(users)) + of},
      {"home", {keys::kHome}, 4, "User 1" + of},
      {"find of nothing", find_none, 13, "No record shows that text"},
  };
}

std::string RowText(const TextScreen& screen, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) text += screen.At(row, column).character;
  return text;
}

// Hands out the keys of the steps and notes when the last key of each was handed and when
// the next wait came, checking the screen it came with.
class TimedKeys : public KeylessConsole {
 public:
  explicit TimedKeys(std::vector<TimedStep> steps) : steps_(std::move(steps)) {
    keys_ = {keys::kAltP, OrdinaryKey('U'), OrdinaryKey('S')};
    for (const TimedStep& step : steps_) keys_.insert(keys_.end(), step.keys.begin(), step.keys.end());
    keys_.insert(keys_.end(), {keys::kEscape, keys::kF10, keys::kAltX});
  }

  DosKey WaitForKey(const TextScreen& screen) override {
    const auto now = SteadyClock::now();
    if (timing_) {
      const TimedStep& step = steps_[seconds.size()];
      const std::string row = RowText(screen, step.row);
      const bool shows = step.row == 4 ? row.compare(7, step.shown.size(), step.shown) == 0
                                       : row.find(step.shown) != std::string::npos;
      if (!shows) throw std::runtime_error(std::string(step.name) + " showed: " + row);
      seconds.push_back(SecondsBetween(started_, now));
      timing_ = false;
    }
    if (keys_.empty()) throw InputEnded();
    const DosKey key = keys_.front();
    keys_.pop_front();
    ++handed_;
    // The last key of the next step starts its timing.
    std::size_t through = 3;
    for (std::size_t i = 0; i <= seconds.size() && i < steps_.size(); ++i) through += steps_[i].keys.size();
    if (seconds.size() < steps_.size() && handed_ == through) {
      timing_ = true;
      started_ = SteadyClock::now();
    }
    return key;
  }
  void Show(const TextScreen&) override {}

  std::vector<double> seconds;  // one for each step

 private:
  std::vector<TimedStep> steps_;
  std::deque<DosKey> keys_;
  std::size_t handed_ = 0;
  bool timing_ = false;
  SteadyClock::time_point started_;
};

// Prints each step's seconds, then the peak memory in KiB.
int RunView(const fs::path& home, long long users) {
  TimedKeys console(Steps(users));
  HostClock clock;
  PrinterHostSettings settings;
  settings.current_directory = home;
  HostPrinter printer(settings);
  ProgramState state(Platform{console, clock, printer, home});
  const int status = RunQuillmark(state);
  if (status != 0 || console.seconds.size() != Steps(users).size()) {
    std::fprintf(stderr, "view_keys: the view run did not go through every step\n");
    return 1;
  }
  for (const double seconds : console.seconds) std::printf("%.6f ", seconds);
  std::printf("%ld\n", PeakResidentKiB());
  return 0;
}

// ---- The parent ----------------------------------------------------------------------------

struct ViewRun {
  std::vector<double> seconds;
  long peak_kib = 0;
};

ViewRun MeasureView(const std::string& self, const fs::path& home, long long users) {
  const std::string out = RunProgram({self, "--view", home.string(), std::to_string(users)});
  ViewRun run;
  const char* at = out.c_str();
  char* end = nullptr;
  for (std::size_t i = 0; i < Steps(users).size(); ++i, at = end) run.seconds.push_back(std::strtod(at, &end));
  run.peak_kib = std::strtol(at, &end, 10);
  if (end == at) throw std::runtime_error("unexpected view output: " + out);
  return run;
}

// The best of `repeats` runs, step by step, and the highest peak memory.
ViewRun BestView(const std::string& self, const fs::path& home, long long users, int repeats) {
  ViewRun best = MeasureView(self, home, users);
  for (int i = 1; i < repeats; ++i) {
    const ViewRun run = MeasureView(self, home, users);
    for (std::size_t s = 0; s < run.seconds.size(); ++s) best.seconds[s] = std::min(best.seconds[s], run.seconds[s]);
    best.peak_kib = std::max(best.peak_kib, run.peak_kib);
  }
  return best;
}

// The user file read whole in windows of 64 KiB of whole records, as a find reads it.
double ReadUserFile(const fs::path& file) {
  const auto start = SteadyClock::now();
  UniqueFd in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  const std::size_t window = 64 * 1024 / kUserRecordLength * kUserRecordLength;
  std::vector<char> buffer(window);
  const auto bytes = fs::file_size(file);
  for (std::uintmax_t at = 0; at < bytes; at += window) {
    if (::pread(in.Get(), buffer.data(), window, static_cast<off_t>(at)) < 0) throw std::runtime_error("pread");
  }
  return SecondsBetween(start, SteadyClock::now());
}

void Benchmark(const std::string& self, long long users, const fs::path& scratch) {
  constexpr int kRepeats = 5;
  const fs::path small = scratch / "small";
  const fs::path large = scratch / "large";
  MakeBoard(small, 10);
  MakeBoard(large, users);
  const std::string load_before = LoadAverages();
  const ViewRun small_run = BestView(self, small, 10, kRepeats);
  const ViewRun large_run = BestView(self, large, users, kRepeats);
  const double read_seconds = BestSeconds(kRepeats, [&] { return ReadUserFile(large / "MWORK" / "USERS.DAT"); });
  const std::string load_after = LoadAverages();
  fs::remove_all(large);

  std::printf("Users view keys, best of %d runs, each key's work inside its process: %lld users against 10\n",
              kRepeats, users);
  const std::vector<TimedStep> steps = Steps(users);
  for (std::size_t s = 0; s < steps.size(); ++s) {
    std::printf("  %-18s %9.6f s against %9.6f s", steps[s].name, large_run.seconds[s], small_run.seconds[s]);
    if (std::strncmp(steps[s].name, "find", 4) == 0) {
      std::printf(": %.0f ns a user read, %.2f x the reads alone (%.3f s)\n",
                  large_run.seconds[s] / static_cast<double>(users) * 1e9, large_run.seconds[s] / read_seconds,
                  read_seconds);
    } else {
      std::printf(": ratio %.2f\n", large_run.seconds[s] / small_run.seconds[s]);
    }
  }
  const double growth = std::max(0.0, (large_run.peak_kib - small_run.peak_kib) / 1024.0);
  std::printf("  find of nothing on %lld users: %.3f s (target within 2 s: %s)\n", users, large_run.seconds.back(),
              large_run.seconds.back() <= 2.0 ? "met" : "MISSED");
  std::printf("  peak memory (VmHWM): %.1f MiB against %.1f MiB, growth %.2f MiB (target <= 2.00: %s)\n",
              large_run.peak_kib / 1024.0, small_run.peak_kib / 1024.0, growth, growth <= 2.0 ? "met" : "MISSED");
  std::printf("  load average %s before, %s after\n", load_before.c_str(), load_after.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::strcmp(argv[1], "--view") == 0) return RunView(argv[2], std::atoll(argv[3]));
    long long users = 1'000'000;
    if (argc == 3 && std::strcmp(argv[1], "--users") == 0) {
      users = std::atoll(argv[2]);
    } else if (argc != 1) {
      std::fprintf(stderr, "usage: view_keys [--users N]\n       view_keys --view DIR N\n");
      return 2;
    }
    if (users < 100) throw std::invalid_argument("--users needs 100 or more");
    const std::string self = fs::canonical("/proc/self/exe").string();
    support::TempDir scratch("quillmark-bench");
    Benchmark(self, users, scratch.Path());
    return 0;
  } catch (const std::exception& problem) {
    std::fprintf(stderr, "view_keys: %s\n", problem.what());
    return 1;
  }
}
