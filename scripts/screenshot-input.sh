#!/usr/bin/env bash
# Screenshots of the input page, the input chooser and the advanced options panels under Xvfb.
# Usage: scripts/screenshot-input.sh [build dir] [output folder] [display]
set -euo pipefail
build="${1:-build}"
out="${2:-screenshots-input}"
display="${3:-:97}"
tool="$build/tools/screenshots-input/screenshots-input"
[ -x "$tool" ] || { echo "build the target screenshots-input first" >&2; exit 1; }
mkdir -p "$out"
xvfb_pid=""
app_pid=""
trap 'if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi; if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi' EXIT

Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
for mode in options page page-gun page-raw chooser chooser-raw ff-direct ff-xinput ff-raw ff-keymouse; do
  DISPLAY="$display" "$tool" "$mode" >/dev/null 2>&1 &
  app_pid=$!
  sleep 2.5
  DISPLAY="$display" import -window root "$out/$mode.png"
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  echo "screenshot: $out/$mode.png"
done
