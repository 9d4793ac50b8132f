#!/bin/sh
# Screenshots of the gaming window and the error window under Xvfb.
# Usage: scripts/screenshot-launch.sh [build dir] [display] [output dir]
set -eu
BUILD=${1:-build}
DISPLAY_NUM=${2:-:95}
OUT=${3:-$BUILD/screenshots}
mkdir -p "$OUT"
Xvfb "$DISPLAY_NUM" -screen 0 1280x900x24 >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB' EXIT
sleep 1
DISPLAY=$DISPLAY_NUM QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 QVX_SCREENSHOT_DIR=$(cd "$OUT" && pwd) \
    "$BUILD/tests/test_launch" windowsShowTheirTextsUnclipped
ls "$OUT"/launch-*.png
