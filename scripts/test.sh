#!/usr/bin/env bash
# The project's whole test run on a fresh machine: setup, the code style check, then each
# configuration in turn: configure, build (warnings are errors), ctest.
#
# Usage: scripts/test.sh [BUILD_DIR]
#   VANTORN_CONFIGS   the configurations, in order (default: "default sanitize"):
#                     default   the normal build in BUILD_DIR, every test
#                     sanitize  the address + undefined-behaviour build in BUILD_DIR-asan of
#                               the code without windows (the pure layers, the server, the
#                               tools and their tests: what reads outside input), and its
#                               unit and network tests
#   VANTORN_SANITIZE_LABELS  ctest labels run under the sanitizers, as a regular expression
#                     (default "unit|network"; empty: every test of that build)
#   VANTORN_SANITIZE=ON      the sanitizer configuration alone, in BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$top/build"}
configs=${VANTORN_CONFIGS:-default sanitize}
if [ "${VANTORN_SANITIZE:-OFF}" = "ON" ]; then
  configs=sanitize-here
fi
jobs=$(nproc)
# The folders of the sanitizer build: everything but the windows and the asset generators.
sanitized="src/core;src/words;src/files;src/calendar;src/net;src/online;server;tools/sim"
sanitized+=";tools/files;tools/calendar;tests/core;tests/words;tests/files;tests/calendar"
sanitized+=";tests/net;tests/online;tests/server;tests/sim;tests/fuzz"

"$top/scripts/setup.sh"
"$top/scripts/format.sh" --check

# Sanitizer findings stop the test that made them, with the whole report in its output.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=0}

for config in $configs; do
  labels=""
  case $config in
    default)
      dir=$build
      options=(-DVANTORN_SANITIZE=OFF -DVANTORN_WERROR=ON -DVANTORN_ONLY=)
      ;;
    sanitize | sanitize-here)
      dir=$build-asan
      [ "$config" = sanitize-here ] && dir=$build
      # GCC's sanitizer instrumentation makes some flow warnings fire on correct code, so
      # this build reports warnings without failing on them (the default build does).
      options=(-DVANTORN_SANITIZE=ON -DVANTORN_WERROR=OFF "-DVANTORN_ONLY=$sanitized")
      labels=${VANTORN_SANITIZE_LABELS-unit|network}
      ;;
    *)
      echo "test.sh: unknown configuration $config" >&2
      exit 2
      ;;
  esac
  start=$SECONDS
  cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  built=$SECONDS
  (cd "$dir" && ctest --output-on-failure -j "$jobs" ${labels:+-L "$labels"})
  echo "test.sh: $config: build $((built - start)) s, tests $((SECONDS - built)) s" \
    "(${labels:-every} test label)"
done
