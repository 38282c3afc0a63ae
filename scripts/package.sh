#!/usr/bin/env bash
# Builds the Debian packages vantorn and vantorn-club with dpkg-buildpackage -b from a copy
# of the tree (the committed files and the working changes) and checks them with lintian,
# which must report no errors. Takes a full build of the project (without the compiler
# cache's help: the package flags differ), so it is not part of the test command.
# Usage: scripts/package.sh [--from-build BUILD_DIR] [OUT_DIR]
#   OUT_DIR (default build-deb) receives the .deb, .changes and .buildinfo files and
#   lintian.txt. --from-build packages an existing, complete build folder of this tree
#   instead of building (minutes instead of a full build; a check of the packaging only).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--from-build" ]; then
  VANTORN_PREBUILT=$(cd "$2" && pwd)
  export VANTORN_PREBUILT
  export DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}"
  shift 2
fi
out=${1:-"$top/build-deb"}
mkdir -p "$out"
out=$(cd "$out" && pwd)
start=$SECONDS

# A fixed place for the copy, so that a compiler cache can serve a second run.
work="$out/work"
rm -rf "$work"
src="$work/vantorn"
mkdir -p "$src"
(cd "$top" && git ls-files -z --cached --others --exclude-standard | grep -zv '^build' |
  xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$src"

(cd "$src" && dpkg-buildpackage -b -us -uc -j"$(nproc)") >"$out/dpkg-buildpackage.log" 2>&1 || {
  tail -40 "$out/dpkg-buildpackage.log"
  echo "package: dpkg-buildpackage failed (whole log: $out/dpkg-buildpackage.log)" >&2
  exit 1
}
rm -f "$out"/*.deb "$out"/*.changes "$out"/*.buildinfo
cp "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$out"/
built=$SECONDS

status=0
lintian --fail-on error --display-info "$out"/*.changes >"$out/lintian.txt" 2>&1 || status=$?
cat "$out/lintian.txt"
echo "package: $(cd "$out" && ls ./*.deb | tr '\n' ' ')"
echo "package: build $((built - start)) s, lintian $((SECONDS - built)) s; lintian status $status"
exit $status
