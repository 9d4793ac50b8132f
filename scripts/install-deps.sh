#!/usr/bin/env bash
# Installs what building, running and testing the launcher needs on Debian 12
# (clang-14 with its runtime libraries and llvm-symbolizer for the fuzz targets).
set -euo pipefail
pkgs=(cmake g++ make qt6-base-dev qt6-image-formats-plugins libgl-dev xvfb xauth imagemagick x11-utils libx11-dev libxdamage-dev fonts-dejavu-core
  desktop-file-utils dpkg-dev file clang-14 libclang-rt-14-dev llvm-14)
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
