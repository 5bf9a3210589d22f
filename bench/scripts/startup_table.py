#!/usr/bin/env python3
"""Start-up table from run-startup's lines "<kind> <notes> <ms> <peak RSS kB>"."""
import statistics
import sys
from collections import defaultdict


def main(path):
    times = defaultdict(list)
    rss = defaultdict(list)
    for line in open(path):
        parts = line.split()
        if len(parts) != 4:
            print("skipped: " + line.strip(), file=sys.stderr)
            continue
        kind, notes, ms, kb = parts[0], int(parts[1]), float(parts[2]), int(parts[3])
        times[(kind, notes)].append(ms)
        rss[(kind, notes)].append(kb)
    med = {k: statistics.median(v) for k, v in times.items()}
    mrss = {k: statistics.median(v) for k, v in rss.items()}
    aims = {0: ("floor", 1.2), 500: ("floor", 1.2), 10000: ("floor", 2.5), 100000: ("listfloor", 1.2)}
    print("| notes | Brindlet | compared with | that | ratio | aim | peak RSS (floor) |")
    print("|---:|---:|---|---:|---:|---|---:|")
    for notes in sorted({n for (_, n) in med if _ == "app"}):
        base, aim = aims[notes]
        app = med[("app", notes)]
        ref = med.get((base, notes), med.get(("floor", 0)))
        ratio = app / ref
        label = "minimal wx program" if base == "floor" else "raw listing + tree fill"
        print("| %d | %.0f ms | %s | %.0f ms | %.2f | <= %.1fx %s | %.1f MB (%.1f MB) |" % (
            notes, app, label, ref, ratio, aim, "met" if ratio <= aim else "MISSED",
            mrss[("app", notes)] / 1024, mrss[("floor", notes)] / 1024))
    extra = (mrss[("app", 10000)] - mrss[("floor", 10000)]) / 1024
    print()
    print("Peak RSS with 10,000 notes: %.1f MB above the floor (aim <= 15 MB: %s)." % (
        extra, "met" if extra <= 15 else "MISSED"))
    print("Runs per cell: %d (medians)." % min(len(v) for v in times.values()))


if __name__ == "__main__":
    main(sys.argv[1])
