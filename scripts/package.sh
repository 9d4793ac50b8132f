#!/usr/bin/env bash
# Builds the Debian package from a release build in its own build folder; prints the .deb's path last.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh" package
build="${QVX_PACKAGE_BUILD_DIR:-$here/build-package}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/quorvantix-ui_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/quorvantix-ui_*.deb)
[ -f "${debs[0]}" ] || { echo "package.sh: no .deb was made in $build" >&2; exit 1; }
echo "${debs[0]}"
