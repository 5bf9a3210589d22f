#!/usr/bin/env python3
"""Start-up table from run-startup's lines
"<kind> <notes> <ms> <peak RSS kB> <peak anonymous kB> <CPU ms>"; kind is app,
floor or before (another build's program, run in the same rounds)."""
import statistics
import sys
from collections import defaultdict

# Time aims as a ratio to the floor; memory aim as MB of anonymous memory above it.
TIME_AIMS = {1: 1.2, 10000: 1.2, 100000: 1.5}
ANON_AIM_MB = {100000: 25}


def spread(values):
    """Median and the range around it, as "median (min-max)"."""
    return "%.0f (%.0f-%.0f)" % (statistics.median(values), min(values), max(values))


def main(path):
    times = defaultdict(list)
    anon = defaultdict(list)
    cpu = defaultdict(list)
    for line in open(path):
        parts = line.split()
        if len(parts) != 6:
            print("skipped: " + line.strip(), file=sys.stderr)
            continue
        kind, notes = parts[0], int(parts[1])
        times[(kind, notes)].append(float(parts[2]))
        anon[(kind, notes)].append(int(parts[4]) / 1024)
        cpu[(kind, notes)].append(float(parts[5]))
    print("| notes | Brindlet ms | floor ms | ratio (range of paired ratios) | aim | "
          "anonymous MB Brindlet / floor | above floor | aim |")
    print("|---:|---:|---:|---|---|---:|---:|---|")
    for notes in sorted({n for (k, n) in times if k == "app"}):
        app, floor = times[("app", notes)], times[("floor", notes)]
        ratio = statistics.median(app) / statistics.median(floor)
        paired = [a / f for a, f in zip(app, floor)]
        aim = TIME_AIMS.get(notes)
        time_aim = "<= %.1fx %s" % (aim, "met" if ratio <= aim else "MISSED") if aim else "-"
        app_mb, floor_mb = statistics.median(anon[("app", notes)]), statistics.median(anon[("floor", notes)])
        above = app_mb - floor_mb
        mem_aim = ANON_AIM_MB.get(notes)
        mem_text = "<= %d MB %s" % (mem_aim, "met" if above <= mem_aim else "MISSED") if mem_aim else "-"
        print("| %d | %s | %s | %.2f (%.2f-%.2f) | %s | %.1f / %.1f | %.1f MB | %s |" % (
            notes, spread(app), spread(floor), ratio, min(paired), max(paired), time_aim,
            app_mb, floor_mb, above, mem_text))
    print()
    # CPU time moves less than wall time when other programs share the cores.
    print("| notes | Brindlet CPU ms | floor CPU ms | ratio (range of paired ratios) |")
    print("|---:|---:|---:|---|")
    for notes in sorted({n for (k, n) in cpu if k == "app"}):
        app, floor = cpu[("app", notes)], cpu[("floor", notes)]
        paired = [a / f for a, f in zip(app, floor)]
        print("| %d | %s | %s | %.2f (%.2f-%.2f) |" % (
            notes, spread(app), spread(floor), statistics.median(app) / statistics.median(floor),
            min(paired), max(paired)))
    if any(k == "before" for (k, n) in times):
        print()
        print("| notes | before ms | ratio (range of paired ratios) | after ms | ratio (range of paired ratios) |")
        print("|---:|---:|---|---:|---|")
        for notes in sorted({n for (k, n) in times if k == "before"}):
            floor = times[("floor", notes)]
            cells = []
            for kind in ("before", "app"):
                runs = times[(kind, notes)]
                paired = [a / f for a, f in zip(runs, floor)]
                cells.append("%s | %.2f (%.2f-%.2f)" % (
                    spread(runs), statistics.median(runs) / statistics.median(floor), min(paired), max(paired)))
            print("| %d | %s | %s |" % (notes, cells[0], cells[1]))
    print()
    print("Runs per cell: %d; medians, ranges min-max; each app run paired with a floor run "
          "in the same round." % min(len(v) for v in times.values()))


if __name__ == "__main__":
    main(sys.argv[1])
