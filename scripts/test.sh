#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit and scenario), then the same
# suite under AddressSanitizer + UndefinedBehaviorSanitizer (leak detection on), then each
# fuzz target for 30 seconds when clang is there, then the web page in headless Chromium when
# the web preset is built (build/web) or SHAPEGATE_WEB=1 asks for it (scripts/web.sh --test
# builds it first; CI does). First, the C++ files changed since the last commit are checked
# against .clang-format (when clang-format is installed).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
cmake --preset default
cmake --build --preset default
ctest --preset default
if [ "${SHAPEGATE_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake --preset sanitize
  cmake --build --preset sanitize
  ctest --preset sanitize
fi
if [ "${SHAPEGATE_SKIP_FUZZ:-0}" != "1" ]; then
  if command -v clang++ >/dev/null; then
    scripts/fuzz.sh "${SHAPEGATE_FUZZ_SECONDS:-30}"
  else
    echo "clang++ not found: the fuzz targets are not run"
  fi
fi
if [ "${SHAPEGATE_WEB:-0}" = "1" ] || [ -f build/web/CMakeCache.txt ]; then
  scripts/web.sh --test
fi
