#!/usr/bin/env python3
"""The reports to a file, on the real binary, against `cp` of the finished report.

For Users, Message Conferences and File Areas on generated data files of 100,000 and
1,000,000 records:
  - speed: `quillmark report NAME --output FILE` as whole processes, and the full-screen
    File choice under a pseudo-terminal of 80x25 (timed from the key that starts the
    report, after F and the box that names the file, to the report file in place with all
    its bytes: the program's start is not in it), each against `cp` (a whole process) of a
    clean copy of the finished report, copied once and written through to the disk before
    the timings, because a file still dirty in the page cache copies two to three times
    slower at 1,000,000 records and would flatter the ratio. RUNS of each in turns, the
    medians compared, the best beside them, with the load before and after;
  - memory: the peak resident memory of both on 1,000,000 records against 10;
  - growth, with --ten-million: the batch report of 10,000,000 users (about 2.4 GiB of data
    file and three reports of 1.7 GiB at most, each deleted as soon as it is done with), its
    time per user against that of 1,000,000 users, cp's growth beside it, and its peak
    memory.

Usage: report_speed.py QUILLMARK_BINARY REPORT_THROUGHPUT PEAK_MEMORY [--runs N]
                       [--records N[,N...]] [--ten-million] [REPORT...]
       (REPORT: users, conferences, file-areas; REPORT_THROUGHPUT makes the boards with its
       --make-board, PEAK_MEMORY counts a process's peak memory)
Prints rows of the table in docs/benchmarks.md: figure, measured, target, met.
"""
import argparse
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import tempfile
import time
import fcntl
import termios

MEBIBYTE = 1024 * 1024
TARGET = 0.9  # of cp's speed
GROWTH_MEMORY_MIB = 2.0
BANNER = b"Moorcall's Software"
SAVED = b"Press any key to continue"

# name on the command line, title, the menu's hot key, the report file the File choice writes
REPORTS = {
    "users": ("Users", b"u", "USERS.TXT"),
    "conferences": ("Message Conferences", b"m", "MESSAGE.TXT"),
    "file-areas": ("File Areas", b"f", "FAREA.TXT"),
}


def load_averages():
    with open("/proc/loadavg") as averages:
        return " ".join(averages.read().split()[:3])


def make_board(report_throughput, directory, report, records):
    """QUILMARK.CFG and the report's data file, written through so the timings read clean pages."""
    subprocess.run([report_throughput, "--make-board", directory, report, str(records)], check=True,
                   stdout=subprocess.DEVNULL)
    os.sync()


