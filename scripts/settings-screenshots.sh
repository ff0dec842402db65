#!/usr/bin/env bash
# Pictures of the settings screen: every page at 16:9, 4:3, 20:9 and upright 20:9, opened from the main
# menu by clicking SETTINGS and the page's tab, as a player would.
#   bash scripts/settings-screenshots.sh [OUT_DIR]     (default /tmp/slipway-settings)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-/tmp/slipway-settings}"
game="$root/build/slipway"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for page in Sound Graphics Controls Keyboard Gamepad; do
  cat > "$work/$page.json" <<JSON
{ "events": [
  { "frame": 10, "do": "pointerDown", "target": "SettingsButton" }, { "frame": 11, "do": "pointerUp" },
  { "frame": 20, "do": "pointerDown", "target": "${page}Tab" }, { "frame": 21, "do": "pointerUp" } ] }
JSON
  for size in 1280x720 1024x768 2400x1080 1080x2340; do
    "$game" --headless --log-level error --data-dir "$work/data" --scene 1 --frames 40 --size "$size" \
      --script "$work/$page.json" --screenshot "$out/settings-$page-$size.png"
  done
done
echo "pictures in $out"
