#!/usr/bin/env python3
"""Terminal-side benchmarks of the real binary under a pseudo-terminal of 80x25.

Prints ratios measured in the same run:
  - idle CPU seconds while waiting 5 s at the menu bar and 5 s inside a screen view;
  - bytes sent for a page turn of the Users view and for opening and closing the pull-down
    menu, against the bytes of a full repaint of the screen;
  - time from start to the first painted desktop, against `true` under the same harness.

Usage: terminal_bench.py QUILLMARK_BINARY BBS_DIRECTORY  (the directory holds QUILMARK.CFG)
"""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

IDLE_SECONDS = 5.0
QUIET_SECONDS = 0.15


def spawn(argv, cwd):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.environ["TERM"] = "xterm-256color"
        os.execvp(argv[0], argv)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


def read_until(fd, predicate, deadline_seconds=10.0):
    """Reads output until predicate(all bytes so far) holds or the output ends."""
    data = b""
    deadline = time.monotonic() + deadline_seconds
    while not predicate(data):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise TimeoutError("the screen did not come")
        ready, _, _ = select.select([fd], [], [], remaining)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
    return data


def read_until_quiet(fd, quiet=QUIET_SECONDS):
    data = b""
    while True:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            return data
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return data
        if not chunk:
            return data
        data += chunk


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime and stime
    return ticks / os.sysconf("SC_CLK_TCK")


def send(fd, keys):
    os.write(fd, keys)
    return read_until_quiet(fd)


def main():
    binary, bbs = os.path.abspath(sys.argv[1]), sys.argv[2]
    banner = b"Moorcall's Software"

    started = time.monotonic()
    pid, fd = spawn([binary], bbs)
    read_until(fd, lambda data: banner in data)
    startup = time.monotonic() - started
    read_until_quiet(fd)

    started = time.monotonic()
    true_pid, true_fd = spawn(["true"], bbs)
    read_until(true_fd, lambda data: False)  # to the end of its output
    os.waitpid(true_pid, 0)
    baseline = time.monotonic() - started

    # A full repaint: a continue signal makes the program redraw every cell.
    os.kill(pid, signal.SIGCONT)
    full_repaint = len(read_until_quiet(fd))

    before = cpu_seconds(pid)
    time.sleep(IDLE_SECONDS)
    idle_menu = cpu_seconds(pid) - before

    menu_open = len(send(fd, b"\x1bp"))
    time.sleep(0.05)
    menu_close = len(send(fd, b"\x1b"))
    time.sleep(0.1)
    read_until_quiet(fd)

    send(fd, b"\x1bp")
    send(fd, b"u")
    send(fd, b"s")
    before = cpu_seconds(pid)
    time.sleep(IDLE_SECONDS)
    idle_view = cpu_seconds(pid) - before
    page_turn = len(send(fd, b" "))

    os.write(fd, b"\x1b[21~\x1bx")
    read_until_quiet(fd, 0.3)
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)

    print(f"full repaint: {full_repaint} bytes")
    print(f"idle CPU at the menu bar for {IDLE_SECONDS:.0f} s: {idle_menu:.3f} s (target < 0.01 s)")
    print(f"idle CPU inside the Users view for {IDLE_SECONDS:.0f} s: {idle_view:.3f} s (target < 0.01 s)")
    print(f"Users page turn: {page_turn} bytes = {100.0 * page_turn / full_repaint:.1f} % of a full repaint (target < 25 %)")
    print(f"pull-down menu open: {menu_open} bytes = {100.0 * menu_open / full_repaint:.1f} %, "
          f"close: {menu_close} bytes = {100.0 * menu_close / full_repaint:.1f} % of a full repaint")
    print(f"start-up to the painted desktop: {startup * 1000:.1f} ms = {startup / baseline:.1f} x `true` under the same pty ({baseline * 1000:.1f} ms)")


if __name__ == "__main__":
    main()
