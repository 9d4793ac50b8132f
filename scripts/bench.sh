#!/usr/bin/env bash
# Builds the benchmarks in release mode and prints the table of figures, floors and ratios.
# The benchmark makes its own data in a temporary folder and removes it afterwards.
# Start-up is timed to the first frame on an X server: an Xvfb of its own on display
# QVX_BENCH_DISPLAY (default :110), stopped at the end; without Xvfb, offscreen.
# Extra arguments go to qvx-bench (for example --runs 11, or --files 200000 for 800,000 ROM files).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh" bench
build="${QVX_BENCH_BUILD_DIR:-$here/build-bench}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target qvx-bench
display="${QVX_BENCH_DISPLAY:-:110}"
args=()
xvfb=""
if command -v Xvfb >/dev/null; then
  Xvfb "$display" -noreset -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
  args=(--display "$display")
fi
"$build/bench/qvx-bench" "${args[@]}" "$@"
