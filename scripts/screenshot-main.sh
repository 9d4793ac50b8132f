#!/usr/bin/env bash
# Screenshot of the main window under Xvfb with a demo-like program folder.
# Usage: scripts/screenshot-main.sh [build dir] [output png] [display]
set -euo pipefail
build="${1:-build}"
out="${2:-main-window.png}"
display="${3:-:94}"
work="$(mktemp -d)"
trap 'kill "$app_pid" "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
app_pid=""
xvfb_pid=""

cp "$build/QuorvantixUI" "$work/"
# A fake emulator that prints an invented catalogue with CR LF line ends.
{
  printf 'Quorvantix: A Retro 3D-Era Arcade Emulator (Version 0.3a)\r\n'
  printf '\r\nROM Set         Title\r\n-------         -----\r\n'
  for entry in "nebula|Nebula Drifters" "tundra|Tundra Rally Championship" "orbit|Orbit Strike" \
               "copper|Copper Canyon Racer" "lumen|Lumen Knights" "vortex|Vortex Pinball Deluxe" \
               "marble|Marble Tempest" "skyfort|Skyfort Defender"; do
    printf '%-16s%s\r\n' "${entry%%|*}" "${entry#*|}"
  done
} > "$work/catalogue.txt"
printf '#!/bin/sh\nexec cat "$(dirname "$0")/catalogue.txt"\n' > "$work/Quorvantix"
chmod +x "$work/Quorvantix"
mkdir -p "$work/ROMs" "$work/Snaps" "$work/Icons"
for rom in copper lumen nebula orbit; do echo demo > "$work/ROMs/$rom.zip"; done
convert -size 640x480 gradient:'#3a1c71'-'#ffaf7b' -font DejaVu-Sans-Bold -pointsize 48 -fill white \
  -gravity center -annotate +0+0 'COPPER CANYON' "$work/Snaps/copper.jpg"
convert -size 32x32 xc:'#d9822b' -fill white -draw "circle 16,16 16,6" "$work/Icons/copper.ico"

Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
DISPLAY="$display" "$work/QuorvantixUI" >/dev/null 2>&1 &
app_pid=$!
sleep 3
DISPLAY="$display" import -window root "$out"
echo "screenshot: $out"
