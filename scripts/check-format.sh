#!/usr/bin/env bash
# Checks that the C++ files changed since BASE (default: the last commit, so the uncommitted
# changes) are formatted as .clang-format says. Does nothing without clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
base="${1:-${SHAPEGATE_FORMAT_BASE:-HEAD}}"
if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format is not installed; skipped"
  exit 0
fi
if ! git rev-parse --verify --quiet "$base" >/dev/null; then
  echo "check-format: no revision $base here; skipped"
  exit 0
fi
mapfile -t files < <( { git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.hpp';
                        git ls-files --others --exclude-standard -- '*.cpp' '*.hpp'; } | sort -u)
bad=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "check-format: $f is not formatted (clang-format -i $f)"
    bad=1
  fi
done
echo "check-format: ${#files[@]} changed file(s) looked at"
exit $bad
