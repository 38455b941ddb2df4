#!/usr/bin/env bash
# Start-up, memory and frame cost of the game as a player's machine sees it: under Xvfb at
# 1280x720 on Mesa's software rasteriser, several launches, medians. Each round also launches
# the floor (bench/floor: a bare SDL + OpenGL window that compiles one shader and draws one
# triangle a frame, the least any game on this stack costs) and the open games
# extremetuxracer and neverball (Debian packages), interleaved with the game; the script
# prints every figure as game - floor and the ratios against the peers.
#
#   scripts/bench-startup.sh [RUNS]       RUNS launches of each program (default 5)
#   BENCH_INSTALL_PEERS=0 ...             do not install missing peers (by default the script
#                                         installs them with apt when it can: root or sudo)
#   BENCH_MENU_AT=4 BENCH_WINDOW=3 ...    seconds after launch the menu is measured, and for how long
#   BENCH_RUN_AT=12 ...                   seconds after launch the game's run is measured
#   BENCH_BEFORE=path/to/shapegate ...    also measures an earlier build of the game at its menu
#                                         and in a run in every round (columns "before" and
#                                         "before-run"), to show a change
#
# The game is measured twice a round: at its menu, and in a run the autoplay bot plays.
# For every launch: exec -> first presented frame; exec -> first menu frame (the game reports
# its own; for the floor and the peers, the first frame of the first steady run of frames,
# none more than 100 ms apart, after their loading); RssAnon, VmHWM and RssFile at the menu;
# CPU of the whole process (every thread: the rasteriser draws on its own) over the measuring
# window, as a share of a core and per frame the game ran; and the frame-interval median and
# 99th percentile. Frames are timed by a preloaded probe at each buffer swap; the game, which
# does not present a still screen again, reports the intervals of its own frame loop
# (--stats). The machine's load moves the times; the memory figures do not depend on it.
# Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${1:-5}
menuAt=${BENCH_MENU_AT:-4}
window=${BENCH_WINDOW:-3}
runAt=${BENCH_RUN_AT:-12}

if [ -z "${BENCH_INSIDE_XVFB:-}" ]; then
  # The peers are the benchmark's own packages, not the game's: installed here when missing.
  if [ "${BENCH_INSTALL_PEERS:-1}" = 1 ] && { [ ! -x /usr/games/etr ] || [ ! -x /usr/games/neverball ]; }; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo -n"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y extremetuxracer neverball >/dev/null ||
      echo "the peers could not be installed; measuring without the missing ones" >&2
  fi
  cmake --preset default >/dev/null
  cmake --build --preset default --target shapegate shapegate_floor frame_probe exec_timer >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x720x24" env BENCH_INSIDE_XVFB=1 "$0" "$@"
fi

build=$root/build/default
work=$(mktemp -d /tmp/shapegate-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)

# CPU ticks (user + system, all threads) of a process.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
status_kib() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

