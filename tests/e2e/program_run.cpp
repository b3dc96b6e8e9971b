/*
 * Starts a program in a child process, gives it input, collects its output and turns its end into
 * one status number. Both runners first build the arguments and environment with PrepareExec, then
 * fork, and the child goes straight to execve. RunWithoutTerminal uses three pipes, which Exchange
 * serves until the outputs end; RunOnPseudoTerminal reads the master side of a terminal and polls
 * for the child's exit. When the deadline passes, Reap kills the child and the status is -1. A
 * setup step that fails before the fork also leaves -1, with empty output.
 */
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <thread>
#include <stdexcept>

#include "program_commands.h"
#include "tmux_session.h"

extern char** environ;

namespace quillmark::e2e {

namespace {

// argv and envp built before fork, so the child only calls async-signal-safe functions.
struct ExecArguments {
  std::vector<std::string> argument_texts;
  std::vector<std::string> environment_texts;
  // These point into the strings above, so the texts must not be changed or copied elsewhere once
  // the pointers are taken. Moving the whole struct is fine, as the vectors keep their elements in
  // place.
  std::vector<char*> argv;
  std::vector<char*> envp;
};

ExecArguments PrepareExec(const std::vector<std::string>& program_and_arguments, const ProgramRunOptions& options,
                          const std::filesystem::path& commands) {
  ExecArguments exec;
  exec.argument_texts = program_and_arguments;
  // One value for each name, so a change from the options replaces the inherited value instead of
  // adding a second entry.
  std::map<std::string, std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    const std::string text = *variable;
    // Split at the first equals sign, since a value may hold more of them: A=b=c gives the name A
    // and the value b=c.
    const auto equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : options.environment) {
    if (IsProgramPath(name)) throw std::invalid_argument("the program's PATH is ProgramRunOptions::commands");
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  // Set after the inherited variables are in, so the test's own PATH does not get through to the
  // program.
  variables["PATH"] = commands.string();
  for (const auto& [name, value] : variables) exec.environment_texts.push_back(name + "=" + value);
  for (std::string& text : exec.argument_texts) exec.argv.push_back(text.data());
  exec.argv.push_back(nullptr);
  // Pointers are taken only when the list is complete: a push_back that grows the vector would
  // move the strings and leave earlier pointers dangling.
  for (std::string& text : exec.environment_texts) exec.envp.push_back(text.data());
  exec.envp.push_back(nullptr);
  return exec;
}

// The directory that is the program's PATH: the test's own, or else `empty`.
const std::filesystem::path& CommandsOf(const ProgramRunOptions& options, const ScratchDirectory& empty) {
  return options.commands.empty() ? empty.Path() : options.commands;
}

// An exit with 3 gives 3 and an end by signal 9 gives 137, as a shell reports them.
int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

// One descriptor the parent reads until its end, into `sink`.
struct Drain {
  int fd;
  std::string* sink;
};

// Feeds `input` to `input_fd` (closed at its end) and reads every drain until each has
// ended, or until the deadline. False at the deadline.
bool Exchange(int input_fd, std::string_view input, std::vector<Drain> drains, std::chrono::milliseconds deadline) {
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  std::size_t fed = 0;
  // With nothing to feed, closing at once lets the program see the end of its input instead of
  // waiting for it.
  if (input_fd >= 0 && input.empty()) {
    ::close(input_fd);
    input_fd = -1;
  }
  while (input_fd >= 0 || !drains.empty()) {
    std::vector<pollfd> watched;
    for (const Drain& drain : drains) watched.push_back({drain.fd, POLLIN, 0});
    // The input goes last, so watched[i] belongs to drains[i] and back() is the input while it is
    // open.
    if (input_fd >= 0) watched.push_back({input_fd, POLLOUT, 0});
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    // Any event counts, not just POLLOUT: when the reader is gone, the write fails and the
    // descriptor is closed below.
    if (input_fd >= 0 && watched.back().revents != 0) {
      const ssize_t put = ::write(input_fd, input.data() + fed, input.size() - fed);
      if (put > 0) fed += static_cast<std::size_t>(put);
      if (put < 0 || fed == input.size()) {
        ::close(input_fd);
        input_fd = -1;
      }
    }
    // Backwards, so that erasing a drain does not shift those still to be visited away from their
    // entries in watched.
    for (std::size_t i = drains.size(); i-- > 0;) {
      if (watched[i].revents == 0) continue;
      char buffer[8192];
      const ssize_t got = ::read(drains[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        drains[i].sink->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(drains[i].fd);
        drains.erase(drains.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  return true;
}

int Reap(pid_t child, bool kill_first) {
  if (kill_first) ::kill(child, SIGKILL);
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  // A child killed here gives -1 and not 137, which keeps the deadline apart from a SIGKILL that
  // came from elsewhere.
  return kill_first ? -1 : StatusOf(wait_status);
}

}  // namespace

ProgramRun RunWithoutTerminal(const std::vector<std::string>& program_and_arguments, const ProgramRunOptions& options) {
  const ScratchDirectory no_commands;
  ExecArguments exec = PrepareExec(program_and_arguments, options, CommandsOf(options, no_commands));
  const std::string directory = options.working_directory.string();
  int input[2], output[2], error[2];
  ProgramRun run;
  // Close-on-exec matters for the ends the child does not use: if it kept input[1], its own
  // standard input would not end. The copies that dup2 makes on 0, 1 and 2 do not have the flag
  // and stay open.
  if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(error, O_CLOEXEC) != 0) return run;
  const pid_t child = ::fork();
  if (child < 0) return run;
  if (child == 0) {
    ::setsid();  // a new session has no controlling terminal
    ::dup2(input[0], 0);
    ::dup2(output[1], 1);
    ::dup2(error[1], 2);
    // A missing directory gives 127, the same status as a program that cannot be started.
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(127);
    ::execve(exec.argv[0], exec.argv.data(), exec.envp.data());
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(output[1]);
  ::close(error[1]);
  ::signal(SIGPIPE, SIG_IGN);  // a program that does not read its input must not end the test
  const bool finished = Exchange(input[1], options.input, {{output[0], &run.out}, {error[0], &run.err}}, options.deadline);
  run.status = Reap(child, !finished);
  return run;
}

TerminalRun RunOnPseudoTerminal(const std::vector<std::string>& program_and_arguments, const ProgramRunOptions& options,
                                const std::function<void(termios&)>& adjust_modes) {
  const ScratchDirectory no_commands;
  ExecArguments exec = PrepareExec(program_and_arguments, options, CommandsOf(options, no_commands));
  const std::string directory = options.working_directory.string();
  TerminalRun run;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return run;
  // Copied into a string, because ptsname returns a buffer that a later call may overwrite.
  const std::string slave_name = ::ptsname(master);
  // The test's own handle on the terminal, for its modes; O_NOCTTY keeps it from becoming
  // the test's controlling terminal.
  const int watcher = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (watcher < 0) return run;
  if (adjust_modes) {
    termios modes{};
    if (::tcgetattr(watcher, &modes) != 0) return run;
    adjust_modes(modes);
    if (::tcsetattr(watcher, TCSANOW, &modes) != 0) return run;
  }
  // Read after adjust_modes, so a later comparison is with the modes the program really started
  // with.
  if (::tcgetattr(watcher, &run.modes_before) != 0) return run;
  const pid_t child = ::fork();
  if (child < 0) return run;
  if (child == 0) {
    ::setsid();
    const int tty = ::open(slave_name.c_str(), O_RDWR);  // the first terminal a session leader opens is its own
    if (tty < 0) ::_exit(127);
    ::dup2(tty, 0);
    ::dup2(tty, 1);
    ::dup2(tty, 2);
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(127);
    ::execve(exec.argv[0], exec.argv.data(), exec.envp.data());
    ::_exit(127);
  }
  // Read what the program writes until it has ended; the watcher keeps the terminal open,
  // so the master never reports its end: wait for the child instead, then take the rest.
  const auto give_up = std::chrono::steady_clock::now() + options.deadline;
  // This passes through the terminal like typing, so while echo is on, the input comes back in
  // run.written too.
  if (!options.input.empty()) {
    [[maybe_unused]] const ssize_t put = ::write(master, options.input.data(), options.input.size());
  }
  // The hold counts against the deadline: of 20 seconds, a hold of 5 leaves 15 for the rest.
  if (options.hold_terminal.count() > 0) std::this_thread::sleep_for(options.hold_terminal);
  int wait_status = 0;
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < give_up) {
    pollfd watched{master, POLLIN, 0};
    // The short wait bounds how late the child's exit is noticed when it writes nothing.
    if (::poll(&watched, 1, 20) > 0) {
      char buffer[8192];
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got > 0) run.written.append(buffer, static_cast<std::size_t>(got));
    }
    ended = ::waitpid(child, &wait_status, WNOHANG) == child;
  }
  if (!ended) {
    run.status = Reap(child, true);
  } else {
    run.status = StatusOf(wait_status);
    pollfd watched{master, POLLIN, 0};
    // Output may still be queued after the exit; 50 ms without any more is taken as the end of it.
    while (::poll(&watched, 1, 50) > 0) {
      char buffer[8192];
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got <= 0) break;
      run.written.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::tcgetattr(watcher, &run.modes_after);
  ::close(watcher);
  ::close(master);
  return run;
}

// Compared field by field, as padding in the structs could differ between equal modes.
bool SameTerminalModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && ::cfgetispeed(&a) == ::cfgetispeed(&b) &&
         ::cfgetospeed(&a) == ::cfgetospeed(&b);
}

}  // namespace quillmark::e2e
