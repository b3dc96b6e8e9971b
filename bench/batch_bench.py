#!/usr/bin/env python3
"""The batch commands of the real binary, measured in one run against `cp`.

  - `quillmark report users` and `quillmark export users --format jsonl` on a board of
    100,000 users against `cp` of the file each wrote: fifteen whole processes of each,
    the command and cp taken in turns, the ratio of the medians (the best beside it) and
    the machine's load before and after;
  - peak memory of both commands on 1,000,000 users against 10 users.

Usage: batch_bench.py QUILLMARK_BINARY SAMPLE_GENERATOR PEAK_MEMORY
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 15
SPEED_USERS = 100_000
MEMORY_USERS = 1_000_000
MEBIBYTE = 1024 * 1024


def make_board(generator, directory, users):
    subprocess.run([generator, directory, "--users", str(users)], check=True, stdout=subprocess.DEVNULL)


def seconds_of(argv, cwd):
    start = time.perf_counter()
    subprocess.run(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def load_averages():
    with open("/proc/loadavg") as averages:
        return " ".join(averages.read().split()[:3])


def in_turns(command, copy, cwd):
    """RUNS runs of `command` and of `copy`, one after the other: their times."""
    command_times, copy_times = [], []
    for _ in range(RUNS):
        command_times.append(seconds_of(command, cwd))
        copy_times.append(seconds_of(copy, cwd))
    return command_times, copy_times


def peak_bytes(peak_memory, argv, cwd):
    """Peak resident memory of one run, counted by a small program that starts it."""
    done = subprocess.run([peak_memory, *argv], cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          check=True)
    return int(done.stdout) * 1024


def main():
    quillmark, generator, peak_memory = (os.path.realpath(path) for path in sys.argv[1:4])
    commands = [
        ("report users", "USERS.TXT", ["report", "users", "--quiet", "--output", "USERS.TXT"]),
        ("export users --format jsonl", "users.jsonl",
         ["export", "users", "--format", "jsonl", "--quiet", "--output", "users.jsonl"]),
    ]
    rows = []
    with tempfile.TemporaryDirectory() as scratch:
        board = os.path.join(scratch, "speed")
        make_board(generator, board, SPEED_USERS)
        for title, output, arguments in commands:
            load_before = load_averages()
            times, cp_times = in_turns([quillmark, *arguments], ["cp", output, "copy-of-" + output], board)
            load_after = load_averages()
            size = os.path.getsize(os.path.join(board, output))
            os.remove(os.path.join(board, "copy-of-" + output))
            seconds, cp_seconds = statistics.median(times), statistics.median(cp_times)
            speed, cp_speed = size / seconds / MEBIBYTE, size / cp_seconds / MEBIBYTE
            rows.append((f"`quillmark {title}`: speed ({output}, {size / MEBIBYTE:.1f} MiB, 100,000 users)",
                         f"{speed:.0f} MiB/s ({seconds:.3f} s), cp {cp_speed:.0f} MiB/s ({cp_seconds:.3f} s): "
                         f"ratio {speed / cp_speed:.2f}; best of {RUNS} {min(times):.3f} s against "
                         f"{min(cp_times):.3f} s: {min(cp_times) / min(times):.2f}; "
                         f"load {load_before} before, {load_after} after",
                         "none set", "–"))
        shutil.rmtree(board)

        small, large = os.path.join(scratch, "small"), os.path.join(scratch, "large")
        make_board(generator, small, 10)
        make_board(generator, large, MEMORY_USERS)
        for title, _, arguments in commands:
            low = peak_bytes(peak_memory, [quillmark, *arguments], small)
            high = peak_bytes(peak_memory, [quillmark, *arguments], large)
            growth = (high - low) / MEBIBYTE
            rows.append((f"`quillmark {title}`: peak memory, 1,000,000 users against 10",
                         f"{high / MEBIBYTE:.1f} MiB against {low / MEBIBYTE:.1f} MiB, growth {growth:.2f} MiB",
                         "growth within 2 MiB", "yes" if growth <= 2 else "no"))
    # Rows of the table in docs/benchmarks.md: figure, measured, target, met.
    for row in rows:
        print("| " + " | ".join(row) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
