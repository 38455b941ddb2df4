#!/usr/bin/env bash
# Does the game's memory stay flat in a window over a long session? The real game, in a real
# window under Xvfb at 1280x720 on Mesa's software rasteriser, plays with the autoplay bot
# (runs, results, menus, runs again) for MINUTES; every BENCH_SOAK_EVERY seconds it samples the
# bytes malloc has handed out and not had back (mallinfo2, read at a buffer swap by the
# preloaded frame probe) and the process's RssAnon. It prints the samples and each figure's
# change from the first sample after a minute's warm-up (the loading, the first runs) to the
# last, and that change per hour. A figure, not a pass/fail check.
#
#   scripts/bench-soak.sh [MINUTES]        how long to play (default 60; decimals allowed)
#   BENCH_SOAK_EVERY=60 ...                seconds between samples
#   BENCH_SOAK_WARMUP=60 ...               seconds before the first sample that counts
#   BENCH_BUILD=DIR BENCH_NO_BUILD=1 ...   use that build folder as it is (the test suite's short run)
#   BENCH_GAME=path/to/shapegate ...       soak that build of the game instead (an earlier one, to compare)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
minutes=${1:-60}
every=${BENCH_SOAK_EVERY:-60}
warmup=${BENCH_SOAK_WARMUP:-60}
build=${BENCH_BUILD:-$root/build/default}

if [ -z "${BENCH_INSIDE_XVFB:-}" ]; then
  if [ -z "${BENCH_NO_BUILD:-}" ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default --target shapegate frame_probe exec_timer >/dev/null
  fi
  exec xvfb-run -a -s "-screen 0 1280x720x24" env BENCH_INSIDE_XVFB=1 BENCH_BUILD="$build" "$0" "$@"
fi

work=$(mktemp -d /tmp/shapegate-soak.XXXXXX)
trap 'rm -rf "$work"' EXIT
seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')

mkdir -p "$work/home"
HOME=$work/home FRAME_PROBE_OUT=/dev/null FRAME_PROBE_HEAP_OUT=$work/heap FRAME_PROBE_HEAP_EVERY=$every \
  LD_PRELOAD=$build/bench/libframe_probe.so "$build/bench/exec_timer" "${BENCH_GAME:-$build/app/shapegate}" --size 1280x720 \
  --data-dir "$work/data" --set duration=0 --autoplay >"$work/out" 2>&1 &
pid=$!
: >"$work/rss"
start=$(date +%s.%N)
for ((t = every; t <= seconds; t += every)); do
  # Sleep to the sample's time since the launch, whatever the last read cost.
  sleep "$(awk -v s="$start" -v t="$t" -v now="$(date +%s.%N)" 'BEGIN { d = s + t - now; printf "%.3f", (d > 0 ? d : 0) }')"
  if ! kill -0 $pid 2>/dev/null; then
    echo "the game ended after $((t - every)) s; its last lines:" >&2
    tail -n 5 "$work/out" >&2
    exit 1
  fi
  echo "$t $(awk '$1 == "RssAnon:" { print $2 }' /proc/$pid/status)" >>"$work/rss"
done
kill -TERM $pid 2>/dev/null || true
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -KILL $pid 2>/dev/null || true
wait $pid 2>/dev/null || true

# The heap samples are taken at swaps, the RssAnon ones by the clock: pair each RssAnon sample
# with the last heap sample before it.
awk -v warmup="$warmup" -v every="$every" '
  FNR == NR { ht[++nh] = $1 / 1e9; hb[nh] = $2; next }
  {
    t = $1; heap = ""
    for (i = 1; i <= nh && ht[i] <= t + 0.5; i++) heap = hb[i]
    printf "%8.0f s  malloc in use %8.2f MB  RssAnon %7.2f MiB\n", t, heap / 1e6, $2 / 1024
    if (t >= warmup && first == "") { first = t; fh = heap; fr = $2 }
    last = t; lh = heap; lr = $2
  }
  END {
    if (first == "" || last <= first) { print "too short to measure a change (needs samples after the warm-up)"; exit }
    hours = (last - first) / 3600
    printf "from %.0f s to %.0f s: malloc in use %+.2f MB (%+.2f MB an hour), RssAnon %+.2f MiB (%+.2f MiB an hour)\n",
           first, last, (lh - fh) / 1e6, (lh - fh) / 1e6 / hours, (lr - fr) / 1024, (lr - fr) / 1024 / hours
  }' "$work/heap" "$work/rss"
