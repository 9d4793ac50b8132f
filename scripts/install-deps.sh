#!/usr/bin/env bash
# Installs on Debian 12 what is missing for one purpose, so that each script fetches only what it uses:
#   install-deps.sh demo      build and run the launcher (and its demo folder)
#   install-deps.sh test      the above, plus what the test suite, the clang build and the screenshots need
#   install-deps.sh fuzz      clang-14 with its runtime libraries and llvm-symbolizer for the fuzz targets
#   install-deps.sh package   the above build, plus what building and checking the .deb needs
#   install-deps.sh bench     the build, plus Xvfb and the X11 Damage headers that time the first frame
# Several purposes may be given at once.
set -euo pipefail
[ $# -gt 0 ] || set -- demo
build=(cmake g++ make qt6-base-dev libfontconfig-dev qt6-image-formats-plugins libgl-dev qt6-translations-l10n)
pkgs=()
for purpose in "$@"; do
  case "$purpose" in
  demo) pkgs+=("${build[@]}") ;;
  # Xvfb and friends for the screenshots; dbus, AT-SPI and pyatspi for the screen-reader test.
  test) pkgs+=("${build[@]}" clang-14 xvfb xauth imagemagick x11-utils fonts-dejavu-core dbus at-spi2-core
    python3-pyatspi gir1.2-atspi-2.0) ;;
  fuzz) pkgs+=(cmake make qt6-base-dev libgl-dev clang-14 libclang-rt-14-dev llvm-14) ;;
  bench) pkgs+=("${build[@]}" xvfb xauth libx11-dev libxdamage-dev) ;;
  package) pkgs+=("${build[@]}" desktop-file-utils dpkg-dev file lintian appstream xvfb xauth imagemagick x11-utils) ;;
  *)
    echo "usage: $0 [demo|test|fuzz|package|bench]..." >&2
    exit 2
    ;;
  esac
done
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
