// Users report to File through the application core: peak memory of 100,000 users against
// 10, and the output speed against `cp` of the USERS.TXT it wrote, measured in this run.
//
// Usage: users_throughput [USERS]          (default 100000)
//        users_throughput --make-board DIR USERS   a board to profile the report on
//        users_throughput --report DIR             one report run on such a board
// Each report runs in a child process of its own (this program again, with --report), so
// each peak memory figure belongs to one report run alone.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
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

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/printer.h"
#include "platform/unique_fd.h"
#include "reports/user_record.h"
#include "shell/main_loop.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace quillmark;

// ---- A user file of any size -------------------------------------------------------------

void Put(std::string& record, FieldPlace place, const std::string& text) {
  record.replace(place.offset, std::min(text.size(), place.width - 1), text.substr(0, place.width - 1));
}
void Put(std::string& record, FieldPlace place, long long value) {
  for (std::size_t i = 0; i < place.width; ++i) record[place.offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Users of varied content, so every code table and the same-day rule are exercised.
std::string SampleUser(long long n) {
  std::string r(kUserRecordLength, '\0');
  Put(r, user_field::UserName, "Sample User " + std::to_string(n));
  Put(r, user_field::Alias, "Alias" + std::to_string(n % 977));
  Put(r, user_field::Password, "pw" + std::to_string(n));
  Put(r, user_field::CityState, n % 2 ? "Springfield, IL" : "Dover, DE");
  Put(r, user_field::PhoneNumber, "555-" + std::to_string(1000 + n % 9000));
  Put(r, user_field::BirthDate, "04-01-60");
  Put(r, user_field::FirstCallDate, "01-15-93");
  Put(r, user_field::LastCallTime, "12-" + std::to_string(10 + n % 18) + "-94 10:30");
  Put(r, user_field::LastFileCheckDate, "12-01-94");
  Put(r, user_field::SecurityLevel, 10 + n % 100);
  Put(r, user_field::TotalCalls, n % 30000);
  Put(r, user_field::MinutesLeftToday, n % 60);
  Put(r, user_field::ProtocolLetter, "ZYXKHGAz"[n % 8]);
  Put(r, user_field::ExpertModeCode, n % 4);
  Put(r, user_field::LockedOut, n % 3 == 0);
  Put(r, user_field::CallsToday, n % 5);
  Put(r, user_field::QwkWelcome, n % 2);
  Put(r, user_field::QwkNewFiles, 1);
  Put(r, user_field::FilesUploaded, n * 3);
  Put(r, user_field::FilesDownloaded, n * 7);
  Put(r, user_field::KBytesUploaded, n * 311);
  Put(r, user_field::KBytesDownloaded, n * 997);
  Put(r, user_field::MessagesPosted, n % 5000);
  Put(r, user_field::EditorCode, n % 3);
  Put(r, user_field::ChatUnavailable, n % 2);
  if (n % 4) Put(r, user_field::SubscriptionExpires, "12-31-95");
  Put(r, user_field::FilesDownloadedToday, n % 20);
  Put(r, user_field::BytesDownloadedToday, n * 1024);
  Put(r, user_field::QwkArchiveCode, n % 6);
  return r;
}

// A BBS home with QUILMARK.CFG and MWORK\USERS.DAT of `users` records; it is also the
// current directory of the report, so USERS.TXT lands there.
void MakeBoard(const fs::path& home, long long users) {
  fs::create_directories(home / "MWORK");
  std::ofstream(home / "QUILMARK.CFG", std::ios::binary) << home.string() << "\r\nLPT1\r\n";
  std::ofstream file(home / "MWORK" / "USERS.DAT", std::ios::binary);
  for (long long n = 1; n <= users; ++n) file << SampleUser(n);
  if (!file) throw std::runtime_error("cannot write the user file");
}

// ---- The report run, in the child -------------------------------------------------------

// Alt+P, U (Users), F (File), a key for the file notice, then Alt+X at the menu.
class ScriptedKeys : public Console {
 public:
  DosKey WaitForKey(const TextScreen&) override {
    if (keys_.empty()) throw InputEnded();
    DosKey key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Show(const TextScreen&) override {}

 private:
  std::deque<DosKey> keys_ = {ExtendedKey(scan::kAltP), "U", "F", "k", ExtendedKey(scan::kAltX)};
};

long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Prints "<seconds> <peak KiB>" on standard output.
int RunReport(const fs::path& home) {
  ScriptedKeys console;
  HostClock clock;
  PrinterHostSettings settings;
  settings.current_directory = home;
  HostPrinter printer(settings);
  ProgramState state(Platform{console, clock, printer, home});
  const auto start = Clock::now();
  const int status = RunQuillmark(state);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%.6f %ld\n", seconds, PeakResidentKiB());
  return status;
}

// ---- The parent ----------------------------------------------------------------------------

// Runs a program, returns its standard output and the wall time it took.
std::string Run(const std::vector<std::string>& argv, double* seconds) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const auto start = Clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + argv[0]);
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  std::string output;
  char buffer[256];
  for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, got);
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (seconds) *seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
  return output;
}

