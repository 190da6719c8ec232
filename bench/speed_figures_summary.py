"""Prints what bench/speed-figures measured in the folder given: min / median /
max over the rounds of each figure."""
import collections
import glob
import json
import os
import re
import statistics
import sys

SCENE = re.compile(r"(S\d+_[A-Za-z_]+?)(?:\+|/|$)")
ENDLESS_BENCH = re.compile(r"BM_([A-Za-z]+)Frame")
# The endless benches are named after their scene without its number.
ENDLESS = {"BoatOld": "S7_BoatOld", "KayakRiver": "S8_KayakRiver", "EndlessRoad": "S9_EndlessRoad",
           "EndlessTrail": "S11_EndlessTrail", "PowerUpPark": "S10_PowerUpPark"}
MICROSECONDS = {"ns": 1e-3, "us": 1.0, "ms": 1e3}


def spread(values, form="%.2f"):
    v = sorted(values)
    return " / ".join(form % x for x in (v[0], statistics.median(v), v[-1]))


def scene_of(name):
    m, e = SCENE.search(name), ENDLESS_BENCH.match(name)
    label = m.group(1) if m else ENDLESS.get(e.group(1), e.group(1)) if e else name
    return label + (" + 500 boxes" if "500boxes" in name else "")


def read(path):
    with open(path) as f:
        return f.read()


def benchmarks(pattern):
    for path in sorted(glob.glob(pattern)):
        try:
            yield from json.loads(read(path))["benchmarks"]
        except (OSError, ValueError, KeyError) as e:
            print("(%s left out: %s)" % (os.path.basename(path), e))


def headless(out):
    frames = collections.defaultdict(list)
    for pattern in ("/frame.*.json", "/endless.*.json"):
        for b in benchmarks(out + pattern):
            if b.get("aggregate_name") == "median":  # of the bench's repetitions
                frames[scene_of(b["name"])].append(b["real_time"] * MICROSECONDS[b["time_unit"]])
    print("\n== headless frame, us")
    for k, v in frames.items():
        print("%-30s %s" % (k, spread(v)))


def races(out):
    seconds, mb = collections.defaultdict(list), collections.defaultdict(list)
    for path in sorted(glob.glob(out + "/race.*.txt")):
        for line in read(path).splitlines():
            p = line.split()
            if len(p) == 3 and p[0].startswith("S"):
                seconds[p[0]].append(float(p[1]))
                mb[p[0]].append(int(p[2]) / 1024)
    print("\n== 1,000 m race as a process, s (peak MB)")
    for k, v in seconds.items():
        print("%-30s %s   (%s MB)" % (k, spread(v), spread(mb[k], "%.0f")))


def peer(out):
    ours, race, remove = [], [], []
    for path in sorted(glob.glob(out + "/peer.*.txt")):
        m = re.search(r"ours +([\d.]+) us +peer race +([\d.]+) us +peer race-remove_all +([\d.]+)", read(path))
        if m:
            for column, value in zip((ours, race, remove), m.groups()):
                column.append(float(value))
    if not ours:
        return
    print("\n== peer, us a frame")
    print("%-30s %s" % ("ours S1", spread(ours)))
    print("%-30s %s" % ("peer race", spread(race)))
    print("%-30s %s" % ("peer race-remove_all", spread(remove)))
    m = statistics.median(ours)
    print("ratio of medians: %.1fx (race-remove_all %.1fx); by round %s" % (
        statistics.median(race) / m, statistics.median(remove) / m,
        " ".join("%.1f" % (p / o) for p, o in zip(race, ours))))


def window(out):
    figures = collections.defaultdict(lambda: collections.defaultdict(list))
    for b in benchmarks(out + "/window.*.json"):
        for c in ("median_ms", "p95_ms", "median_fps", "fragments", "cpu_ms_all_threads"):
            if c in b:
                figures[scene_of(b["name"])][c].append(b[c])
    if not figures:
        return
    print("\n== window: median ms | p95 ms | median fps | fragments a frame | CPU ms a frame, all threads")
    for k, d in figures.items():
        print("%-30s %s | %s | %s | %.2f M | %.1f" % (
            k, spread(d["median_ms"], "%.1f"), spread(d["p95_ms"], "%.1f"), spread(d["median_fps"], "%.0f"),
            statistics.median(d["fragments"]) / 1e6, statistics.median(d["cpu_ms_all_threads"])))


def startup(out):
    ms = collections.defaultdict(list)
    for b in benchmarks(out + "/startup.*.json"):
        if "median_ms" in b:
            ms[b["name"].replace("BM_Startup/", "").replace("/manual_time", "")].append(b["median_ms"])
    if not ms:
        return
    print("\n== start-up to the first frame, ms (each round: the median of its launches)")
    for k, v in ms.items():
        print("%-30s %s" % (k, spread(v, "%.0f")))


def main(out):
    print("\nmin / median / max over the rounds; load at each step in %s/load.txt" % out)
    for part in (headless, races, peer, window, startup):
        part(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
