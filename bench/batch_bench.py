#!/usr/bin/env python3
"""The batch commands of the real binary, measured in one run against `cp`.

  - `quillmark report users` and `quillmark export users` as csv, jsonl, sqlite and html on a
    board of 100,000 users against `cp` of the file each wrote: fifteen whole processes of
    each, the command and cp taken in turns, the ratio of the medians (the best beside it)
    and the machine's load before and after;
  - the SQLite export against `sqlite3`'s own `.import` of the same rows from the CSV
    export into the same typed table, in turns the same way;
  - peak memory of every command on 1,000,000 users against 10 users.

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


def against_sqlite_import(quillmark, board):
    """The SQLite export against sqlite3 importing the CSV export into the same typed table."""
    schema = subprocess.run(["sqlite3", "users.db", ".schema users"], cwd=board, check=True, stdout=subprocess.PIPE,
                            text=True).stdout
    script = os.path.join(board, "import.sql")
    with open(script, "w") as commands:
        commands.write(schema + ".import --csv --skip 1 users.csv users\n")

    def import_rows():
        if os.path.exists(os.path.join(board, "imported.db")):
            os.remove(os.path.join(board, "imported.db"))
        return ["sqlite3", "imported.db", ".read import.sql"]

    export = [quillmark, "export", "users", "--format", "sqlite", "--quiet", "--output", "users.db"]
    load_before = load_averages()
    times, import_times = [], []
    for _ in range(RUNS):
        times.append(seconds_of(export, board))
        import_times.append(seconds_of(import_rows(), board))
    load_after = load_averages()
    seconds, import_seconds = statistics.median(times), statistics.median(import_times)
    return ("`quillmark export users --format sqlite` against `sqlite3 .import` of users.csv into the same typed "
            "table (100,000 users)",
            f"median {seconds:.3f} s against {import_seconds:.3f} s: ratio {import_seconds / seconds:.2f}; best "
            f"{min(times):.3f} s against {min(import_times):.3f} s; load {load_before} before, {load_after} after",
            "ratio at least 1", "yes" if import_seconds >= seconds else "no")


def target_columns(target, ratio):
    if target is None:
        return "none set", "–"
    return f"ratio ≥ {target}", "yes" if ratio >= target else "no"


def peak_bytes(peak_memory, argv, cwd):
    """Peak resident memory of one run, counted by a small program that starts it."""
    done = subprocess.run([peak_memory, *argv], cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          check=True)
    return int(done.stdout) * 1024


def main():
    quillmark, generator, peak_memory = (os.path.realpath(path) for path in sys.argv[1:4])
    # The speed targets, as ratios to cp (a direct hand-written exporter, measured earlier,
    # reached 0.31 for CSV and 0.57 for JSON Lines).
    targets = {"export users --format csv": 0.25, "export users --format jsonl": 0.45,
               "export users --format html": 0.3}
    commands = [
        ("report users", "USERS.TXT", ["report", "users", "--quiet", "--output", "USERS.TXT"]),
        ("export users --format csv", "users.csv",
         ["export", "users", "--format", "csv", "--quiet", "--output", "users.csv"]),
        ("export users --format jsonl", "users.jsonl",
         ["export", "users", "--format", "jsonl", "--quiet", "--output", "users.jsonl"]),
        ("export users --format sqlite", "users.db",
         ["export", "users", "--format", "sqlite", "--quiet", "--output", "users.db"]),
        ("export users --format html", "users.html",
         ["export", "users", "--format", "html", "--quiet", "--output", "users.html"]),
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
                         *target_columns(targets.get(title), speed / cp_speed)))
        rows.append(against_sqlite_import(quillmark, board))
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
