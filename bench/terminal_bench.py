#!/usr/bin/env python3
"""Terminal-side benchmarks of the real binary under a pseudo-terminal of 80x25.

Prints ratios measured in the same run:
  - idle CPU seconds while waiting 5 s at the menu bar and 5 s inside a screen view;
  - bytes sent for a page turn of the Users view, against the fewest bytes that change the
    cells it changes (counted by PAGE_TURN_CELLS on the same board), and against a full
    repaint; bytes for opening and closing the pull-down menu;
  - time from start to the first painted desktop, against `true` under the same harness
    (each started with posix_spawn on a new pseudo-terminal), several starts of each taken
    in turns: the medians compared, the best beside them.

Usage: terminal_bench.py QUILLMARK_BINARY PAGE_TURN_CELLS BBS_DIRECTORY
       (the directory holds QUILMARK.CFG)
"""
import subprocess
import fcntl
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import sys
import termios
import time

IDLE_SECONDS = 5.0
QUIET_SECONDS = 0.15
STARTS = 25  # start-up: this many starts of the program and of `true` alike


def spawn(argv, cwd):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.environ["TERM"] = "xterm-256color"
        # A lone Esc (closing the pull-down menu) acts after this many milliseconds.
        os.environ["ESCDELAY"] = "25"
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


def spawn_for_start_up(argv):
    """The program on a new pseudo-terminal of 80x25, started with posix_spawn: a fork of this
    Python process would copy it, which on some machines takes longer than the program's
    whole start and would hide it in both figures alike. The current directory is the
    program's."""
    fd, terminal = pty.openpty()
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    name = os.ttyname(terminal)
    os.close(terminal)
    # In a session of its own, the terminal opened there becomes its controlling terminal.
    actions = [(os.POSIX_SPAWN_OPEN, 0, name, os.O_RDWR, 0),
               (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2)]
    environment = dict(os.environ, TERM="xterm-256color", ESCDELAY="25")
    pid = os.posix_spawn(argv[0], argv, environment, file_actions=actions, setsid=True)
    return pid, fd


def start_up_seconds(argv, until_banner):
    """Time from the start to the painted desktop (or, for `true`, to the end of its output)."""
    started = time.monotonic()
    pid, fd = spawn_for_start_up(argv)
    if until_banner:
        read_until(fd, lambda data: until_banner in data)
    else:
        read_until(fd, lambda data: False)
    seconds = time.monotonic() - started
    if until_banner:
        read_until_quiet(fd)
        os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    os.close(fd)
    return seconds


def main():
    binary, cells_tool, bbs = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    banner = b"Moorcall's Software"

    # In turns, so a machine that others share is as busy for the one as for the other.
    startups, baselines = [], []
    true_program = shutil.which("true")
    here = os.getcwd()
    os.chdir(bbs)
    for _ in range(STARTS):
        startups.append(start_up_seconds([binary], banner))
        baselines.append(start_up_seconds([true_program], None))
    os.chdir(here)
    startup, baseline = statistics.median(startups), statistics.median(baselines)

    pid, fd = spawn([binary], bbs)
    read_until(fd, lambda data: banner in data)
    read_until_quiet(fd)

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

    changed_cells, fewest = (int(word) for word in subprocess.run(
        [cells_tool, bbs], check=True, capture_output=True, text=True).stdout.split())
    over = page_turn / fewest - 1.0

    print(f"full repaint: {full_repaint} bytes")
    print(f"idle CPU at the menu bar for {IDLE_SECONDS:.0f} s: {idle_menu:.3f} s (target < 0.01 s)")
    print(f"idle CPU inside the Users view for {IDLE_SECONDS:.0f} s: {idle_view:.3f} s (target < 0.01 s)")
    print(f"Users page turn: {page_turn} bytes for {changed_cells} changed cells, whose fewest bytes are {fewest}: "
          f"{100.0 * over:+.1f} % (target within 10 %: {'met' if over <= 0.10 else 'MISSED'}); "
          f"{100.0 * page_turn / full_repaint:.1f} % of a full repaint")
    print(f"pull-down menu open: {menu_open} bytes = {100.0 * menu_open / full_repaint:.1f} %, "
          f"close: {menu_close} bytes = {100.0 * menu_close / full_repaint:.1f} % of a full repaint")
    ratio = startup / baseline
    print(f"start-up to the painted desktop: {startup * 1000:.1f} ms = {ratio:.2f} x `true` under the same pty "
          f"({baseline * 1000:.1f} ms), medians of {STARTS} each (target <= 1.3: {'met' if ratio <= 1.3 else 'MISSED'}); "
          f"best {min(startups) * 1000:.1f} ms against {min(baselines) * 1000:.1f} ms: "
          f"{min(startups) / min(baselines):.2f}")


if __name__ == "__main__":
    main()
