#!/usr/bin/env bash
# Screenshots the stand-in emulator's game window: shot-standin-window.sh <build> <display> <out.png>
set -euo pipefail
build="$1"
display="$2"
out="$3"
Xvfb "$display" -noreset -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
DISPLAY="$display" QT_QPA_PLATFORM=xcb "$build/standin/Quorvantix" "/demo/ROMs/CobaltRun.ZIP" -input-system=xinput &
game=$!
sleep 2
DISPLAY="$display" import -window root "$out"
kill "$game" 2>/dev/null || true
