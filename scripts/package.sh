#!/usr/bin/env bash
# Builds the Debian package of the game: a Release build as a packager makes it (no tests, no
# benchmarks, warnings not errors), then `cpack -G DEB`. Prints the .deb's path; with
# --check also runs lintian, desktop-file-validate and appstreamcli on it.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1
# dpkg-shlibdeps works out the package's library dependencies; lintian checks the result.
if [ "$check" = 1 ]; then scripts/install-deps.sh dpkg-dev lintian; else scripts/install-deps.sh dpkg-dev; fi
build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHAPEGATE_BUILD_TESTS=OFF -DSHAPEGATE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j 8
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/shapegate_*.deb | head -1)
echo "$deb"
if [ "$check" = 1 ]; then
  staged=$(mktemp -d)
  trap 'rm -rf "$staged"' EXIT
  dpkg-deb -x "$deb" "$staged"
  desktop-file-validate "$staged/usr/share/applications/shapegate.desktop"
  appstreamcli validate --no-net "$staged"/usr/share/metainfo/*.metainfo.xml
  lintian --tag-display-limit 0 "$deb" || true
fi
