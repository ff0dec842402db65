#!/usr/bin/env bash
# Renders each level's opening view without the UI into content/textures/thumbnails/level_N.jpg (the level
# cards' pictures, 480 pixels wide) and the first level's view at 1280x720 into
# content/textures/backdrop_yard.jpg (the menus' backdrop). Run after the game's art changes; needs a build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
out=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$out" "$data"' EXIT
# The hook view's inset is a second camera, not UI: a picture of the level wants it off.
mkdir -p "$data/config"
echo '{ "hookView": false }' > "$data/config/preferences.json"
"$build/slipway" --thumbnails "$out" --size 1280x720 --data-dir "$data" --log-level error
mkdir -p content/textures/thumbnails
cp "$out"/level_*.jpg content/textures/thumbnails/
cp "$out/yard.jpg" content/textures/backdrop_yard.jpg
du -h content/textures/thumbnails/level_*.jpg content/textures/backdrop_yard.jpg