# measure NAME AT COMMAND...: one launch, measured from AT seconds on; appends
# "name first menu rss hwm rssFile cpu% cpuPerFrame p50 p99" to the results.
measure() {
  local name=$1 at=$2
  shift 2
  local dir=$work/$name-$RANDOM
  mkdir -p "$dir/home"
  : >"$dir/frames"
  HOME=$dir/home FRAME_PROBE_OUT=$dir/frames LD_PRELOAD=$build/bench/libframe_probe.so \
    "$build/bench/exec_timer" "$@" >"$dir/out" 2>&1 &
  local pid=$!
  sleep "$at"
  local c1 n1 c2 n2 rss hwm file status
  # A game that is gone before it is measured (a crash) is reported and left out of the medians.
  if ! kill -0 $pid 2>/dev/null; then
    status=0
    wait $pid 2>/dev/null || status=$?
    echo "$name ended before it was measured (exit status $status); this launch is left out:" >&2
    tail -n 5 "$dir/out" >&2
    return 0
  fi
  c1=$(cpu_ticks $pid)
  n1=$(wc -l <"$dir/frames")
  sleep "$window"
  c2=$(cpu_ticks $pid)
  n2=$(wc -l <"$dir/frames")
  rss=$(status_kib $pid RssAnon)
  hwm=$(status_kib $pid VmHWM)
  file=$(status_kib $pid RssFile)
  kill -TERM $pid 2>/dev/null || true
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -KILL $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true

  # The game's own report: its first menu frame and how many frames its loop ran.
  local ownMenu ownFps ownP50 ownP99
  ownMenu=$(grep -o 'first menu frame [0-9.]*' "$dir/out" | awk '{ print $4 }' || true)
  ownFps=$(grep -o 'pacing: [0-9.]* frames per second' "$dir/out" | awk '{ print $2 }' || true)
  ownP50=$(grep -o 'interval median [0-9.]*' "$dir/out" | awk '{ print $3 }' || true)
  ownP99=$(grep -o '99th percentile [0-9.]* ms$' "$dir/out" | awk '{ print $3 }' || true)
  awk -v name="$name" -v n1="$n1" -v n2="$n2" -v cpu=$((c2 - c1)) -v hz="$ticks" -v window="$window" \
      -v rss="$rss" -v hwm="$hwm" -v file="$file" -v ownMenu="${ownMenu:-}" -v ownFps="${ownFps:-}" \
      -v ownP50="${ownP50:-}" -v ownP99="${ownP99:-}" '
    function sort(a, n,   i, j, x) {  # insertion sort, 1..n (plain awk has no asort)
      for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j > 0 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
    }
    { t[NR] = $1 / 1e6 }
    END {
      menu = ownMenu
      if (menu == "") {
        # First frame of the first run of 30 frames with no gap over 100 ms.
        for (i = 1; i <= NR && menu == ""; i++) {
          ok = 1
          for (j = i + 1; j <= i + 30 && j <= NR; j++) if (t[j] - t[j - 1] > 100) { ok = 0; break }
          if (ok && i + 30 <= NR) menu = t[i]
        }
      }
      m = 0
      for (i = n1 + 2; i <= n2; i++) d[++m] = t[i] - t[i - 1]
      sort(d, m)
      p50 = m ? d[int(m * 0.5) + 1] : 0
      k = int(m * 0.99)
      p99 = m ? d[k > 0 ? k : 1] : 0
      # The game does not present a still screen again: its loop reports its own intervals.
      if (ownP50 != "") { p50 = ownP50; p99 = ownP99 }
      # Frames the loop ran: the game counts its own (a still menu is not presented again).
      frames = ownFps != "" ? ownFps * window : n2 - n1
      cpuMs = cpu * 1000 / hz
      perFrame = frames > 0 ? cpuMs / frames : 0
      printf "%s %.1f %.1f %.1f %.1f %.1f %.1f %.3f %.2f %.2f\n", name, t[1], menu, rss / 1024, hwm / 1024,
             file / 1024, 100 * cpuMs / (window * 1000), perFrame, p50, p99
    }' "$dir/frames" >>"$work/results"
}

peers=()
[ -x /usr/games/etr ] && peers+=(etr)
[ -x /usr/games/neverball ] && peers+=(neverball)

for round in $(seq "$runs"); do
  echo "round $round of $runs" >&2
  measure floor "$menuAt" "$build/bench/shapegate_floor" --size 1280x720
  if [ -n "${BENCH_BEFORE:-}" ]; then
    measure before "$menuAt" "$BENCH_BEFORE" --size 1280x720 --data-dir "$work/data-before" --set duration=0 --stats
  fi
  measure shapegate "$menuAt" "$build/app/shapegate" --size 1280x720 --data-dir "$work/data" --set duration=0 --stats
  # The same in a run: the bot starts one from the menu and is well into it by then.
  measure shapegate-run "$runAt" "$build/app/shapegate" --size 1280x720 --data-dir "$work/data-run" --set duration=0 \
    --stats --autoplay
  if [ -n "${BENCH_BEFORE:-}" ]; then
    measure before-run "$runAt" "$BENCH_BEFORE" --size 1280x720 --data-dir "$work/data-before-run" --set duration=0 \
      --stats --autoplay
  fi
  for peer in "${peers[@]}"; do measure "$peer" "$menuAt" "/usr/games/$peer"; done
