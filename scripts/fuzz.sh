#!/usr/bin/env bash
# Builds the scene-loader fuzz target with clang and runs it for a bounded time (default 60 s).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build="${SLIPWAY_FUZZ_BUILD_DIR:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -DSLIPWAY_FUZZ=ON -DSLIPWAY_TESTS=OFF -DSLIPWAY_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target scene_fuzz
work="$(mktemp -d)"
cp tests/fuzz/corpus/* "$work"/
"$build/tests/fuzz/scene_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 "$work"
rm -rf "$work"
