#!/usr/bin/env bash
# clang-tidy (Debian's clang-tidy 14) with the project's .clang-tidy over the C++ files a change touches, or
# over every file with --all. Needs a configured build folder for compile_commands.json.
#   scripts/check-tidy.sh [--all] [--build DIR] [--base REV]
# The files checked are those changed since REV: by default the merge base with branch `main` when HEAD
# is not main's own commit (a working branch), else HEAD's first parent (CI on main: the files the last
# landing changed). A changed header is checked through the .cpp of the same name, or else the first
# .cpp that includes it. A clean tree stays clean this way at a few seconds a file; --all takes about
# half an hour on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
base=
all=0
while [ $# -gt 0 ]; do
  case "$1" in
    --all) all=1 ;;
    --build) build="$2"; shift ;;
    --base) base="$2"; shift ;;
    *) echo "check-tidy: unknown argument '$1' (expected --all, --build DIR or --base REV)" >&2; exit 2 ;;
  esac
  shift
done
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy: $build/compile_commands.json is missing: configure the build first (cmake -S . -B $build)" >&2
  exit 2
fi
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "check-tidy: clang-tidy is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi

dirs=('engine/*.cpp' 'game/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'tools/*.cpp')
if [ "$all" -eq 1 ]; then
  mapfile -t files < <(git ls-files "${dirs[@]}" | grep -v -E '^tests/(fuzz|include-fence)/')
else
  if [ -z "$base" ]; then
    if git rev-parse -q --verify main > /dev/null && [ "$(git rev-parse HEAD)" != "$(git rev-parse main)" ]; then
      base=$(git merge-base HEAD main)
    elif git rev-parse -q --verify 'HEAD^1' > /dev/null; then
      base='HEAD^1'
    else
      echo "check-tidy: no earlier commit to compare with; checking every file"
      exec "$0" --all --build "$build"
    fi
  fi
  mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" -- 'engine/*' 'game/*' 'tests/*' 'bench/*' 'tools/*' |
                         grep -E '\.(cpp|hpp)$' | grep -v -E '^tests/(fuzz|include-fence)/' || true)
  declare -A pick=()
  for f in "${changed[@]}"; do
    if [[ "$f" == *.cpp ]]; then
      pick["$f"]=1
    elif [ -f "${f%.hpp}.cpp" ]; then
      pick["${f%.hpp}.cpp"]=1
    else
      user=$(git grep -l -E "#include \"(.*/)?$(basename "$f")\"" -- '*.cpp' ':!tests/fuzz/*' ':!tests/include-fence/*' | head -n 1 || true)
      [ -n "$user" ] && pick["$user"]=1
    fi
  done
  files=("${!pick[@]}")
fi
# tests/fuzz builds with clang alone and tests/include-fence must not compile (its test says so), so
# neither is checked. # Only files the build compiles (a file of a target this configuration leaves out has no command).
mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u | while read -r f; do
  [ -n "$f" ] && grep -q -F "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && echo "$f"; done || true)
if [ ${#files[@]} -eq 0 ]; then
  echo "check-tidy: no C++ file to check"
  exit 0
fi
jobs="${SLIPWAY_TIDY_JOBS:-$(nproc)}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
start=$SECONDS
# Compiler warnings are g++'s to give (-Werror in the build); -w keeps clang's own out of the findings,
# which are the checks' alone.
printf '%s\n' "${files[@]}" |
  xargs -P "$jobs" -n 4 "$tidy" -p "$build" --quiet --warnings-as-errors='*' --extra-arg=-w > "$log" 2>&1 || true
# A header's finding comes once from every file that includes it: each is listed once.
findings=$({ grep -E '^/.*: (warning|error): ' "$log" || true; } | sort -u | wc -l)
if [ "$findings" -gt 0 ]; then
  grep -E -A3 '^/.*: (warning|error): ' "$log" | sed "s|$PWD/||" |
    awk '/^[^ ].*: (warning|error): / { shown = seen[$0]++ ? 0 : 1 } shown' >&2
  echo "check-tidy: $findings findings in ${#files[@]} files ($((SECONDS - start)) s); fix them or, for a false" \
       "positive, add NOLINT(check-name) with the reason on that line" >&2
  exit 1
fi
echo "check-tidy: ${#files[@]} files clean ($((SECONDS - start)) s)"
