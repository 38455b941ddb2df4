#!/usr/bin/python3
"""The headless runner's figures, as a designer checks them before a large study.

    scripts/bench-sim.py [--sim PATH] [--rounds N] [--runs N] [--jobs N] [--replay-runs N]

Prints, each with the machine's load (uptime) when it was taken and the median of --rounds
rounds:
  - a study of --runs Normal runs at a player's pace (--reaction 0.45 --miss-rate 0.01
    --offline) on 1 job and on --jobs jobs (default: every core): runs a second, the runs' own
    game time per wall second (x real time) and per CPU second of every process (x real time
    per core), and the gain of the jobs over one;
  - the runner's start-up (a launch to the menu and quit: wall time, CPU, peak resident memory);
  - replay frame-exactness: --replay-runs runs recorded with --record into one file and played
    back with --replay (0 mismatches when every run went the same way), and the size of a
    recorded run in bytes (mean, median, largest).
Only the standard library; the runner is the build's (build/default/app/shapegate-sim) unless
--sim names another. The figures move with the machine's load (other builds): read them with
the uptime beside them.
"""
import argparse
import json
import os
import re
import resource
import statistics
import subprocess
import sys
import tempfile
import time

PACE = ["--reaction", "0.45", "--miss-rate", "0.01", "--offline"]


def uptime():
    with open("/proc/loadavg", encoding="ascii") as f:
        return "load " + " ".join(f.read().split()[:3])


def child_usage():
    u = resource.getrusage(resource.RUSAGE_CHILDREN)
    return u.ru_utime + u.ru_stime


def run(argv):
    """(wall s, CPU s of the process and every process it waited for, stdout)."""
    before = child_usage()
    start = time.monotonic()
    done = subprocess.run(argv, capture_output=True, stdin=subprocess.DEVNULL)
    wall = time.monotonic() - start
    if done.returncode != 0:
        sys.exit(f"bench-sim: {' '.join(argv)} failed ({done.returncode}):\n{done.stderr.decode(errors='replace')}")
    return wall, child_usage() - before, done.stdout.decode(errors="replace")


def peak_kb(argv):
    """Peak resident memory of one run of argv (wait4's ru_maxrss), in KB."""
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"bench-sim: {' '.join(argv)} failed ({proc.returncode})")
    return usage.ru_maxrss


def study(sim, runs, jobs, rounds, folder):
    report = os.path.join(folder, f"study-{jobs}.json")
    rows = []
    for _ in range(rounds):
        load = uptime()
        wall, cpu, _ = run([sim, "--seed", "1", "--autoplay", "--runs", str(runs), *PACE, "--jobs", str(jobs),
                            "--report-json", report])
        with open(report, encoding="utf-8") as f:
            played = sum(r["seconds"] for r in json.load(f)["runs"])
        rows.append({"load": load, "wall": wall, "cpu": cpu, "played": played})
    med = lambda k: statistics.median(r[k] for r in rows)  # noqa: E731
    wall, cpu, played = med("wall"), med("cpu"), rows[0]["played"]
    print(f"  {jobs:>3} job(s): {runs / wall:7.1f} runs/s, {played / wall:8.0f}x real time, "
          f"{played / cpu:7.0f}x real time per CPU second ({played:.0f} s of runs; median wall {wall:.2f} s, "
          f"CPU {cpu:.2f} s; rounds at {', '.join(r['load'] for r in rows)})")
    return runs / wall


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sim", default=os.path.join(here, "..", "build", "default", "app", "shapegate-sim"))
    parser.add_argument("--rounds", type=int, default=5, help="rounds of each figure; the median is shown (5)")
    parser.add_argument("--runs", type=int, default=300, help="runs of each study (300)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="jobs of the parallel study (cores)")
    parser.add_argument("--replay-runs", type=int, default=1000, help="runs recorded and replayed (1000)")
    args = parser.parse_args()
    sim = os.path.abspath(args.sim)
    if not os.access(sim, os.X_OK):
        sys.exit(f"bench-sim: no runner at {sim} (build it, or give --sim)")
    with tempfile.TemporaryDirectory(prefix="bench-sim-") as folder:
        print(f"{run([sim, '--version'])[2].strip()}, {os.cpu_count()} cores")
        print("Study, Normal at a player's pace (" + " ".join(PACE) + "):")
        one = study(sim, args.runs, 1, args.rounds, folder)
        many = study(sim, args.runs, args.jobs, args.rounds, folder)
        print(f"  gain of {args.jobs} jobs over one: {many / one:.1f}x")

        scenario = os.path.join(folder, "menu.txt")
        with open(scenario, "w", encoding="ascii") as f:
            f.write("launch\nuntil scene=Game timeout 30\nframes 1\nquit\n")
        launch = [sim, "--seed", "1", "--offline", "--report", scenario]
        walls, cpus, peaks, loads = [], [], [], []
        for _ in range(args.rounds):
            loads.append(uptime())
            wall, cpu, _ = run(launch)
            walls.append(wall)
            cpus.append(cpu)
            peaks.append(peak_kb(launch))
        print(f"Start-up (a launch to the menu, then quit): {statistics.median(walls) * 1000:.0f} ms wall, "
              f"{statistics.median(cpus) * 1000:.0f} ms CPU, peak resident {statistics.median(peaks) / 1024:.1f} MiB "
              f"(medians; rounds at {', '.join(loads)})")

        record = os.path.join(folder, "runs.replay")
        load = uptime()
        wall, _, _ = run([sim, "--seed", "1", "--autoplay", "--runs", str(args.replay_runs), *PACE, "--record", record])
        replayed = subprocess.run([sim, "--offline", "--replay", record, "--report"], capture_output=True)
        with open(record, encoding="utf-8") as f:
            recording = json.load(f)
        sizes = [len(json.dumps(r, separators=(",", ":"))) for r in recording["runs"]]
        ok = replayed.returncode == 0
        why = replayed.stderr.decode(errors="replace").strip().splitlines()
        went = re.search(r"run (\d+) \(seed", why[-1]) if why else None
        print(f"Replay ({load}): {args.replay_runs} runs recorded in {wall:.1f} s into {os.path.getsize(record)} bytes; "
              + (f"all {len(sizes)} replayed frame-exact: 0 mismatches" if ok else
                 f"MISMATCH: run {went.group(1) if went else '?'} went otherwise ({why[-1] if why else 'no message'})"))
        print(f"  a recorded run: {statistics.fmean(sizes):.0f} bytes mean, {statistics.median(sizes):.0f} median, "
              f"{max(sizes)} largest (its JSON in the file)")
        sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
