#!/usr/bin/env bash
# Renders the PNG icon sizes from quorvantix-ui.svg (needs rsvg-convert, Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" quorvantix-ui.svg -o "quorvantix-ui-$size.png"
done
