#!/usr/bin/env bash
# Installs what is missing, builds, lays out the demo program folder and starts the launcher there.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh" demo
build="${QVX_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
demo="${QVX_DEMO_DIR:-$build/demo}"
bash "$here/scripts/make-demo.sh" "$build" "$demo"
exec "$demo/QuorvantixUI"
