#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset, clang) and runs each one on its checked-in
# seeds for SECONDS (default 30; 0 = until stopped or until the flags say). Inputs it finds go
# to build/fuzz/corpus/TARGET and are read again next time; a crash stops with its log.
# usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#   SHAPEGATE_FUZZ_FLAGS: more libFuzzer flags, e.g. "-runs=10000000" or "-jobs=4 -workers=4"
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(admin_file game_data top_scores picture content_check window_file scenario settings_file)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
for t in "${targets[@]}"; do
  dict=fuzz/json.dict
  [ "$t" = picture ] && dict=fuzz/png_jpeg.dict
  [ "$t" = scenario ] && dict=fuzz/scenario.dict
  [ "$t" = settings_file ] && dict=fuzz/sqlite.dict
  mkdir -p "build/fuzz/corpus/$t"
  log="build/fuzz/fuzz_$t.log"
  echo "fuzz_$t: ${seconds}s"
  # shellcheck disable=SC2086
  if ! (cd "build/fuzz" && ./fuzz/fuzz_$t -dict="../../$dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 ${SHAPEGATE_FUZZ_FLAGS:-} "corpus/$t" "../../fuzz/corpus/$t") 2>"$log"; then
    tail -n 60 "$log"
    echo "fuzz_$t failed; the input is in build/fuzz (crash-*, timeout-*, leak-*, oom-*), the log in $log"
    exit 1
  fi
  grep -E "number_of_executed_units|average_exec_per_sec" "$log" | sed 's/^/  /'
done
