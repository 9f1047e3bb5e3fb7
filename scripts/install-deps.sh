#!/usr/bin/env bash
# Installs the Debian packages Penwick needs to build, test and run, skipping
# the ones already installed. Runs apt-get update once, and only when
# something is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config
  libicu-dev libplist-dev libxml2-dev libsqlite3-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev libespeak-ng-dev
  nlohmann-json3-dev libjpeg62-turbo-dev
  libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils
  # The window's tests: a display server without a screen, and a mouse and
  # keyboard driven from the test.
  xvfb xdotool libx11-dev
  # Fonts that stand in for the device's font families (docs/rendering.md).
  fonts-dejavu-core fonts-inter fonts-liberation2 fonts-urw-base35
  fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji fonts-stix
  fonts-comic-neue fonts-ebgaramond fonts-opendin fonts-adf-gillius
  fonts-linuxlibertine fonts-sil-charis fonts-lato fonts-roboto-slab
  fonts-quicksand
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
