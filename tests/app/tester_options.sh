#!/usr/bin/env bash
# The tester's options in the real game: --level starts at a level through the save record of the
# run's data folder, --scene starts in another scene, and bad values end the run with the reason.
set -euo pipefail
pileup="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "tester options: $*"; exit 1; }

# --level N: level N is spawned, and the save file holds it (levels won = N - 1), other fields kept.
mkdir -p "$work/data"
"$pileup" save set level=0 coins=12 --data-dir "$work/data" >/dev/null
"$pileup" --headless --frames 90 --level 3 --data-dir "$work/data" --trace "$work/level.jsonl" 2>/dev/null
grep -q '"event":"level_spawned","levelNumber":3,' "$work/level.jsonl" || fail "--level 3 did not spawn level 3"
"$pileup" save print --data-dir "$work/data" | grep -q '"level":2,"coins":12' || fail "the save record does not hold level 2 and its coins"

# --scene: the run opens that scene first. The game scene, started there, boots through the boot
# scene and comes back, as it does when the game is started from it.
"$pileup" --headless --frames 90 --scene 1 --data-dir "$work/data" --trace "$work/scene.jsonl" 2>/dev/null
loads="$(grep -o '"event":"scene_loaded","index":[0-9]*' "$work/scene.jsonl" | grep -o '[0-9]*$' | tr '\n' ' ')"
[ "$loads" = "1 0 1 " ] || fail "--scene 1 loaded scenes $loads"
"$pileup" --headless --frames 5 --scene GAME --data-dir "$work/data" --trace "$work/byname.jsonl" 2>/dev/null
grep -m1 '"scene_loaded"' "$work/byname.jsonl" | grep -q '"index":1' || fail "--scene GAME did not start in the game scene"

# Bad values: exit 2 with the reason.
expect2() {
  local text="$1"
  shift
  local got=0
  "$pileup" "$@" >/dev/null 2>"$work/err.txt" || got=$?
  [ "$got" -eq 2 ] || fail "exit $got, not 2: $*"
  grep -qF -- "$text" "$work/err.txt" || { cat "$work/err.txt"; fail "no \"$text\" from: $*"; }
}
expect2 "--level takes a level number" --headless --level 0
expect2 "--level takes a level number" --headless --level 3x
expect2 'no scene "nowhere"' --headless --scene nowhere --data-dir "$work/data"
expect2 "no scene with build index 7" --headless --scene 7 --data-dir "$work/data"
echo "tester options: passed"
