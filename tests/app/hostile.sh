#!/usr/bin/env bash
# The real game against bad files, odd folders and odd arguments: each run ends by itself (no hang),
# with the exit code and the message a person needs, and a bad settings file still gives a playable
# game on the defaults.
set -euo pipefail
pileup="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "hostile: $*"; exit 1; }

# expect CODE TEXT -- ARGS...: the run ends within 60 s with CODE and TEXT on stderr.
expect() {
  local code="$1" text="$2"
  shift 3
  local got=0
  timeout 60 "$pileup" "$@" >"$work/out.txt" 2>"$work/err.txt" || got=$?
  [ "$got" -ne 124 ] || fail "hung: $*"
  [ "$got" -eq "$code" ] || { cat "$work/err.txt"; fail "exit $got, not $code: $*"; }
  [ -z "$text" ] || grep -qF -- "$text" "$work/err.txt" || { cat "$work/err.txt"; fail "no \"$text\" from: $*"; }
}

for bad in nan inf 1e300 -1; do expect 2 "--seconds takes a number" -- --headless --seconds "$bad"; done

# A settings file the loader refuses: an error naming it, and the game scene still arrives.
cp -r "$root/assets" "$work/assets"
sed -i 's/"fadeTime": 0.375/"fadeTime": 1e39/' "$work/assets/resources/SettingsData.json"
grep -q '1e39' "$work/assets/resources/SettingsData.json" || fail "the settings file was not changed"
mkdir -p "$work/data"
expect 0 "SettingsData.json: SettingsData: field otherSettings.fadeTime: number out of range" -- \
  --headless --frames 240 --assets "$work/assets" --data-dir "$work/data" --trace "$work/trace.jsonl"
grep -q '"event":"scene_loaded".*"index":1' "$work/trace.jsonl" || fail "the game scene did not load on the defaults"

# A boot scene that cannot be read: an error naming it and a failed run.
cp "$root/assets/resources/SettingsData.json" "$work/assets/resources/SettingsData.json"
echo '{"objects": [' > "$work/assets/scenes/Boot.json"
expect 1 "Boot.json: not valid JSON" -- --headless --frames 10 --assets "$work/assets" --data-dir "$work/data"
rm "$work/assets/scenes/Boot.json"
expect 1 "Boot.json: No such file or directory" -- --headless --frames 10 --assets "$work/assets" --data-dir "$work/data"

# FIFOs where the save file and the preferences belong: refused, never waited on.
mkdir -p "$work/fifo"
mkfifo "$work/fifo/save.data" "$work/fifo/preferences.json"
expect 1 "save.data is not a regular file" -- save print --data-dir "$work/fifo"
expect 0 "" -- --headless --frames 60 --data-dir "$work/fifo"

# A data folder that is a file.
echo x > "$work/file"
expect 1 "is not a folder" -- save print --data-dir "$work/file"
[ "$(cat "$work/file")" = x ] || fail "the file named as a data folder changed"
echo "hostile: passed"
