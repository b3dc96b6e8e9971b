#!/usr/bin/env python3
"""The batch commands of the real binary, measured in one run against `cp`.

  - `quillmark report users` and `quillmark export users --format jsonl` on a board of
    100,000 users (best of five runs each), against `cp` of the file each wrote, best of
    five in the same run: the ratio of their speeds;
  - peak memory of both commands on 1,000,000 users against 10 users.

Usage: batch_bench.py QUILLMARK_BINARY SAMPLE_GENERATOR PEAK_MEMORY
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

RUNS = 5
SPEED_USERS = 100_000
MEMORY_USERS = 1_000_000
MEBIBYTE = 1024 * 1024


def make_board(generator, directory, users):
    subprocess.run([generator, directory, "--users", str(users)], check=True, stdout=subprocess.DEVNULL)


def seconds_of(argv, cwd):
    start = time.perf_counter()
    subprocess.run(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def best_seconds(argv, cwd):
    return min(seconds_of(argv, cwd) for _ in range(RUNS))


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
            seconds = best_seconds([quillmark, *arguments], board)
            size = os.path.getsize(os.path.join(board, output))
            cp_seconds = best_seconds(["cp", output, "copy-of-" + output], board)
            os.remove(os.path.join(board, "copy-of-" + output))
            speed, cp_speed = size / seconds / MEBIBYTE, size / cp_seconds / MEBIBYTE
            rows.append((f"`quillmark {title}`: speed ({output}, {size / MEBIBYTE:.1f} MiB, 100,000 users)",
                         f"{speed:.0f} MiB/s ({seconds:.3f} s), cp {cp_speed:.0f} MiB/s: ratio {speed / cp_speed:.2f}",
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
