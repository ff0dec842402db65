#!/usr/bin/env bash
# Keeps the heavy third-party headers where they belong (a second or so; fails before anything is built):
# - CLI11 is the command-line parser behind engine/app/CommandLine.cpp only; games describe their options
#   with CommandLineOptions.
# - nlohmann/json.hpp (the full JSON library, the heaviest header the project uses) is included by the .cpp
#   files that read JSON, never by an engine or game header: headers take <nlohmann/json_fwd.hpp>.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
cli=(-E '#include\s*[<"]CLI/' -- '*.cpp' '*.hpp' ':!engine/app/CommandLine.cpp')
if git grep -q "${cli[@]}"; then
  echo "check-includes: CLI11 is included outside engine/app/CommandLine.cpp (add options through CommandLineOptions):" >&2
  git grep -n "${cli[@]}" | sed 's/^/  /' >&2
  status=1
fi
# SceneBuilderDetail.hpp is private to the scene builder's three .cpp files, which all read JSON anyway.
json=(-E '#include\s*[<"]nlohmann/json\.hpp' -- 'engine/*.hpp' 'game/*.hpp' ':!engine/scene/SceneBuilderDetail.hpp')
if git grep -q "${json[@]}"; then
  echo "check-includes: a header includes nlohmann/json.hpp (include <nlohmann/json_fwd.hpp> there, the full header in the .cpp):" >&2
  git grep -n "${json[@]}" | sed 's/^/  /' >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "check-includes: third-party headers stay where they belong"
exit "$status"
