#!/usr/bin/env bash
# Keeps the heavy third-party headers where they belong (a second or so; fails before anything is built):
# - CLI11 is the command-line parser behind engine/app/CommandLine.cpp only; games describe their options
#   with CommandLineOptions.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
cli=$(git grep -n -E '#include\s*[<"]CLI/' -- '*.cpp' '*.hpp' ':!engine/app/CommandLine.cpp' || true)
if [ -n "$cli" ]; then
  echo "check-includes: CLI11 is included outside engine/app/CommandLine.cpp (add options through CommandLineOptions):" >&2
  echo "$cli" | sed 's/^/  /' >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "check-includes: third-party headers stay where they belong"
exit "$status"
