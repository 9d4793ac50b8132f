#!/usr/bin/env bash
# Screenshots of every window in every language at 100 % and 200 % scaling, under a private Xvfb.
# Usage: scripts/screenshots.sh [--dark] <output folder> [build folder] [display]
# --dark takes them with the Fusion style and a dark palette (file names end in -dark).
set -euo pipefail
theme=()
if [ "${1:-}" = --dark ]; then
  theme=(--dark)
  shift
fi
if [ $# -lt 1 ]; then
  echo "usage: $0 [--dark] <output folder> [build folder] [display]" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
build="${2:-$here/build}"
display="${3:-:89}"
cmake --build "$build" --target screenshots standin-emulator make-demo-folder >/dev/null
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

# A program folder with the stand-in emulator and the demo's ROM archives, snapshots and icons.
cp "$build/standin/Quorvantix" "$work/"
"$build/tools/make-demo-folder" "$work" >/dev/null

# One screen large enough for the windows at double size.
Xvfb "$display" -noreset -screen 0 2560x1800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
for scale in 1 2; do
  # A short game run that leaves an error report, so the gaming window and the error window both show.
  DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" LC_ALL=C.UTF-8 \
    QVX_STANDIN_RUN_SECONDS=2 \
    QVX_STANDIN_ERROR='Lost sync with the video board.\nAddress 0x0040 did not answer.\nEmulation stopped.' \
    "$build/tools/screenshots/screenshots" "${theme[@]}" "$work" "$out"
done
