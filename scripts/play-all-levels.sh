#!/usr/bin/env bash
# Lets the bot play every level headless, one after another, at each pace (fast, then human: a careful
# person's pace): sets up and builds (if needed) like run.sh, then runs
# `slipway --headless --autoplay PACE --level N` for N = 1..9. Prints the bot's lines as it goes,
# each level's outcome (and the task a failed level stopped at), and at the end how much game time was
# played against the wall-clock time it took.
#
# Each level runs in a fresh, temporary data folder, so your own progress and settings are untouched.
# Exit status: 0 when every level was completed, 1 when any failed.
#
# Environment: SLIPWAY_BUILD_DIR (default build), SLIPWAY_LEVELS (default "1 2 3 4 5 6 7 8 9"),
# SLIPWAY_PACES (default "fast human"),
# SLIPWAY_MAX_FRAMES (a run that has not ended after this many frames fails; default 100000).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${SLIPWAY_BUILD_DIR:-build}"
levels="${SLIPWAY_LEVELS:-1 2 3 4 5 6 7 8 9}"
max_frames="${SLIPWAY_MAX_FRAMES:-100000}"
paces="${SLIPWAY_PACES:-fast human}"
# The levels' time limits, to show what share of each one a run took.
read -r -a limits <<<"$(sed -nE 's/.*"levelTime": *\[([0-9., ]+)\].*/\1/p' content/scenes/gameplay.json | head -n 1 | tr -d ',')"

bash scripts/setup.sh
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target slipway
game="$build/slipway"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

summary=()
failed_levels=()
completed=0
failed=0
total_game=0
total_wall=0
total_frames=0
for pace in $paces; do
for n in $levels; do
  echo "== level $n ($pace pace)"
  log="$work/level$n-$pace.log"
  start=$EPOCHREALTIME
  status=0
  "$game" --headless --autoplay "$pace" --level "$n" --frames "$max_frames" --data-dir "$work/data$n-$pace" >"$log" 2>&1 ||
    status=$?
  end=$EPOCHREALTIME
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }')

  # The bot's own lines, and the game's last word on the run.
  grep -E '^(error: )?autoplay:' "$log" | sed 's/^/   /' || true
  ended=$(grep -E '^run ended after [0-9]+ frames' "$log" | tail -n 1 || true)
  frames=$(sed -nE 's/^run ended after ([0-9]+) frames.*/\1/p' <<<"$ended")
  game_s=$(sed -nE 's/.*\(([0-9.]+) s of game time\).*/\1/p' <<<"$ended")
  frames=${frames:-0}
  game_s=${game_s:-0}

  if [ "$status" -eq 0 ] && grep -q "^autoplay: level $n completed" "$log"; then
    outcome="completed"
    completed=$((completed + 1))
  else
    # The task the bot was on: the last one started that never finished.
    stuck=$(awk '/^autoplay: task .* started$/ { t = $0 } /^autoplay: task .* finished$/ { t = "" }
                 END { if (t != "") { sub(/^autoplay: task /, "", t); sub(/ started$/, "", t); print t } }' "$log")
    if grep -q "^autoplay: level $n failed" "$log"; then
      outcome="FAILED (the level ended on the time-up or level-fail screen)"
    elif grep -q "^error: autoplay: level $n not finished after" "$log"; then
      outcome="FAILED (not finished after $max_frames frames)"
    else
      outcome="FAILED (the game exited with status $status; see the last lines below)"
      tail -n 5 "$log" | sed 's/^/   | /'
    fi
    [ -n "$stuck" ] && outcome="$outcome at task $stuck"
    failed=$((failed + 1))
    failed_levels+=("$n ($pace)")
  fi
  limit="${limits[$((n - 1))]:-0}"
  share=$(awk -v g="$game_s" -v l="$limit" 'BEGIN { if (l > 0) printf "%.0f%%", 100 * g / l; else print "?" }')
  echo "   level $n: $outcome; $frames frames, $game_s s of game time ($share of the ${limit} s limit) in $wall s"
  summary+=("$(printf '%5s  %-6s %-9s  %7s  %9s  %8s  %7s' "$n" "$pace" "${outcome%% *}" "$frames" "$game_s" "$share" "$wall")")
  total_frames=$((total_frames + frames))
  total_game=$(awk -v a="$total_game" -v b="$game_s" 'BEGIN { printf "%.2f", a + b }')
  total_wall=$(awk -v a="$total_wall" -v b="$wall" 'BEGIN { printf "%.2f", a + b }')
done
done

echo
printf '%5s  %-6s %-9s  %7s  %9s  %8s  %7s\n' level pace outcome frames "game s" "of limit" "wall s"
printf '%s\n' "${summary[@]}"
ratio=$(awk -v g="$total_game" -v w="$total_wall" 'BEGIN { if (w > 0) printf "%.0f", g / w; else print "n/a" }')
echo "total: $completed completed, $failed failed; $total_frames frames, $total_game s of game time in" \
  "$total_wall s of wall-clock time (${ratio}x real time)"
[ "$failed" -eq 0 ] || echo "failed levels: ${failed_levels[*]}"
[ "$failed" -eq 0 ]
