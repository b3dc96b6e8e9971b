#!/usr/bin/env python3
"""The batch commands of the real binary, measured in one run against `cp`.

  - `quillmark report users` and `quillmark export users` as csv, jsonl, sqlite and html on a
    board of 100,000 users against `cp` of a clean copy of the file each wrote (on the disk,
    not dirty in the page cache, which would slow the copy and flatter the ratio): fifteen
    whole processes of each, the command and cp taken in turns, the ratio of the medians
    (the best beside it) and the machine's load before and after;
  - csv, jsonl and sqlite against the direct exporters of bench/ that write the same bytes
    (the same database) and replace their file as the program does (whole, then renamed
    over the old one), in the same turns: the peer's median time over the export's; and
    csv and jsonl into /dev/null against the peers into /dev/null, the forming alone;
  - the SQLite export against `sqlite3`'s own `.import` of the same rows from the CSV
    export into the same typed table, in turns the same way;
  - peak memory of every command on 1,000,000 users against 10 users.

Usage: batch_bench.py QUILLMARK_BINARY SAMPLE_GENERATOR PEAK_MEMORY DIRECT_TEXT_EXPORT DIRECT_SQLITE_EXPORT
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


def in_turns(commands, cwd):
    """RUNS runs of each command, one after the other in turns: each one's times."""
    times = [[] for _ in commands]
    for _ in range(RUNS):
        for command, its_times in zip(commands, times):
            its_times.append(seconds_of(command, cwd))
    return times


def clean_reference(board, output):
    """A copy of the output written through to the disk, for cp to copy as a clean file."""
    reference = "reference-" + output
    shutil.copyfile(os.path.join(board, output), os.path.join(board, reference))
    with open(os.path.join(board, reference), "rb+") as written:
        os.fsync(written.fileno())
    return reference


def peer_row(title, times, peer_times, load_before, load_after, target=True):
    seconds, peer_seconds = statistics.median(times), statistics.median(peer_times)
    return (f"`quillmark {title}` against the direct exporter writing the same bytes (100,000 users)",
            f"median {seconds:.3f} s against {peer_seconds:.3f} s: ratio {peer_seconds / seconds:.2f}; best "
            f"{min(times):.3f} s against {min(peer_times):.3f} s: {min(peer_times) / min(times):.2f}; "
            f"load {load_before} before, {load_after} after",
            *(("ratio ≥ 1", "yes" if peer_seconds >= seconds else "no") if target else ("none set", "–")))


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
    quillmark, generator, peak_memory, direct_text, direct_sqlite = (
        os.path.realpath(path) for path in sys.argv[1:6])
    # The speed targets as ratios to cp, where no peer sets one.
    targets = {"export users --format html": 0.3}
    # The direct exporter of each form that has one, run in the board's directory.
    peers = {"export users --format csv": [direct_text, ".", "csv", "peer.csv", "--replace"],
             "export users --format jsonl": [direct_text, ".", "jsonl", "peer.jsonl", "--replace"],
             "export users --format sqlite": [direct_sqlite, ".", "peer.db"]}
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
            subprocess.run([quillmark, *arguments], cwd=board, check=True, stdout=subprocess.DEVNULL)
            reference = clean_reference(board, output)
            turns = [[quillmark, *arguments], ["cp", reference, "copy-of-" + output]]
            if title in peers:
                turns.append(peers[title])
            load_before = load_averages()
            times, cp_times, *peer_times = in_turns(turns, board)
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
            if peer_times:
                rows.append(peer_row(title, times, peer_times[0], load_before, load_after))
        for form in ("csv", "jsonl"):
            load_before = load_averages()
            times, peer_times = in_turns(
                [[quillmark, "export", "users", "--format", form, "--quiet", "--output", "/dev/null"],
                 [direct_text, ".", form, "/dev/null"]], board)
            rows.append(peer_row(f"export users --format {form} --output /dev/null", times, peer_times, load_before,
                                 load_averages(), target=False))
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
