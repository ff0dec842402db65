#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for a bounded time: `bash scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]` (default 15 s, all).
# Each starts from seeds taken from content/ (and tools/fuzz/make_seeds.py for the kinds content/ has no
# small example of). A crash, leak, hang or out-of-memory fails the script; libFuzzer leaves the input
# that did it as crash-*/leak-*/timeout-*/oom-* in $SLIPWAY_FUZZ_ARTIFACTS (default build-fuzz/artifacts).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-15}"
shift || true
build="${SLIPWAY_FUZZ_BUILD_DIR:-build-fuzz}"
artifacts="${SLIPWAY_FUZZ_ARTIFACTS:-$build/artifacts}"
all=(scene_fuzz content_json_fuzz material_fuzz clip_fuzz input_map_fuzz input_script_fuzz image_fuzz font_fuzz
     audio_fuzz store_fuzz gltf_fuzz)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

CC=clang CXX=clang++ cmake -S . -B "$build" -DSLIPWAY_FUZZ=ON -DSLIPWAY_TESTS=OFF -DSLIPWAY_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${SLIPWAY_FUZZ_JOBS:-$(nproc)}" --target "${targets[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$artifacts"
python3 tools/fuzz/make_seeds.py "$work/made"

# seeds TARGET FILE... : copies the files into the target's corpus
seeds() {
  local dir="$work/$1"
  shift
  mkdir -p "$dir"
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$dir/$(echo "$f" | tr '/' '_')"; done
  return 0
}
deep() {  # a scene nested $1 levels deep, past the reader's limit
  local open="" close="" i
  for ((i = 0; i < $1; i++)); do open+='{"children":['; close+=']}'; done
  printf '{"objects":[%s%s]}' "$open" "$close"
}
seeds scene_fuzz content/scenes/*.json $(find content/prefabs -name '*.json') tests/fuzz/corpus/*
deep 300 > "$work/scene_fuzz/deep.json"
seeds content_json_fuzz content/*.json content/anim/*.json content/materials/*.json tests/fuzz/corpus/*
seeds material_fuzz content/materials/*.json
seeds clip_fuzz content/anim/*.json
seeds input_map_fuzz content/input.json
seeds input_script_fuzz tests/e2e/data/*.json
seeds image_fuzz content/textures/*.png
seeds font_fuzz "$work/made/tiny.ttf"
seeds audio_fuzz "$work/made/tiny.wav"
seeds store_fuzz "$work/made/pending.store" "$work/made/database.store"
# The model target reads its first byte as the choice: even for .glb, odd for .gltf.
seeds gltf_fuzz "$work/made/triangle.gltf.model" "$work/made/triangle.glb.model"
for f in $(find content/models -name '*.glb' -size -64k 2>/dev/null | head -8); do
  { printf '\0'; cat "$f"; } > "$work/gltf_fuzz/$(basename "$f")"
done

max_len() {
  case "$1" in
    scene_fuzz) echo 131072 ;;  # room for nesting far past the depth limit
    image_fuzz | content_json_fuzz | gltf_fuzz) echo 65536 ;;
    store_fuzz) echo 16384 ;;
    *) echo 8192 ;;
  esac
}

failed=()
for t in "${targets[@]}"; do
  echo "== $t: ${seconds} s"
  # A fixed seed (SLIPWAY_FUZZ_SEED, default 1; 0 picks one at random) makes a run repeatable: the same
  # binary and seeds try the same inputs in the same order, so a finding can be reproduced and CI's answer
  # does not change from one run to the next.
  if ! "$build/tests/fuzz/$t" -seed="${SLIPWAY_FUZZ_SEED:-1}" -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$t-" "$work/$t" 2> "$work/$t.log"; then
    failed+=("$t")
    tail -60 "$work/$t.log"
  else
    grep -E "^stat::number_of_executed_units|^stat::new_units_added|Done [0-9]+ runs" "$work/$t.log" || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $artifacts)"
  exit 1
fi
echo "fuzzing: ${#targets[@]} targets ran ${seconds} s each without a fault"
