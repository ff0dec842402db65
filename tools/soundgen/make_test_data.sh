#!/usr/bin/env bash
# Rebuilds the Ogg Vorbis files of tests/engine/audio/data from soundgen's test tones. Run by hand
# when they need to change; the build never runs it. Needs oggenc (Debian package vorbis-tools).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
soundgen="${1:-$root/build/tools/soundgen/soundgen}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$soundgen" --test-tones "$tmp"
for name in tone_440_mono tone_440_660_stereo; do
  oggenc --quiet --quality 4 --discard-comments -o "$root/tests/engine/audio/data/$name.ogg" "$tmp/$name.wav"
done