struct ReportRun {
  double seconds;
  long peak_kib;
};

ReportRun MeasureReport(const std::string& self, const fs::path& home) {
  // A fresh USERS.TXT, as cp makes a fresh copy: emptying the last run's file is not timed.
  fs::remove(home / "USERS.TXT");
  const std::string out = Run({self, "--report", home.string()}, nullptr);
  ReportRun run{};
  if (std::sscanf(out.c_str(), "%lf %ld", &run.seconds, &run.peak_kib) != 2) {
    throw std::runtime_error("unexpected report output: " + out);
  }
  return run;
}

// What the system calls alone cost: one 256-byte read per record, as the report reads each
// record only when its turn comes, and the output written in 64 KiB blocks.
double SystemCallFloor(const fs::path& user_file, std::uintmax_t output_bytes, const fs::path& scratch) {
  const auto start = Clock::now();
  {
    UniqueFd in(::open(user_file.c_str(), O_RDONLY | O_CLOEXEC));
    char record[kUserRecordLength];
    const auto records = fs::file_size(user_file) / kUserRecordLength;
    for (std::uintmax_t n = 0; n < records; ++n) {
      if (::pread(in.Get(), record, sizeof record, static_cast<off_t>(n * kUserRecordLength)) < 0) {
        throw std::runtime_error("pread");
      }
    }
    UniqueFd out(::open((scratch / "floor.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    const std::string block(64 * 1024, 'x');
    for (std::uintmax_t done = 0; done < output_bytes; done += block.size()) {
      if (::write(out.Get(), block.data(), block.size()) < 0) throw std::runtime_error("write");
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  fs::remove(scratch / "floor.txt");
  return seconds;
}

class TempDirectory {
 public:
  TempDirectory() {
    std::string pattern = (fs::temp_directory_path() / "users-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

int Benchmark(const std::string& self, long long users) {
  constexpr int kRepeats = 3;  // the best of three, for the report and for cp alike
  TempDirectory scratch;
  const fs::path small = scratch.Path() / "small";
  const fs::path large = scratch.Path() / "large";
  MakeBoard(small, 10);
  MakeBoard(large, users);

  const ReportRun small_run = MeasureReport(self, small);
  ReportRun best = MeasureReport(self, large);
  for (int i = 1; i < kRepeats; ++i) {
    const ReportRun run = MeasureReport(self, large);
    if (run.seconds < best.seconds) best.seconds = run.seconds;
    if (run.peak_kib > best.peak_kib) best.peak_kib = run.peak_kib;  // the worst peak counts
  }
  const fs::path output = large / "USERS.TXT";
  const auto bytes = fs::file_size(output);
  double cp_best = 1e9;
  for (int i = 0; i < kRepeats; ++i) {
    double seconds = 0;
    Run({"cp", output.string(), (scratch.Path() / "copy.txt").string()}, &seconds);
    cp_best = std::min(cp_best, seconds);
    fs::remove(scratch.Path() / "copy.txt");
  }

  double floor_best = 1e9;
  for (int i = 0; i < kRepeats; ++i) {
    floor_best = std::min(floor_best, SystemCallFloor(large / "MWORK" / "USERS.DAT", bytes, scratch.Path()));
  }

  const double mib = 1024.0 * 1024.0;
  const double growth_mib = (best.peak_kib - small_run.peak_kib) / 1024.0;
  const double speed_ratio = cp_best / best.seconds;
  std::printf("users_throughput: Users report to File, %lld users, USERS.TXT of %.1f MiB\n", users, bytes / mib);
  std::printf("  peak memory (VmHWM): %lld users %.1f MiB, 10 users %.1f MiB, growth %.2f MiB (target <= 2.00) %s\n",
              users, best.peak_kib / 1024.0, small_run.peak_kib / 1024.0, growth_mib,
              growth_mib <= 2.0 ? "ok" : "MISSED");
  std::printf("  output speed: report %.1f MiB/s (%.3f s), cp %.1f MiB/s (%.3f s), ratio %.2f (target >= 0.50) %s\n",
              bytes / mib / best.seconds, best.seconds, bytes / mib / cp_best, cp_best, speed_ratio,
              speed_ratio >= 0.5 ? "ok" : "MISSED");
  std::printf("  system calls alone (a read per record, 64 KiB writes): %.3f s, so the best ratio any such program\n"
              "  reaches here is %.2f; the report spends %.3f s of its own\n",
              floor_best, cp_best / floor_best, best.seconds - floor_best);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::strcmp(argv[1], "--report") == 0) return RunReport(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--make-board") == 0) {
      MakeBoard(argv[2], std::atoll(argv[3]));
      return 0;
    }
    const long long users = argc >= 2 ? std::atoll(argv[1]) : 100000;
    if (users < 1) {
      std::fprintf(stderr, "usage: users_throughput [USERS]\n");
      return 2;
    }
    return Benchmark(fs::canonical("/proc/self/exe").string(), users);
  } catch (const std::exception& problem) {
    std::fprintf(stderr, "users_throughput: %s\n", problem.what());
    return 1;
  }
}
