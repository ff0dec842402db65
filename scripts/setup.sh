#!/usr/bin/env bash
# Installs every Debian package Slipway needs to build, run and test. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git python3
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl1 libgles2
  libbullet-dev libopenal-dev libimgui-dev libsqlite3-dev sqlite3
  nlohmann-json3-dev libglm-dev libstb-dev libcli11-dev libfmt-dev libtinygltf-dev rapidjson-dev libtinyobjloader-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  vorbis-tools
  clang clang-format clang-tidy libclang-rt-14-dev
  xvfb xauth
  desktop-file-utils appstream dpkg-dev file
)

# SLIPWAY_EXTRA_PACKAGES adds packages for this run (CI's install check uses it).
# shellcheck disable=SC2206
PACKAGES+=(${SLIPWAY_EXTRA_PACKAGES:-})

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo > /dev/null 2>&1; then
    SUDO=(sudo)
  else
    # A minimal Debian has no sudo: say exactly what to run as root instead of failing half-way.
    echo "setup: these Debian packages are missing and this user cannot install them (not root, no sudo):" >&2
    echo "  ${missing[*]}" >&2
    echo "setup: as root, run:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "setup: done"
