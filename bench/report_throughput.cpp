// The Users, File Areas and Message Conferences reports to File through the application
// core, each on a generated data file: the output speed against `cp` of the report file it
// wrote, both timed as whole processes (start-up and exit included, as a user meets them)
// in turns, the medians compared and the best given beside them, with the machine's load;
// and peak memory against a run on 10 records. Then the Users report on 10,000, 100,000 and
// 1,000,000 users, to show that time grows linearly and memory not at all: there the time
// is the report's own inside its process, so that start-up does not hide the growth. All
// ratios are measured in this run.
//
// Usage: report_throughput [--records N] [--no-growth] [REPORT...]
//                                                       (REPORT: users, file-areas, conferences)
//        report_throughput --make-board DIR REPORT N   a board to profile a report on
//        report_throughput --report DIR REPORT          one report run on such a board
// Each report runs in a child process of its own (this program again, with --report), so
// each peak memory figure belongs to one report run alone.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "bench_support.h"
#include "host/clock.h"
#include "host/printer.h"
#include "host/unique_fd.h"
#include "sample_records.h"
#include "support/scratch_files.h"
#include "support/scripted_console.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace quillmark;
using namespace quillmark::bench;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct ReportCase {
  std::string_view name;         // on the command line
  std::string_view title;        // in the figures
  char menu_key;                 // the pull-down menu's hot key
  std::string_view data_file;    // below the board's home
  std::size_t record_length;
  std::string_view output_file;  // written in the current directory, the board's home
  RecordMaker make_record;
};

constexpr ReportCase kReports[] = {
    {"users", "Users", 'U', "MWORK/USERS.DAT", 256, "USERS.TXT", SampleUser},
    {"file-areas", "File Areas", 'F', "MWORK/FAREA.DAT", 1280, "FAREA.TXT", SampleFileArea},
    {"conferences", "Message Conferences", 'M', "MWORK/MCONF.DAT", 256, "MESSAGE.TXT", SampleConference},
};

const ReportCase* FindReport(std::string_view name) {
  for (const ReportCase& report : kReports) {
    if (report.name == name) return &report;
  }
  return nullptr;
}

// A BBS home with QUILMARK.CFG and the report's data file; it is also the current
// directory of the report, so the report file lands there.
void MakeBoard(const fs::path& home, const ReportCase& report, long long records) {
  fs::create_directories(home / "MWORK");
  std::ofstream(home / "QUILMARK.CFG", std::ios::binary) << home.string() << "\r\nLPT1\r\n";
  WriteRecords(home / report.data_file, records, report.make_record);
}

// ---- The report run, in the child -------------------------------------------------------

// Prints "<seconds> <peak KiB>" on standard output.
int RunReport(const fs::path& home, const ReportCase& report) {
  // Alt+P, the report's hot key, F (File), a key for the saved-as notice, then Alt+X.
  support::ScriptedConsole console(
      {keys::kAltP, OrdinaryKey(report.menu_key), OrdinaryKey('F'), OrdinaryKey('k'), keys::kAltX},
      support::ScriptedConsole::Screens::kNotKept);
  HostClock clock;
  PrinterHostSettings settings;
  settings.current_directory = home;
  HostPrinter printer(settings);
  ProgramState state(Platform{console, clock, printer, home});
  const auto start = Clock::now();
  const int status = RunQuillmark(state);
  std::printf("%.6f %ld\n", SecondsSince(start), PeakResidentKiB());
  return status;
}

// ---- The parent ----------------------------------------------------------------------------

struct ReportRun {
  double seconds;          // the report inside its process
  long peak_kib;
  double process_seconds;  // the whole process, start to end
};

ReportRun MeasureReport(const std::string& self, const fs::path& home, const ReportCase& report) {
  // A fresh report file, as cp makes a fresh copy: removing the last run's file is not timed.
  fs::remove(home / report.output_file);
  ReportRun run{};
  const std::string out = RunProgram({self, "--report", home.string(), std::string(report.name)}, &run.process_seconds);
  if (std::sscanf(out.c_str(), "%lf %ld", &run.seconds, &run.peak_kib) != 2) {
    throw std::runtime_error("unexpected report output: " + out);
  }
  return run;
}

// The block the report channel writes in, and the window printed output reads records in.
constexpr std::size_t kWriteBlock = 256 * 1024;
constexpr std::size_t kReadWindow = 64 * 1024;

// What the reads alone cost: the data file read in windows of whole records, as printed
// output reads it.
double ReadEveryRecord(const fs::path& data_file, std::size_t record_length) {
  const auto start = Clock::now();
  UniqueFd in(::open(data_file.c_str(), O_RDONLY | O_CLOEXEC));
  const std::size_t window = std::max<std::size_t>(1, kReadWindow / record_length) * record_length;
  std::vector<char> buffer(window);
  const auto bytes = fs::file_size(data_file);
  for (std::uintmax_t at = 0; at < bytes; at += window) {
    if (::pread(in.Get(), buffer.data(), window, static_cast<off_t>(at)) < 0) throw std::runtime_error("pread");
  }
  return SecondsSince(start);
}

