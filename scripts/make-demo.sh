#!/usr/bin/env bash
# Lays out a demo program folder: launcher, stand-in emulator, ROM archives, snapshots, icons.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 <build folder> <demo folder>" >&2
  exit 2
fi
build="$1"
demo="$2"
for f in "$build/QuorvantixUI" "$build/standin/Quorvantix" "$build/tools/make-demo-folder"; do
  [ -x "$f" ] || { echo "missing $f: build the project first" >&2; exit 1; }
done
mkdir -p "$demo"
# Copy beside, then rename, so a copy still running from an earlier demo does not block the update.
for f in "$build/QuorvantixUI" "$build/standin/Quorvantix"; do
  cp "$f" "$demo/.$(basename "$f").new"
  mv -f "$demo/.$(basename "$f").new" "$demo/$(basename "$f")"
done
"$build/tools/make-demo-folder" "$demo"
echo "Demo folder ready: $demo"
