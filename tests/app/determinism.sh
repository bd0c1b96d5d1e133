#!/usr/bin/env bash
# The same seed and input give a byte-identical trace; the trace starts with the boot scene.
# The same holds for the player bot.
set -euo pipefail
pileup="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/input.jsonl" <<'IN'
{"frame": 70, "tap": [360, 900]}
{"frame": 40, "stick": [0.5, 1]}
{"frame": 80, "stick": [-1, 0]}
{"frame": 100, "release": true}
{"frame": 110, "key": "escape"}
IN
for run in 1 2; do
  mkdir -p "$work/data$run"
  "$pileup" --headless --frames 240 --seed 7 --input "$work/input.jsonl" \
    --data-dir "$work/data$run" --trace "$work/trace$run.jsonl" 2>"$work/log$run.txt"
done
grep -q '"event":"scene_loaded"' "$work/trace1.jsonl" || { echo "no scene_loaded in the trace"; exit 1; }
if ! cmp -s "$work/trace1.jsonl" "$work/trace2.jsonl"; then
  echo "traces differ:"; diff "$work/trace1.jsonl" "$work/trace2.jsonl" | head -20; exit 1
fi
# The bot decides from the scene alone: its runs repeat too.
for run in 3 4; do
  mkdir -p "$work/data$run"
  "$pileup" --headless --autoplay --frames 1200 --seed 7 --data-dir "$work/data$run" --trace "$work/trace$run.jsonl" 2>"$work/log$run.txt"
done
grep -q '"event":"object_dropped"' "$work/trace3.jsonl" || { echo "the bot dropped nothing in 20 s"; exit 1; }
if ! cmp -s "$work/trace3.jsonl" "$work/trace4.jsonl"; then
  echo "bot traces differ:"; diff "$work/trace3.jsonl" "$work/trace4.jsonl" | head -20; exit 1
fi
echo "determinism: $(wc -l < "$work/trace1.jsonl") identical trace lines, and $(wc -l < "$work/trace3.jsonl") with the bot"
