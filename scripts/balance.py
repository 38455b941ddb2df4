#!/usr/bin/python3
"""Draws a balancing study of shapegate-sim: speed over score, survival, score distributions and
seconds per block, per difficulty and best-score case, into PNGs and one HTML page.

    scripts/balance.py REPORT.json [REPORT.json ...] --out DIR

Each REPORT is a --report-json of shapegate-sim (one study, or shards put together with
`shapegate-sim merge`); several reports (an Easy, a Normal and an Extreme study, say) are drawn
side by side. Needs matplotlib (Debian: python3-matplotlib).
"""
import argparse
import html
import json
import os
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

ORDER = ["Easy", "Normal, best below 10", "Normal, best 10 to 19", "Normal, best 20 or more", "Extreme"]
# Cases often play alike over long stretches (their tables meet), so each case has a colour, a
# dash and a width of its own: the first drawn widest, so a later line on top of it still lets
# it show at both sides.
STYLES = [
    {"color": "#1f77b4", "linestyle": "-", "linewidth": 4.0, "alpha": 0.55},
    {"color": "#ff7f0e", "linestyle": "-", "linewidth": 3.2, "alpha": 0.75},
    {"color": "#2ca02c", "linestyle": (0, (4, 2)), "linewidth": 1.8},
    {"color": "#d62728", "linestyle": (0, (1, 1.5)), "linewidth": 1.8},
    {"color": "#9467bd", "linestyle": "-", "linewidth": 1.6},
]
NOTE = "Where lines lie on top of each other the cases play alike (their tables meet there)."


def style_of(case, index):
    """A case's own style: the same case looks the same on every page."""
    return dict(STYLES[(ORDER.index(case) if case in ORDER else index) % len(STYLES)])


def case_of(run):
    d = run["difficulty"]
    if d != "Normal":
        return d
    b = run["normalBest"]
    return "Normal, best below 10" if b < 10 else "Normal, best 10 to 19" if b < 20 else "Normal, best 20 or more"


def read_runs(paths):
    runs = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            report = json.load(f)
        if not isinstance(report, dict) or not isinstance(report.get("runs"), list):
            sys.exit(f"balance.py: {path}: not a shapegate-sim report (no 'runs' list)")
        runs.extend(report["runs"])
    return runs


def speed_at(run, score):
    """Seconds per block in force at `score` in this run."""
    speed = run["startSpeed"]
    for step in run["steps"]:
        if step["score"] <= score:
            speed = step["speed"]
    return speed


def groups_of(runs):
    groups = {}
    for run in runs:
        groups.setdefault(case_of(run), []).append(run)
    return {k: groups[k] for k in sorted(groups, key=lambda k: ORDER.index(k) if k in ORDER else len(ORDER))}


def draw(groups, out):
    top = max(max(r["score"] for r in rs) for rs in groups.values())
    xs = list(range(0, top + 1))
    pictures = []

    def save(fig, name, title):
        fig.tight_layout()
        fig.savefig(os.path.join(out, name), dpi=110)
        plt.close(fig)
        pictures.append((name, title))

    fig, ax = plt.subplots(figsize=(8, 4.5))
    for i, (case, rs) in enumerate(groups.items()):
        longest = max(rs, key=lambda r: r["score"])
        ax.step(xs[: longest["score"] + 1], [speed_at(longest, s) for s in xs[: longest["score"] + 1]], where="post",
                label=case, **style_of(case, i))
    ax.set(xlabel="score", ylabel="seconds per block (lower is faster)",
           title="Speed over score (the table in force, along the longest run)")
    ax.grid(alpha=0.3)
    ax.legend()
    save(fig, "speed.png", "Speed over score, per difficulty and best-score case")

    fig, ax = plt.subplots(figsize=(8, 4.5))
    for i, (case, rs) in enumerate(groups.items()):
        ax.plot(xs, [sum(r["score"] >= s for r in rs) / len(rs) for s in xs], label=f"{case} ({len(rs)} runs)",
                **style_of(case, i))
    ax.set(xlabel="score", ylabel="share of runs still alive", title="Survival over score", ylim=(0, 1.02))
    ax.grid(alpha=0.3)
    ax.legend()
    save(fig, "survival.png", "Survival: the share of runs still alive at each score")

    fig, ax = plt.subplots(figsize=(8, 4.5))
    width = max(1, (top + 1) // 40)
    bins = list(range(0, top + width + 1, width))
    for i, (case, rs) in enumerate(groups.items()):
        style = style_of(case, i)
        ax.hist([r["score"] for r in rs], bins=bins, histtype="step", weights=[1 / len(rs)] * len(rs), label=case,
                color=style["color"], linestyle=style["linestyle"], linewidth=style["linewidth"],
                alpha=style.get("alpha", 1.0))
    ax.set(xlabel="final score", ylabel=f"share of runs (bins of {width} points)", title="Score distributions")
    ax.grid(alpha=0.3)
    ax.legend()
    save(fig, "scores.png", "Score distributions")

    fig, ax = plt.subplots(figsize=(8, 4.5))
    for i, (case, rs) in enumerate(groups.items()):
        mean = []
        for s in xs:
            alive = [speed_at(r, s) for r in rs if r["score"] >= s]
            mean.append(statistics.fmean(alive) if alive else float("nan"))
        ax.plot(xs, mean, label=case, **style_of(case, i))
    ax.set(xlabel="score", ylabel="mean seconds per block (lower is faster)",
           title="Seconds per block at each score (over the runs still alive)")
    ax.grid(alpha=0.3)
    ax.legend()
    save(fig, "seconds_per_block.png", "Seconds per block at each score, over the runs that reached it")
    return pictures


def page(groups, pictures, out):
    rows = []
    for case, rs in groups.items():
        scores = [r["score"] for r in rs]
        rows.append(
            "<tr>" + "".join(f"<td>{html.escape(str(v))}</td>" for v in (
                case, len(rs), f"{statistics.fmean(scores):.1f}", statistics.median(scores), max(scores),
                f"{statistics.fmean(r['seconds'] for r in rs):.1f}")) + "</tr>")
    figures = "\n".join(f'<figure><img src="{html.escape(n)}" alt="{html.escape(t)}"><figcaption>{html.escape(t)}'
                        "</figcaption></figure>" for n, t in pictures)
    text = f"""<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Shapegate balancing</title>
<style>body{{font-family:sans-serif;margin:2em;max-width:1100px}} table{{border-collapse:collapse}}
td,th{{border:1px solid #ccc;padding:4px 10px;text-align:right}} td:first-child,th:first-child{{text-align:left}}
figure{{margin:1.5em 0}} img{{max-width:100%}} figcaption{{color:#444}}</style></head><body>
<h1>Shapegate balancing</h1>
<table><tr><th>case</th><th>runs</th><th>mean score</th><th>median</th><th>best</th><th>mean run (s)</th></tr>
{"".join(rows)}</table>
<p>{html.escape(NOTE)}</p>
{figures}
</body></html>
"""
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("reports", nargs="+", help="shapegate-sim --report-json files")
    parser.add_argument("--out", required=True, help="folder for the PNGs and index.html")
    args = parser.parse_args()
    runs = read_runs(args.reports)
    if not runs:
        sys.exit("balance.py: the reports hold no runs")
    os.makedirs(args.out, exist_ok=True)
    groups = groups_of(runs)
    page(groups, draw(groups, args.out), args.out)
    print(os.path.join(args.out, "index.html"))


if __name__ == "__main__":
    main()
