#!/usr/bin/env python3
"""Whole-process cost of a conversion through the automation host.

Times `hoopauto Hoopconv.clsTrackset ... ConvertDesign` for DST to PES, JEF,
EXP and VP3 and for PES to DST, at 1k, 100k and 1M stitches, next to `cp` of
the same source and `/bin/true`, all in one interleaved run so that a busy
moment of the machine falls on every case alike. Prints, per conversion, the
median time at each size, the fixed cost (1k time less /bin/true) and the
nanoseconds per stitch from the 100k -> 1M slope, then the ratios the
speed targets are stated in (1k against cp, the 90th percentile against the
median, 1M PES against JEF, the whole 1M time a stitch).

    bench/whole_process.py [--build build] [--rounds 15] [--folder /dev/shm]

The designs and the engine's work folder lie in --folder (a RAM file system
by default, where flushing a file to the disc costs nothing, so the figures are
the engine's own work; give a folder on a disc to see what the durable
replace of the destination adds there). The host runs for a fresh user, so it
reaches the classes registered beside the build it comes from.
"""
import argparse
import os
import random
import shutil
import statistics
import struct
import subprocess
import tempfile
import time

SIZES = (1_000, 100_000, 1_000_000)
TARGETS = ("pes", "jef", "exp", "vp3")
QEP_HEADER = 512
QEP_COLOUR_COUNT_OFFSET = 103


def random_walk_qep(path, stitches, colours=5, seed=1):
    """A random walk of short stitches inside an 80 mm square, with a long
    jump every 500 stitches and the colour changed at equal intervals."""
    rng = random.Random(seed)
    header = bytearray(b" " * QEP_HEADER)
    header[QEP_COLOUR_COUNT_OFFSET:QEP_COLOUR_COUNT_OFFSET + 2] = struct.pack("<h", colours)
    records = bytearray(struct.pack("<Bhh", 5, 0, 0))
    x = y = 0
    per_colour = stitches // colours + 1
    for i in range(stitches):
        kind = 0
        if i and i % per_colour == 0:
            records += struct.pack("<Bhh", 2, x, y)
        if i % 500 == 499:
            kind = 1
            x, y = rng.randint(-400, 400), rng.randint(-400, 400)
        else:
            x = max(-400, min(400, x + rng.randint(-30, 30)))
            y = max(-400, min(400, y + rng.randint(-30, 30)))
        records += struct.pack("<Bhh", kind, x, y)
    records += struct.pack("<Bhh", 6, x, y)
    with open(path, "wb") as f:
        f.write(header + records)


def convert_command(host, source, destination):
    return [host, "Hoopconv.clsTrackset", f"SourceDesign={source}",
            f"DestinationDesign={destination}", "ConvertDesign"]


ENVIRONMENT = dict(os.environ)


def run(command):
    """The command's wall time in ns, or None when it failed or the engine
    gave a result other than 0."""
    start = time.perf_counter_ns()
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=ENVIRONMENT)
    elapsed = time.perf_counter_ns() - start
    if done.returncode != 0 or done.stdout.strip() not in (b"", b"0"):
        print(f"failed: {' '.join(command[2:])}: {done.stdout.strip().decode()}")
        return None
    return elapsed


def prepare(host, folder):
    """Sources for every case: each size as QEP, then DST and PES made from it."""
    sources = {}
    for n in SIZES:
        qep = os.path.join(folder, f"walk{n}.qep")
        random_walk_qep(qep, n)
        for kind in ("dst", "pes"):
            path = os.path.join(folder, f"walk{n}.{kind}")
            if run(convert_command(host, qep, path)) is not None:
                sources[(kind, n)] = path
    return sources


def cases(host, folder, sources):
    out = {"/bin/true": ["/bin/true"]}
    for n in SIZES:
        dst = sources[("dst", n)]
        out[f"cp dst {n}"] = ["cp", dst, os.path.join(folder, "copy.dst")]
        for t in TARGETS:
            out[f"dst->{t} {n}"] = convert_command(host, dst, os.path.join(folder, f"out{n}.{t}"))
        if ("pes", n) in sources:
            out[f"pes->dst {n}"] = convert_command(host, sources[("pes", n)],
                                                   os.path.join(folder, f"back{n}.dst"))
    return out


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def print_ratios(times, median):
    """The ratios the speed targets are stated in: at 1k stitches each case
    against `cp` of its source and its own 90th percentile against its median;
    at 1M stitches PES against JEF output, and each case's whole time a stitch."""
    small, big = SIZES[0], SIZES[-1]
    cp = median.get(f"cp dst {small}")
    print(f"{'case':<10}{'1k / cp':>9}{'1k p90/median':>15}{'1M ns/stitch':>14}")
    for kind in [f"dst->{t}" for t in TARGETS] + ["pes->dst"]:
        m, v, whole = median.get(f"{kind} {small}"), times.get(f"{kind} {small}"), median.get(f"{kind} {big}")
        if None in (m, cp, whole) or not v or None in v:
            print(f"{kind:<10} n/a")
            continue
        print(f"{kind:<10}{m / cp:>9.2f}{percentile(v, 0.9) / m:>15.2f}{whole / big:>14.1f}")
    pes, jef = median.get(f"dst->pes {big}"), median.get(f"dst->jef {big}")
    if pes and jef:
        print(f"1M dst->pes / dst->jef: {pes / jef:.2f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--folder", default="/dev/shm" if os.path.isdir("/dev/shm") else None)
    args = parser.parse_args()
    host = os.path.abspath(os.path.join(args.build, "bin", "hoopauto"))
    folder = tempfile.mkdtemp(prefix="hoop-whole-process-", dir=args.folder)
    for name in ("home", "appdata"):
        os.mkdir(os.path.join(folder, name))
    ENVIRONMENT.update(HOME=os.path.join(folder, "home"), APPDATA=os.path.join(folder, "appdata"))
    for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME"):
        ENVIRONMENT.pop(name, None)
    print(f"designs and work folder in {folder}")
    try:
        sources = prepare(host, folder)
        table = cases(host, folder, sources)
        times = {name: [] for name in table}
        for _ in range(args.rounds):
            for name, command in table.items():
                times[name].append(run(command))
        median = {name: None if None in v else statistics.median(v) for name, v in times.items()}
        true_ns = median["/bin/true"]
        print(f"/bin/true: {true_ns / 1e6:.2f} ms (median of {args.rounds})")
        print(f"{'case':<10}{'1k ms':>9}{'100k ms':>10}{'1M ms':>10}{'fixed ms':>10}{'ns/stitch':>11}")
        for kind in ["cp dst"] + [f"dst->{t}" for t in TARGETS] + ["pes->dst"]:
            small, mid, big = (median.get(f"{kind} {n}") for n in SIZES)
            if None in (small, mid, big):
                print(f"{kind:<10} n/a (a size failed)")
                continue
            slope = (big - mid) / (SIZES[2] - SIZES[1])
            print(f"{kind:<10}{small / 1e6:>9.2f}{mid / 1e6:>10.2f}{big / 1e6:>10.2f}"
                  f"{(small - true_ns) / 1e6:>10.2f}{slope:>11.1f}")
        print_ratios(times, median)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
