#!/usr/bin/env bash
# Builds the benchmarks in release mode and prints the table of figures, floors and ratios.
# The benchmark makes its own data in a temporary folder and removes it afterwards.
# Extra arguments go to qvx-bench (for example --runs 11).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh" demo
build="${QVX_BENCH_BUILD_DIR:-$here/build-bench}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target qvx-bench
# Both start-up programs draw on Qt's offscreen platform, so no display is needed.
export QT_QPA_PLATFORM=offscreen
exec "$build/bench/qvx-bench" "$@"
