#!/usr/bin/env bash
# A headless run asked to stop (SIGTERM, SIGINT) ends after the frame under way and exits 0 with its
# trace whole, as at its last frame, rather than dying where it stood.
set -euo pipefail
pileup="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for sig in TERM INT; do
  "$pileup" --headless --seconds 100000 --data-dir "$work/data" --trace "$work/$sig.jsonl" 2>/dev/null &
  game=$!
  for _ in $(seq 100); do grep -q '"scene_loaded","index":1' "$work/$sig.jsonl" 2>/dev/null && break; sleep 0.1; done
  kill -s "$sig" "$game"
  code=0
  wait "$game" || code=$?
  [ "$code" -eq 0 ] || { echo "headless stop: SIG$sig ended the run with exit code $code"; exit 1; }
  tail -c 1 "$work/$sig.jsonl" | od -c | grep -q '\\n' || { echo "headless stop: SIG$sig left a cut trace line"; exit 1; }
done
echo "headless stop: passed"
