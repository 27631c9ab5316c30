#!/usr/bin/env bash
# Records the three-level bot run that tests/play/ReplayTest.cpp replays. Run it after a change to
# content/ or to how the game plays, and commit the file it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${GAME:-build/release/game}
[ -x "$game" ] || { echo "no $game: build the release preset first" >&2; exit 1; }
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
out=tests/data/replay/three-levels.rec
"$game" --headless --autoplay --levels 3 --seed 7 --data-dir "$save" --record "$out" >/dev/null 2>&1
"$game" --replay "$out" >/dev/null 2>&1 || { echo "the new recording does not replay" >&2; exit 1; }
echo "wrote $out"
