#!/usr/bin/env python3
"""The batch commands of the real binary, measured in one run against `cp`.

  - `quillmark report users` and `quillmark export users --format jsonl` on a board of
    100,000 users (best of five runs each), against `cp` of the file each wrote, best of
    five in the same run: the ratio of their speeds;
  - peak memory of both commands on 1,000,000 users against 10 users.

Usage: batch_bench.py QUILLMARK_BINARY SAMPLE_GENERATOR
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


def run_measured(argv, cwd):
    """Seconds and peak resident memory (bytes) of one run of argv."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{' '.join(argv)} failed with status {status}")
    return seconds, usage.ru_maxrss * 1024


def best_seconds(argv, cwd):
    return min(run_measured(argv, cwd)[0] for _ in range(RUNS))


def main():
    quillmark, generator = (os.path.realpath(path) for path in sys.argv[1:3])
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
            rows.append((f"`{title}`: speed ({output}, {size / MEBIBYTE:.1f} MiB, 100,000 users)",
                         f"{speed:.0f} MiB/s ({seconds:.3f} s), cp {cp_speed:.0f} MiB/s: ratio {speed / cp_speed:.2f}"))
        shutil.rmtree(board)

        small, large = os.path.join(scratch, "small"), os.path.join(scratch, "large")
        make_board(generator, small, 10)
        make_board(generator, large, MEMORY_USERS)
        for title, _, arguments in commands:
            low = run_measured([quillmark, *arguments], small)[1]
            high = run_measured([quillmark, *arguments], large)[1]
            growth = (high - low) / MEBIBYTE
            rows.append((f"`{title}`: peak memory, 1,000,000 users against 10",
                         f"{high / MEBIBYTE:.1f} MiB against {low / MEBIBYTE:.1f} MiB, growth {growth:.2f} MiB "
                         f"({'within' if growth <= 2 else 'over'} 2 MiB)"))
    for figure, measured in rows:
        print(f"| {figure} | {measured} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
