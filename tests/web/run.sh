#!/usr/bin/env bash
# The browser build's tests (scripts/test web): the engine, framework, analytics, game, app and
# front-end input suites under node; the same seed's game headless under node and natively; a Chromium smoke run on
# 127.0.0.1 whose save must verify natively; the bot's whole game in the browser.
set -euo pipefail
cd "$(dirname "$0")/../.."
WEB=build/web
WORK="$WEB/test-runs"
rm -rf "$WORK"
mkdir -p "$WORK"
NODE=(node --no-experimental-fetch)
BROWSER=(node --experimental-websocket tests/web/browser_run.mjs)
step() { printf '\n== %s (%s)\n' "$1" "$(date -u +%H:%M:%S)"; }

for suite in engine framework analytics game app frontend_input; do
  step "$suite suite under node"
  "${NODE[@]}" "$WEB/tests/${suite}_tests.js" --gtest_brief=1
done

# The native game to compare with and to read the browser's save.
step "native game for the comparisons"
cmake --preset debug >/dev/null
cmake --build --preset debug --target trowel -j "$(nproc)" >/dev/null
NATIVE=build/debug/app/trowel

step "the same seed's game natively and under node"
tests/web/same_game.sh "$NATIVE" "$WEB/app/trowel-headless.js" "$WORK/same-game"

step "smoke run in Chromium"
"${BROWSER[@]}" smoke "$WEB/site" "$WORK/smoke-save" "$WORK/portrait.png"
# The save the page wrote to IndexedDB loads in the native game with its hash intact.
"$NATIVE" --headless --frames 300 --data-dir "$WORK/smoke-save" >"$WORK/smoke-save.log" 2>&1
grep -q "QUORVANTA LITE: Save data valid: True" "$WORK/smoke-save.log" ||
  { cat "$WORK/smoke-save.log"; echo "the browser's save does not verify natively" >&2; exit 1; }
echo "the browser's save verifies natively"

step "the bot's whole game in Chromium"
"${BROWSER[@]}" autoplay "$WEB/site" "$WORK/autoplay-save"
step "done"