def seconds_of(argv, cwd):
    # Each run starts with nothing dirty in the page cache: what the run before it wrote
    # would otherwise be written back meanwhile, or throttle its writes, whichever it is.
    os.sync()
    start = time.perf_counter()
    subprocess.run(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def remove(path):
    if os.path.exists(path):
        os.remove(path)


class FullScreen:
    """The program under a pseudo-terminal of 80x25 on a board, driven by its keys."""

    def __init__(self, binary, board):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(board)
            os.environ["TERM"] = "xterm-256color"
            os.execv(binary, [binary])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.read_until(BANNER)
        self.read_until_quiet()

    def read_until(self, text, deadline_seconds=600.0):
        data = b""
        deadline = time.monotonic() + deadline_seconds
        while text not in data:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise TimeoutError(f"the screen did not show {text!r}")
            ready, _, _ = select.select([self.fd], [], [], remaining)
            if ready:
                chunk = os.read(self.fd, 65536)
                if not chunk:
                    raise EOFError("the program ended")
                data += chunk
        return data

    def read_until_quiet(self, quiet=0.1):
        while select.select([self.fd], [], [], quiet)[0]:
            if not os.read(self.fd, 65536):
                return

    def save_report(self, hot_key, report_file, size):
        """The report's File choice: the seconds from the key that starts it (after F, the box
        that names the file) to the report file in place with all its bytes."""
        os.write(self.fd, b"\x1bp")
        self.read_until(b"bout Quillmark")  # the menu, its last entry (A is a hot key)
        os.write(self.fd, hot_key)
        self.read_until(b">uit:")  # the destination prompt
        os.write(self.fd, b"f")
        self.read_until(SAVED)
        self.read_until_quiet(0.02)
        os.sync()  # as for seconds_of
        start = time.perf_counter()
        os.write(self.fd, b"\r")
        # The file gets its name when it is whole (it is written unnamed and linked in at its
        # end): looked for every half millisecond, the screen's output read meanwhile.
        deadline = start + 600
        while not (os.path.exists(report_file) and os.path.getsize(report_file) == size):
            if select.select([self.fd], [], [], 0.0005)[0] and not os.read(self.fd, 65536):
                raise EOFError("the program ended")
            if time.perf_counter() > deadline:
                raise TimeoutError(f"{report_file} did not come whole")
        seconds = time.perf_counter() - start
        self.read_until_quiet(0.05)
        return seconds

    def peak_bytes(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024
        raise RuntimeError("no VmHWM")

    def close(self):
        os.write(self.fd, b"\x1bx")
        try:
            self.read_until(b"\0", 10)
        except (EOFError, OSError, TimeoutError):
            pass
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def speed_row(what, size, times, cp_times, load_before, load_after):
    seconds, cp_seconds = statistics.median(times), statistics.median(cp_times)
    ratio = cp_seconds / seconds
    measured = (f"{size / MEBIBYTE / seconds:.0f} MiB/s ({seconds:.3f} s), cp {size / MEBIBYTE / cp_seconds:.0f} MiB/s "
                f"({cp_seconds:.3f} s): ratio {ratio:.2f}; best of {len(times)} {min(times):.3f} s against "
                f"{min(cp_times):.3f} s: {min(cp_times) / min(times):.2f}; load {load_before} before, {load_after} after")
    return what, measured, f"ratio ≥ {TARGET}", "yes" if ratio >= TARGET else "no"


def speed(binary, report_throughput, scratch, report, records, runs):
    """Rows for the batch report and the File choice of one report on `records` records, and
    the median batch time."""
    title, hot_key, output = REPORTS[report]
    board = os.path.join(scratch, f"{report}-{records}")
    make_board(report_throughput, board, report, records)
    batch = [binary, "report", report, "--quiet", "--output", "batch.txt"]
    subprocess.run(batch, cwd=board, check=True, stdout=subprocess.DEVNULL)
    reference = os.path.join(board, "reference.txt")
    shutil.copyfile(os.path.join(board, "batch.txt"), reference)
    size = os.path.getsize(reference)
    remove(os.path.join(board, "batch.txt"))
    os.sync()

    screen = FullScreen(binary, board)
    copy = ["cp", reference, "copy.txt"]
    batch_times, file_times, cp_times = [], [], []
    load_before = load_averages()
    try:
        for _ in range(runs):
            batch_times.append(seconds_of(batch, board))
            remove(os.path.join(board, "batch.txt"))
            cp_times.append(seconds_of(copy, board))
            remove(os.path.join(board, "copy.txt"))
            file_times.append(screen.save_report(hot_key, os.path.join(board, output), size))
            remove(os.path.join(board, output))
    finally:
        screen.close()
    load_after = load_averages()
    shutil.rmtree(board)
    name = f"{title} ({records:,} records, {size / MEBIBYTE:.1f} MiB)"
    return [speed_row(f"`quillmark report {report} --output FILE`: speed, {name}", size, batch_times, cp_times,
                      load_before, load_after),
            speed_row(f"{title}, the full-screen File choice (from the key that starts it): speed, {name}", size, file_times,
                      cp_times, load_before, load_after)], (statistics.median(batch_times), statistics.median(cp_times))


def batch_peak_bytes(peak_memory, binary, board, report):
    """The peak memory of a batch report and the size of the report it wrote."""
    done = subprocess.run([peak_memory, binary, "report", report, "--quiet", "--output", "batch.txt"], cwd=board,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, check=True)
    size = os.path.getsize(os.path.join(board, "batch.txt"))
    remove(os.path.join(board, "batch.txt"))
    return int(done.stdout) * 1024, size


def file_choice_peak_bytes(binary, board, report, size):
    _, hot_key, output = REPORTS[report]
    screen = FullScreen(binary, board)
    try:
        screen.save_report(hot_key, os.path.join(board, output), size)
        return screen.peak_bytes()
    finally:
        screen.close()
        remove(os.path.join(board, output))


def memory_row(what, high, low, records):
    growth = (high - low) / MEBIBYTE
    return (f"{what}: peak memory, {records:,} records against 10",
            f"{high / MEBIBYTE:.1f} MiB against {low / MEBIBYTE:.1f} MiB, growth {growth:.2f} MiB",
            f"growth within {GROWTH_MEMORY_MIB:.0f} MiB", "yes" if growth <= GROWTH_MEMORY_MIB else "no")


def memory(binary, report_throughput, peak_memory, scratch, report, records):
    title = REPORTS[report][0]
    peaks = {}
    for count in (10, records):
        board = os.path.join(scratch, f"{report}-{count}")
        make_board(report_throughput, board, report, count)
        batch, size = batch_peak_bytes(peak_memory, binary, board, report)
        peaks[count] = batch, file_choice_peak_bytes(binary, board, report, size)
        shutil.rmtree(board)
    return [memory_row(f"`quillmark report {report}`", peaks[records][0], peaks[10][0], records),
            memory_row(f"{title}, the File choice", peaks[records][1], peaks[10][1], records)]


def growth(binary, report_throughput, peak_memory, scratch, million, runs):
    """The batch Users report of 10,000,000 users against the medians at 1,000,000 (`million`:
    the report's and cp's): cp's growth beside the report's shows what the machine's own
    writing of ten times the bytes adds (such as the kernel's writeback of dirty pages)."""
    records = 10_000_000
    board = os.path.join(scratch, "users-10000000")
    make_board(report_throughput, board, "users", records)
    batch = [binary, "report", "users", "--quiet", "--output", "batch.txt"]
    subprocess.run(batch, cwd=board, check=True, stdout=subprocess.DEVNULL)
    reference = os.path.join(board, "reference.txt")
    os.rename(os.path.join(board, "batch.txt"), reference)
    os.sync()
    load_before = load_averages()
    times, cp_times = [], []
    for _ in range(runs):
        times.append(seconds_of(batch, board))
        remove(os.path.join(board, "batch.txt"))
        cp_times.append(seconds_of(["cp", reference, "copy.txt"], board))
        remove(os.path.join(board, "copy.txt"))
    load_after = load_averages()
    peak, _ = batch_peak_bytes(peak_memory, binary, board, "users")
    shutil.rmtree(board)
    seconds, cp_seconds = statistics.median(times), statistics.median(cp_times)
    million_seconds, million_cp_seconds = million
    ratio = (seconds / records) / (million_seconds / 1_000_000)
    cp_ratio = cp_seconds / million_cp_seconds / 10
    return [("`quillmark report users`: time per user at 10,000,000 users against 1,000,000",
             f"{seconds:.2f} s ({seconds / records * 1e9:.0f} ns a user, median of {runs}) against "
             f"{million_seconds:.3f} s ({million_seconds / 1_000_000 * 1e9:.0f} ns a user): {ratio:.2f}; cp of the "
             f"report {cp_seconds:.2f} s against {million_cp_seconds:.3f} s: {cp_ratio:.2f} a byte; peak memory "
             f"{peak / MEBIBYTE:.1f} MiB; load {load_before} before, {load_after} after",
             "linear growth: within 1.2, or within cp's own growth a byte",
             "yes" if ratio <= max(1.2, cp_ratio) else "no")]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("report_throughput")
    parser.add_argument("peak_memory")
    parser.add_argument("reports", nargs="*", metavar="REPORT", help="users, conferences, file-areas (default: all)")
    parser.add_argument("--runs", type=int, default=9, help="runs of each in turns (default 9)")
    parser.add_argument("--records", default="100000,1000000", help="record counts (default 100000,1000000)")
    parser.add_argument("--ten-million", action="store_true", help="also the Users report of 10,000,000 users")
    arguments = parser.parse_intermixed_args()
    binary, report_throughput, peak_memory = (os.path.realpath(path) for path in
                                              (arguments.binary, arguments.report_throughput, arguments.peak_memory))
    reports = arguments.reports or list(REPORTS)
    for report in reports:
        if report not in REPORTS:
            parser.error(f"unknown report {report!r}: the reports are {', '.join(REPORTS)}")
    counts = [int(count) for count in arguments.records.split(",")]
    million = None
    print(f"machine: {os.cpu_count()} cores; {arguments.runs} runs of each in turns", flush=True)
    with tempfile.TemporaryDirectory() as scratch:
        for report in reports:
            for records in counts:
                rows, medians = speed(binary, report_throughput, scratch, report, records, arguments.runs)
                print_rows(rows)
                if report == "users" and records == 1_000_000:
                    million = medians
            print_rows(memory(binary, report_throughput, peak_memory, scratch, report, max(counts)))
        if arguments.ten_million:
            if million is None:
                million = speed(binary, report_throughput, scratch, "users", 1_000_000, arguments.runs)[1]
            print_rows(growth(binary, report_throughput, peak_memory, scratch, million, 3))
    return 0


def print_rows(rows):
    for row in rows:
        print("| " + " | ".join(row) + " |", flush=True)


if __name__ == "__main__":
    raise SystemExit(main())
