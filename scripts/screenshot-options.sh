#!/bin/sh
# Screenshots of the options dialog under a private Xvfb display: scripts/screenshot-options.sh [build] [out] [display]
set -e
BUILD=${1:-build}
OUT=${2:-$BUILD/screenshots-options}
DISPLAY_NUMBER=${3:-:96}
cmake --build "$BUILD" --target screenshots-options
Xvfb "$DISPLAY_NUMBER" -screen 0 1280x900x24 >/dev/null 2>&1 &
XVFB_PID=$!
trap 'kill $XVFB_PID' EXIT
sleep 1
DISPLAY=$DISPLAY_NUMBER QT_QPA_PLATFORM=xcb "$BUILD/tools/screenshots-options/screenshots-options" "$OUT"
DISPLAY=$DISPLAY_NUMBER import -window root "$OUT/last-screen.png" || true
echo "screenshots in $OUT"
