#!/usr/bin/env bash
# The docs' machine pictures (docs/screenshots/machine-*.jpg): each machine at work while the bot plays
# the level that uses it, from a copy of the content in which that machine's first camera angle is an
# orbit brought in close (its mode, distance, start angles and look-at point changed; nothing else).
#
#   scripts/machine-screenshots.sh [SLIPWAY] [CONTENT] [OUT] [SUFFIX]
#
# SLIPWAY is the game (default build/slipway), CONTENT its content folder (default content), OUT where the
# JPEGs go (default docs/screenshots), SUFFIX goes after the name ("-before" for an older build's
# greybox machines, rendered the same way from that build's own content). Needs python3 and ImageMagick.
# SLIPWAY_MACHINES picks some of them by name (default all); SLIPWAY_JOBS runs that many at once (2).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
game="$(realpath "${1:-$here/build/slipway}")"
content="$(realpath "${2:-$here/content}")"
out="$(realpath "${3:-$here/docs/screenshots}")"
suffix="${4:-}"
jobs="${SLIPWAY_JOBS:-2}"
work="$(mktemp -d)"
[[ -n "${SLIPWAY_KEEP:-}" ]] || trap 'rm -rf "$work"' EXIT

# name  level  frame  prefab  look-at (from the angle's object)  distance  orbit x  orbit y
machines=(
  "roof-crane       1  300 RoofCrane.json         ../../Body/Trolley  24  30 24"
  "magnet-arm       2  360 MagnetArmMachine.json  ../../Turret        17 -35 28"
  "welding-arm      2  640 WeldingArmMachine.json ../../Turret        14 -40 26"
  "claw-arm         3  540 ClawArmMachine.json    ../../Turret        17 -35 28"
  "road-roller      3 2040 RoadRoller.json        .                    9 -140 22"
  "fixed-crane      4 1140 FixedCrane.json        ../../Turret        24 -35 26"
  "lifter           4  240 Lifter.json            ../../Platform      12 -35 22"
  "paint-crane      5  700 PaintCrane.json        ../../Mast/Turret   16 140 30"
  "rail-mover       6  360 rail_mover.json        ../../CameraPoint   24 -30 30"
  "amphibious-tank  6 2500 AmphibiousTank.json    ../../CameraPoint   11 -140 22"
  "truck            8  300 RoadVehicle.json       .                   12 -140 22"
)

render() {
  local name=$1 level=$2 frame=$3 prefab=$4 look=$5 distance=$6 ox=$7 oy=$8
  local copy="$work/$name/content"
  mkdir -p "$work/$name"
  cp -r "$content" "$copy"
  python3 - "$copy/prefabs/machines/$prefab" "$look" "$distance" "$ox" "$oy" <<'PY'
import json, sys
path, look, distance, ox, oy = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
text = open(path).read()
# The prefabs carry // comments; drop them outside strings.
out, i, quoted = [], 0, False
while i < len(text):
    c = text[i]
    if quoted:
        out.append(c)
        if c == "\\":
            out.append(text[i + 1]); i += 2; continue
        quoted = c != '"'
    elif c == '"':
        quoted = True; out.append(c)
    elif text.startswith("//", i):
        while i < len(text) and text[i] != "\n": i += 1
        continue
    else:
        out.append(c)
    i += 1
doc = json.loads("".join(out))
def angles(o):
    if isinstance(o, dict):
        if o.get("name") == "CameraAngles": return o
        o = list(o.values())
    if isinstance(o, list):
        for v in o:
            if (found := angles(v)) is not None: return found
    return None
first = angles(doc)["children"][0]
view = next(c for c in first["components"] if c["type"] == "MyVehicleViewConfig")
view.update(mode="Orbit", distance=distance, startOrbitX=ox, startOrbitY=oy,
            minDistance=min(distance, view.get("minDistance", distance)), maxDistance=max(60, distance))
if look == ".": view.pop("lookAtPoint", None)
else: view["lookAtPoint"] = {"path": look}
json.dump(doc, open(path, "w"), indent=1)
PY
  # The hook view's inset off, as for the level cards, so the picture is the machine's.
  mkdir -p "$work/$name/data/config"
  echo '{ "hookView": false }' >"$work/$name/data/config/preferences.json"
  "$game" --headless --content "$copy" --data-dir "$work/$name/data" --autoplay --level "$level" \
    --frames "$frame" --size 1280x720 --shadows on --screenshot "$work/$name/shot.png" >"$work/$name/log" 2>&1 || true
  # The run stops before the level ends, which the bot reports as an error; the picture is what counts.
  [[ -s "$work/$name/shot.png" ]] ||
    { echo "machine-screenshots: $name made no picture; its log ends:" >&2; tail -5 "$work/$name/log" >&2; return 1; }
  convert "$work/$name/shot.png" -quality 85 "$out/machine-$name$suffix.jpg"
  [[ -n "${SLIPWAY_KEEP:-}" ]] || rm -rf "$copy"
  echo "machine-$name$suffix.jpg (level $level, frame $frame)"
}

mkdir -p "$out"
running=0
status=0
for m in "${machines[@]}"; do
  read -r name level frame prefab look distance ox oy <<<"$m"
  if [[ -n "${SLIPWAY_MACHINES:-}" && " $SLIPWAY_MACHINES " != *" $name "* ]]; then continue; fi
  render "$name" "$level" "$frame" "$prefab" "$look" "$distance" "$ox" "$oy" &
  running=$((running + 1))
  if ((running >= jobs)); then wait -n || status=1; running=$((running - 1)); fi
done
while ((running > 0)); do wait -n || status=1; running=$((running - 1)); done
exit $status
