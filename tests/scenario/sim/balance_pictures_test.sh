#!/bin/bash
# scripts/balance.py over a small study of two cases (Easy, and Normal for a best of 25 from the
# scenario's store): four PNG pictures and one page that shows them with a row per case; a file
# that is not a report is refused with one line and a non-zero exit.
# Usage: balance_pictures_test.sh SHAPEGATE_SIM BALANCE_PY
set -euo pipefail
sim=$(realpath "$1")
balance=$(realpath "$2")
/usr/bin/python3 -c "import matplotlib" 2>/dev/null || { echo "skipped: python3-matplotlib is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

study=(--seed 40 --autoplay --runs 6 --miss-rate 0.05 --offline --jobs 2)
"$sim" "${study[@]}" --difficulty Easy --report-json "$work/easy.json"
printf 'store int BEST_SCORE 25\n' >"$work/best.txt"
"$sim" "${study[@]}" --difficulty Normal --report-json "$work/normal.json" "$work/best.txt"
"$balance" "$work/easy.json" "$work/normal.json" --out "$work/page" >/dev/null

for picture in speed survival scores seconds_per_block; do
  file="$work/page/$picture.png"
  [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "$picture.png is not a PNG"; exit 1; }
  grep -q "<img src=\"$picture.png\"" "$work/page/index.html" || { echo "the page does not show $picture.png"; exit 1; }
done
for case in "<td>Easy</td><td>6</td>" "<td>Normal, best 20 or more</td><td>6</td>"; do
  grep -qF "$case" "$work/page/index.html" || { echo "the page has no row $case"; exit 1; }
done

echo '{"not": "a report"}' >"$work/bad.json"
if "$balance" "$work/bad.json" --out "$work/bad" 2>"$work/err.txt"; then
  echo "a file without runs was drawn"
  exit 1
fi
[ "$(wc -l <"$work/err.txt")" = 1 ] && grep -q "not a shapegate-sim report" "$work/err.txt" ||
  { echo "not one clear line:"; cat "$work/err.txt"; exit 1; }
echo "balance.py drew four pictures and the page for two cases"
