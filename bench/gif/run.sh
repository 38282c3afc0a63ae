#!/bin/sh
# The GIF encoder on a 250-frame deal beside gifsicle -O3, on one core.
# Usage: bench/gif/run.sh [BUILD_DIR] [OUT.gif]  (OUT.gif keeps the encoded film)
set -e
build=${1:-build}
cmake --build "$build" --target gif_bench >/dev/null
OMP_NUM_THREADS=1 exec taskset -c 0 "$build/bench/gif/gif_bench" ${2:+"$2"}
