#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Safe to run again: it does nothing when everything is present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ make pkg-config
  libglm-dev nlohmann-json3-dev libssl-dev zlib1g-dev
  libcurl4-openssl-dev libcpp-httplib-dev libmcrypt-dev libbullet-dev libarchive-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libgl-dev libgl1-mesa-dri fonts-dejavu-core
  xvfb xauth python3-pil clang
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all build packages are installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "setup: missing packages ${missing[*]} and no sudo to install them" >&2; exit 1; }
  SUDO="sudo"
fi

echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: done"
