#!/usr/bin/env bash
# Sets up (if needed), builds and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target slipway
exec ./build/slipway "$@"
