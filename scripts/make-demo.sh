#!/usr/bin/env bash
# Lays out a demo program folder: launcher, stand-in emulator, ROM archives, snapshots, icons.
set -euo pipefail
build="$1"
demo="$2"
mkdir -p "$demo"
cp "$build/QuorvantixUI" "$demo/"
cp "$build/standin/Quorvantix" "$demo/"
if [ -x "$build/tools/make-demo-folder" ]; then
  "$build/tools/make-demo-folder" "$demo"
fi
