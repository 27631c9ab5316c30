#!/usr/bin/env bash
# Plays 10,000 levels headless (or as many as asked) on one save and samples the game's resident
# memory every 500 levels, a line "levels=N rss_kb=M" each; fails if the game does (its log is in
# build/release/soak.log).
#   tools/soak.sh [levels] [levels between samples]
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-10000}"
every="${2:-500}"
cmake --preset release > /dev/null
cmake --build --preset release -j "${JOBS:-3}" --target game
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
coproc GAME { exec build/release/game --headless --autoplay --levels "$levels" --data-dir "$data" --seed 1 2> build/release/soak.log; }
pid=$GAME_PID
finished=0
while IFS= read -r line <&"${GAME[0]}"; do
  [[ "$line" == "level index="* ]] || continue
  finished=$((finished + 1))
  if ((finished % every == 0)); then
    echo "levels=$finished rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo gone)"
  fi
done
wait "$pid"
echo "soak: $finished levels played"
