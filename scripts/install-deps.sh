#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test. Idempotent: it asks apt
# only for what is missing, and refreshes the package lists first when something is.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libepoxy-dev libegl-dev libstb-dev libglm-dev
  libbullet-dev librecast-dev libopenal-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev
  libfmt-dev libspdlog-dev xvfb xauth desktop-file-utils appstream
)
# `make fuzz` builds the fuzz targets with clang and libFuzzer.
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