// What the writes alone cost: the report's size in blocks of kWriteBlock to a new file.
double WriteOutput(std::uintmax_t output_bytes, const fs::path& scratch) {
  const fs::path path = scratch / "floor.txt";
  const auto start = Clock::now();
  {
    UniqueFd out(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    const std::string block(kWriteBlock, 'x');
    for (std::uintmax_t done = 0; done < output_bytes; done += block.size()) {
      if (::write(out.Get(), block.data(), block.size()) < 0) throw std::runtime_error("write");
    }
  }
  const double seconds = SecondsSince(start);
  fs::remove(path);
  return seconds;
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

constexpr double kMiB = 1024.0 * 1024.0;

// The best times of `repeats` report runs on the board, and the worst peak memory of them.
ReportRun BestRun(const std::string& self, const fs::path& home, const ReportCase& report, int repeats) {
  ReportRun best{1e300, 0, 1e300};
  for (int i = 0; i < repeats; ++i) {
    const ReportRun run = MeasureReport(self, home, report);
    best.seconds = std::min(best.seconds, run.seconds);
    best.peak_kib = std::max(best.peak_kib, run.peak_kib);
    best.process_seconds = std::min(best.process_seconds, run.process_seconds);
  }
  return best;
}

// One `cp` of the file, timed as a whole process.
double CopySeconds(const fs::path& file, const fs::path& scratch) {
  const fs::path copy = scratch / "copy.txt";
  double seconds = 0;
  RunProgram({"cp", file.string(), copy.string()}, &seconds);
  fs::remove(copy);
  return seconds;
}

double BestCopySeconds(const fs::path& file, const fs::path& scratch, int repeats) {
  return BestSeconds(repeats, [&] { return CopySeconds(file, scratch); });
}

// Memory grown from the run on 10 records; a peak a page or so below that is no growth.
double GrowthMiB(long peak_kib, long small_peak_kib) { return std::max(0.0, (peak_kib - small_peak_kib) / 1024.0); }

void Benchmark(const std::string& self, const ReportCase& report, long long records, const fs::path& scratch) {
  // Fifteen whole processes of the report and of cp alike, taken in turns, so that a
  // machine others share is as busy for the one as for the other.
  constexpr int kRepeats = 15;
  const fs::path small = scratch / report.name / "small";
  const fs::path large = scratch / report.name / "large";
  MakeBoard(small, report, 10);
  MakeBoard(large, report, records);

  const ReportRun small_run = MeasureReport(self, small, report);
  const fs::path output = large / report.output_file;
  const std::string load_before = LoadAverages();
  std::vector<double> report_times;
  std::vector<double> cp_times;
  long peak_kib = 0;
  for (int i = 0; i < kRepeats; ++i) {
    const ReportRun one = MeasureReport(self, large, report);
    report_times.push_back(one.process_seconds);
    peak_kib = std::max(peak_kib, one.peak_kib);
    cp_times.push_back(CopySeconds(output, scratch));
  }
  const std::string load_after = LoadAverages();
  const double report_median = Median(report_times);
  const double cp_median = Median(cp_times);
  const double report_best = *std::min_element(report_times.begin(), report_times.end());
  const double cp_best = *std::min_element(cp_times.begin(), cp_times.end());
  const auto bytes = fs::file_size(output);
  const double read_seconds =
      BestSeconds(kRepeats, [&] { return ReadEveryRecord(large / report.data_file, report.record_length); });
  const double write_seconds = BestSeconds(kRepeats, [&] { return WriteOutput(bytes, scratch); });
  const double floor_seconds = read_seconds + write_seconds;
  fs::remove_all(scratch / report.name);  // the next report's files need the room

  const double growth_mib = GrowthMiB(peak_kib, small_run.peak_kib);
  const double speed_ratio = cp_median / report_median;
  std::printf("%s report to File: %lld records of %zu bytes, %s of %.1f MiB\n", std::string(report.title).c_str(),
              records, report.record_length, std::string(report.output_file).c_str(), bytes / kMiB);
  std::printf("  output speed, whole processes, median of %d in turns: report %.0f MiB/s (%.3f s), "
              "cp %.0f MiB/s (%.3f s), ratio %.2f (target >= 0.60: %s; aim 0.80: %s)\n",
              kRepeats, bytes / kMiB / report_median, report_median, bytes / kMiB / cp_median, cp_median, speed_ratio,
              Verdict(speed_ratio >= 0.6), speed_ratio >= 0.8 ? "reached" : "not reached");
  std::printf("  best of the %d: report %.3f s, cp %.3f s, ratio %.2f; load average %s before, %s after\n", kRepeats,
              report_best, cp_best, cp_best / report_best, load_before.c_str(), load_after.c_str());
  std::printf("  peak memory (VmHWM): %.1f MiB, 10 records %.1f MiB, growth %.2f MiB (target <= 2.00: %s)\n",
              peak_kib / 1024.0, small_run.peak_kib / 1024.0, growth_mib, Verdict(growth_mib <= 2.0));
  std::printf("  system calls alone: reads in %zu KiB windows %.3f s + %zu KiB writes %.3f s = %.3f s,\n"
              "  so ratio %.2f at best against the median cp; the rest of the median report process: %.3f s\n",
              kReadWindow / 1024, read_seconds, kWriteBlock / 1024, write_seconds, floor_seconds,
              cp_median / floor_seconds, report_median - floor_seconds);
  std::fflush(stdout);
}

// The Users report on ever more users: time per user stays the same, memory stays flat.
void Growth(const std::string& self, const fs::path& scratch) {
  const ReportCase& users = *FindReport("users");
  const fs::path small = scratch / "growth" / "small";
  MakeBoard(small, users, 10);
  const ReportRun small_run = BestRun(self, small, users, 3);
  std::printf("Users report to File as the user file grows (best of 3 runs each, the report's time inside its\n"
              "process; vs cp: both as whole processes; 10 users: %.3f s, %.1f MiB):\n",
              small_run.seconds, small_run.peak_kib / 1024.0);
  std::printf("  %9s  %10s  %8s  %11s  %9s  %12s  %10s\n", "users", "USERS.TXT", "time", "per user", "MiB/s",
              "peak memory", "vs cp");
  double first_per_user = 0;
  double last_growth = 0;
  double last_per_user = 0;
  for (const long long count : {10'000LL, 100'000LL, 1'000'000LL}) {
    const fs::path home = scratch / "growth" / std::to_string(count);
    MakeBoard(home, users, count);
    const ReportRun run = BestRun(self, home, users, 3);
    const auto bytes = fs::file_size(home / users.output_file);
    const double cp_seconds = BestCopySeconds(home / users.output_file, scratch, 3);
    fs::remove_all(home);
    const double per_user = run.seconds / static_cast<double>(count);
    if (first_per_user == 0) first_per_user = per_user;
    last_per_user = per_user;
    last_growth = GrowthMiB(run.peak_kib, small_run.peak_kib);
    std::printf("  %9lld  %6.1f MiB  %6.3f s  %8.0f ns  %9.0f  %8.1f MiB  %10.2f\n", count, bytes / kMiB, run.seconds,
                per_user * 1e9, bytes / kMiB / run.seconds, run.peak_kib / 1024.0, cp_seconds / run.process_seconds);
    std::fflush(stdout);
  }
  fs::remove_all(scratch / "growth");
  std::printf("  time per user at 1,000,000 against 10,000: %.2f (linear growth keeps it near 1)\n",
              last_per_user / first_per_user);
  std::printf("  peak memory growth at 1,000,000 users against 10: %.2f MiB (target <= 2.00: %s)\n", last_growth,
              Verdict(last_growth <= 2.0));
  std::fflush(stdout);
}

int Usage() {
  std::fprintf(stderr,
               "usage: report_throughput [--records N] [--no-growth] [users|file-areas|conferences...]\n"
               "       report_throughput --make-board DIR REPORT N\n"
               "       report_throughput --report DIR REPORT\n");
  return 2;
}

const ReportCase& ReportNamed(const char* name) {
  const ReportCase* report = FindReport(name);
  if (!report) throw std::invalid_argument(std::string("no report named ") + name);
  return *report;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::strcmp(argv[1], "--report") == 0) return RunReport(argv[2], ReportNamed(argv[3]));
    if (argc == 5 && std::strcmp(argv[1], "--make-board") == 0) {
      MakeBoard(argv[2], ReportNamed(argv[3]), std::atoll(argv[4]));
      return 0;
    }
    long long records = 100000;
    bool growth = true;
    std::vector<const ReportCase*> chosen;
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], "--records") == 0 && i + 1 < argc) {
        records = std::atoll(argv[++i]);
      } else if (std::strcmp(argv[i], "--no-growth") == 0) {
        growth = false;
      } else if (const ReportCase* report = FindReport(argv[i])) {
        chosen.push_back(report);
      } else {
        return Usage();
      }
    }
    if (records < 1) return Usage();
    if (chosen.empty()) {
      for (const ReportCase& report : kReports) chosen.push_back(&report);
    }
    const std::string self = fs::canonical("/proc/self/exe").string();
    support::TempDir scratch("quillmark-bench");
    for (const ReportCase* report : chosen) Benchmark(self, *report, records, scratch.Path());
    if (growth) Growth(self, scratch.Path());
    return 0;
  } catch (const std::exception& problem) {
    std::fprintf(stderr, "report_throughput: %s\n", problem.what());
    return 1;
  }
}
