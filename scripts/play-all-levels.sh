#!/usr/bin/env bash
# Lets the bot play every level headless, one after another: sets up and builds (if needed) like run.sh,
# then runs `slipway --headless --autoplay --level N` for N = 1..9. Prints the bot's lines as it goes,
# each level's outcome (and the task a failed level stopped at), and at the end how much game time was
# played against the wall-clock time it took.
#
# Each level runs in a fresh, temporary data folder, so your own progress and settings are untouched.
# Exit status: 0 when every level was completed, 1 when any failed.
#
# Environment: SLIPWAY_BUILD_DIR (default build), SLIPWAY_LEVELS (default "1 2 3 4 5 6 7 8 9"),
# SLIPWAY_MAX_FRAMES (a run that has not ended after this many frames fails; default 100000).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${SLIPWAY_BUILD_DIR:-build}"
levels="${SLIPWAY_LEVELS:-1 2 3 4 5 6 7 8 9}"
max_frames="${SLIPWAY_MAX_FRAMES:-100000}"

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
for n in $levels; do
  echo "== level $n"
  log="$work/level$n.log"
  start=$EPOCHREALTIME
  status=0
  "$game" --headless --autoplay --level "$n" --frames "$max_frames" --data-dir "$work/data$n" >"$log" 2>&1 ||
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
    failed_levels+=("$n")
  fi
  echo "   level $n: $outcome; $frames frames, $game_s s of game time in $wall s"
  summary+=("$(printf '%5s  %-9s  %7s  %9s  %7s' "$n" "${outcome%% *}" "$frames" "$game_s" "$wall")")
  total_frames=$((total_frames + frames))
  total_game=$(awk -v a="$total_game" -v b="$game_s" 'BEGIN { printf "%.2f", a + b }')
  total_wall=$(awk -v a="$total_wall" -v b="$wall" 'BEGIN { printf "%.2f", a + b }')
done

echo
printf '%5s  %-9s  %7s  %9s  %7s\n' level outcome frames "game s" "wall s"
printf '%s\n' "${summary[@]}"
ratio=$(awk -v g="$total_game" -v w="$total_wall" 'BEGIN { if (w > 0) printf "%.0f", g / w; else print "n/a" }')
echo "total: $completed completed, $failed failed; $total_frames frames, $total_game s of game time in" \
  "$total_wall s of wall-clock time (${ratio}x real time)"
[ "$failed" -eq 0 ] || echo "failed levels: ${failed_levels[*]}"
[ "$failed" -eq 0 ]
