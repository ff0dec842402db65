#!/usr/bin/env bash
# Installs a built tree into a scratch prefix and checks it as a user's machine would see it: the
# installed game runs headless from another folder with its installed content, the desktop entry and
# AppStream metainfo validate, the man page is there, and a .deb package builds.
# Usage: scripts/check-install.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-${SLIPWAY_BUILD_DIR:-build}}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"

cmake --install "$build" --prefix "$prefix" > "$scratch/install.log"
test -x "$prefix/bin/slipway"
test -f "$prefix/share/slipway/content/build.json"
test -f "$prefix/share/man/man6/slipway.6"
test -f "$prefix/share/icons/hicolor/256x256/apps/slipway.png"
test -f "$prefix/share/icons/hicolor/scalable/apps/slipway.svg"

# From another folder, with the source tree out of reach of the default path: the binary must find the
# installed content beside itself.
mkdir -p "$scratch/elsewhere"
(cd "$scratch/elsewhere" && "$prefix/bin/slipway" --headless --scene 4 --frames 60 --data-dir "$scratch/data" \
  --log-level info > "$scratch/run.log" 2>&1) || { cat "$scratch/run.log"; exit 1; }
(cd "$scratch/elsewhere" && "$prefix/bin/slipway" --validate --data-dir "$scratch/data" > "$scratch/validate.log" 2>&1) \
  || { cat "$scratch/validate.log"; exit 1; }

desktop-file-validate "$prefix/share/applications/io.slipway.Slipway.desktop"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/io.slipway.Slipway.metainfo.xml"
man -l "$prefix/share/man/man6/slipway.6" > /dev/null 2>&1 || groff -man -Tutf8 "$prefix/share/man/man6/slipway.6" > /dev/null

(cd "$build" && cpack -G DEB -B "$scratch/deb" > "$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
deb="$(ls "$scratch"/deb/*.deb)"
dpkg-deb --field "$deb" Depends | tee "$scratch/depends.txt"
grep -q libsdl2 "$scratch/depends.txt"
echo "check-install: installed game runs from $prefix; desktop entry, metainfo and $(basename "$deb") are good"
