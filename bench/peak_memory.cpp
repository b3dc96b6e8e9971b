// Runs a program and prints its peak resident memory in KiB (the kernel's count at its end).
// A small program of its own, because a child forked from a large one (a Python benchmark)
// starts with that one's resident pages already counted.
//
// Usage: peak_memory PROGRAM [ARGUMENT...]   (standard output of PROGRAM goes to /dev/null)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: peak_memory PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const pid_t child = ::fork();
  if (child < 0) return 1;
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    ::execvp(argv[1], argv + 1);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return 1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "peak_memory: %s failed\n", argv[1]);
    return 1;
  }
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}
