#!/usr/bin/env bash
# Regenerates every model in content/models/ from the generator scripts beside this file. Needs Debian's
# blender and python3-numpy (not needed to build or play: the .glb files are committed). Run it after
# changing a generator or tools/models/lib/, then look at the game and commit the changed .glb files.
set -euo pipefail
cd "$(dirname "$0")"
status=0
for script in $(ls ./*.py 2>/dev/null | sort); do
  if ! blender -b --factory-startup -P "$script" -- "$@" > "/tmp/slipway-model-$(basename "$script").log" 2>&1; then
    echo "build.sh: $script failed; see /tmp/slipway-model-$(basename "$script").log" >&2
    status=1
  else
    grep '^wrote ' "/tmp/slipway-model-$(basename "$script").log" || true
  fi
done
exit $status
