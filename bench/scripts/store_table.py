#!/usr/bin/env python3
"""Store benchmark table from store_bench's JSON: each store operation next to
the same query through the raw sqlite3 API, medians of interleaved repetitions."""
import json
import sys

AIM = 1.1


def main(path):
    with open(path) as f:
        data = json.load(f)
    med = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"]
        med[name] = (b["real_time"], b["time_unit"])
    rows = []
    for name, (t, unit) in sorted(med.items()):
        if "_Store/" not in name:
            continue
        raw_name = name.replace("_Store/", "_Raw/")
        if raw_name not in med:
            continue
        op, args = name.split("_Store/")
        op = op.replace("BM_", "").lower()
        parts = args.split("/")
        notes = int(parts[0])
        if op == "search":
            op = "search (hit)" if parts[1] == "1" else "search (miss)"
        raw_t = med[raw_name][0]
        ratio = t / raw_t if raw_t else float("nan")
        rows.append((op, notes, t, raw_t, unit, ratio))
    print("| operation | notes | store | raw sqlite3 | ratio | aim <= %.1fx |" % AIM)
    print("|---|---:|---:|---:|---:|---|")
    for op, notes, t, raw_t, unit, ratio in sorted(rows, key=lambda r: (r[0], r[1])):
        print("| %s | %d | %.3g %s | %.3g %s | %.2f | %s |" % (
            op, notes, t, unit, raw_t, unit, ratio, "met" if ratio <= AIM else "MISSED"))
    parsed = {k: v for k, v in med.items() if "RawParsed" in k}
    if parsed:
        print()
        print("Listing against the raw query plus reading `updated` into a time, as the store must: " + ", ".join(
            "%s notes %.2fx" % (k.split("/")[1], med[k.replace("RawParsed", "Store")][0] / v[0])
            for k, v in sorted(parsed.items(), key=lambda kv: int(kv[0].split("/")[1]))
            if k.replace("RawParsed", "Store") in med))
    listed = {k: v for k, v in med.items() if k.startswith("BM_ListNotes_")}
    if listed:
        print()
        print("The notes list as the main window gets it, sorted in the language's order: " + ", ".join(
            "%s %s notes %.3g %s" % (k.split("_")[2].split("/")[0], k.split("/")[1], v[0], v[1])
            for k, v in sorted(listed.items(), key=lambda kv: (kv[0].split("/")[0], int(kv[0].split("/")[1])))))
    noidx = {k: v for k, v in med.items() if "RawNoIndex" in k}
    if noidx:
        print()
        print("Listing without the covering index (raw): " + ", ".join(
            "%s notes %.3g %s" % (k.split("/")[1], v[0], v[1]) for k, v in sorted(noidx.items(), key=lambda kv: int(kv[0].split("/")[1]))))


if __name__ == "__main__":
    main(sys.argv[1])
