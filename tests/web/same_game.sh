#!/usr/bin/env bash
# Plays one seed's whole game headless with the bot natively and under node, and requires the
# same game: the same bot decisions, level results and saved values (the clock's stamps aside).
# Usage: same_game.sh NATIVE_TROWEL NODE_TROWEL_JS WORK
set -euo pipefail
NATIVE="$1"
NODE_JS="$2"
WORK="$3"
rm -rf "$WORK"
mkdir -p "$WORK"
run() {  # run NAME COMMAND...
  local name="$1"
  shift
  "$@" --headless --autoplay --seed 7 --data-dir "$WORK/$name" >"$WORK/$name.log" 2>&1 ||
    { tail -20 "$WORK/$name.log"; echo "the $name game failed" >&2; exit 1; }
}
run native "$NATIVE"
run node node --no-experimental-fetch "$NODE_JS"

# What the bot did and what each level ended with (its lines and the run's table of levels);
# wall-clock figures are on other lines.
decisions() {
  grep -E '^(Autoplay|Level [0-9]+ complete| +[0-9]+ +[0-9]+ +[0-9]+)' "$1"
  grep -oE '^Run: [0-9]+ frames, [0-9.]+ simulated s' "$1"
}
# The saved values without the write's time stamp.
values() { python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); d.pop("_timestamp",None); print(json.dumps(d,sort_keys=True,indent=0))' "$1"; }

decisions "$WORK/native.log" >"$WORK/native.decisions"
decisions "$WORK/node.log" >"$WORK/node.decisions"
if ! diff -u "$WORK/native.decisions" "$WORK/node.decisions" >"$WORK/decisions.diff"; then
  head -40 "$WORK/decisions.diff"
  echo "the bot played seed 7 differently under node" >&2
  exit 1
fi
values "$WORK/native/SaveData" >"$WORK/native.values"
values "$WORK/node/SaveData" >"$WORK/node.values"
if ! diff -u "$WORK/native.values" "$WORK/node.values"; then
  echo "seed 7's game saved different values under node" >&2
  exit 1
fi
for level in 1 2 3 4 5; do
  grep -q "Level $level complete" "$WORK/node.log" || { echo "level $level not completed under node" >&2; exit 1; }
done
echo "seed 7: $(wc -l <"$WORK/native.decisions") bot lines and the saved values agree natively and under node"
