#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. With no display to open a window
# on, it plays a few runs headless with the autoplay bot instead and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
# Every program the README names: the game, the headless runner, the content checker, the benchmarks.
cmake --build --preset default --target shapegate shapegate-sim shapegate-content shapegate_bench
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/default/app/shapegate "$@"
fi
echo "No display found: playing 3 runs headless with the autoplay bot instead (shapegate-sim)."
exec build/default/app/shapegate-sim --autoplay --runs 3 --difficulty Normal --miss-rate 0.03 --report
