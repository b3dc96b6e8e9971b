// Starts the program under test the way an interactive shell with job control does: in
// its own process group, made the terminal's foreground group. Then it waits and records
// how the program ended.
//
//   quillmark_e2e_launcher PID_FILE STATUS_FILE PROGRAM [ARGUMENTS...]
//
// PID_FILE gets the program's process id as soon as it runs; STATUS_FILE gets "exit N" or
// "signal N" when it ends. Both are written whole (a temporary file renamed into place), so
// a reader never sees half a line. The launcher stays the pane's session leader and ignores
// the hangup, so closing the terminal reaches the program only as the end of its input,
// and the status is still recorded. After the program ends the launcher waits, like a
// shell, until the terminal closes.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool WriteWhole(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".partial";
  FILE* file = std::fopen(temporary.c_str(), "w");
  if (!file) return false;
  std::fputs(text.c_str(), file);
  if (std::fclose(file) != 0) return false;
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Takes the terminal's foreground for the caller's process group.
void TakeForeground(int tty) {
  ::signal(SIGTTOU, SIG_IGN);
  ::tcsetpgrp(tty, ::getpgrp());
  ::signal(SIGTTOU, SIG_DFL);
}

// Stays, as the user's shell would, until the terminal goes away. tmux drops what a pane's
// last process wrote just before it ended, such as the program's final "leave the alternate
// screen", so the launcher must not end with the program.
void WaitForTerminalToClose(int tty) {
  if (tty < 0) return;
  char ignored[256];
  for (;;) {
    const ssize_t got = ::read(tty, ignored, sizeof ignored);
    if (got == 0 || (got < 0 && errno != EINTR)) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PID_FILE STATUS_FILE PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 125;
  }
  const std::string pid_file = argv[1];
  const std::string status_file = argv[2];
  const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);

  const pid_t child = ::fork();
  if (child < 0) return 126;
  if (child == 0) {
    ::setpgid(0, 0);
    if (tty >= 0) TakeForeground(tty);
    WriteWhole(pid_file, std::to_string(::getpid()) + "\n");
    ::execv(argv[3], argv + 3);
    std::perror(argv[3]);
    ::_exit(127);
  }
  for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) ::signal(signal_number, SIG_IGN);
  ::setpgid(child, child);

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 126;
  }
  if (tty >= 0) TakeForeground(tty);
  const bool by_signal = WIFSIGNALED(status);
  const int number = by_signal ? WTERMSIG(status) : WEXITSTATUS(status);
  WriteWhole(status_file, (by_signal ? "signal " : "exit ") + std::to_string(number) + "\n");
  WaitForTerminalToClose(tty);
  return by_signal ? 128 + number : number;
}