done

# Medians per program; each figure as game - floor; the ratios to the peers.
before=""
[ -n "${BENCH_BEFORE:-}" ] && before=before
beforeRun=""
[ -n "${BENCH_BEFORE:-}" ] && beforeRun=before-run
awk -v peers="${peers[*]}" -v before="$before" -v beforeRun="$beforeRun" '
  # A peer that drew no frames in the window has nothing to compare with.
  function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "n/a" }
  function median(list,   a, i, j, k, x) {
    k = split(list, a, " ")
    for (i = 2; i <= k; i++) { x = a[i]; for (j = i - 1; j > 0 && a[j] + 0 > x + 0; j--) a[j + 1] = a[j]; a[j + 1] = x }
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
  }
  { for (f = 2; f <= 10; f++) v[$1, f] = v[$1, f] " " $f; seen[$1] = 1 }
  END {
    split("first_frame_ms menu_ms RssAnon_MiB VmHWM_MiB RssFile_MiB cpu_%_of_core cpu_ms_per_frame interval_p50_ms interval_p99_ms", label, " ")
    n = split(before " shapegate shapegate-run " beforeRun " floor " peers, names, " ")
    printf "%-18s", "median of runs"
    for (g = 1; g <= n; g++) printf "%14s", names[g]
    printf "%14s\n", "game-floor"
    for (f = 2; f <= 10; f++) {
      printf "%-18s", label[f - 1]
      for (g = 1; g <= n; g++) { med[names[g], f] = median(v[names[g], f]); printf "%14.2f", med[names[g], f] }
      if ("floor" in seen) printf "%+14.2f", med["shapegate", f] - med["floor", f]
      print ""
    }
    if ("floor" in seen && "before" in seen) {
      printf "before - floor: first frame %+.1f ms, menu %+.1f ms, RssAnon %+.1f MiB, VmHWM %+.1f MiB, RssFile %+.1f MiB\n",
             med["before", 2] - med["floor", 2], med["before", 3] - med["floor", 2], med["before", 4] - med["floor", 4],
             med["before", 5] - med["floor", 5], med["before", 6] - med["floor", 6]
    }
    if ("floor" in seen) {
      printf "first frame - floor:          %+.1f ms (goal <= +15)\n", med["shapegate", 2] - med["floor", 2]
      printf "menu - floor first frame:     %+.1f ms (goal <= +40)\n", med["shapegate", 3] - med["floor", 2]
      printf "RssAnon - floor:              %+.1f MiB (goal <= +3)\n", med["shapegate", 4] - med["floor", 4]
      printf "VmHWM - floor:                %+.1f MiB (goal <= +10)\n", med["shapegate", 5] - med["floor", 5]
      printf "RssFile - floor:              %+.1f MiB\n", med["shapegate", 6] - med["floor", 6]
    }
    if ("etr" in seen) {
      printf "first frame / etr:            %s\n", ratio(med["shapegate", 2], med["etr", 2])
      printf "menu / etr:                   %s\n", ratio(med["shapegate", 3], med["etr", 3])
      printf "cpu per frame / etr:          %s\n", ratio(med["shapegate", 8], med["etr", 8])
    }
    if ("neverball" in seen) {
      printf "RssAnon / neverball:          %s\n", ratio(med["shapegate", 4], med["neverball", 4])
      printf "VmHWM / neverball:            %s\n", ratio(med["shapegate", 5], med["neverball", 5])
      printf "RssFile / neverball:          %s\n", ratio(med["shapegate", 6], med["neverball", 6])
    }
  }' "$work/results"
