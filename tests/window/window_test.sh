#!/usr/bin/env bash
# The window test: plays the game in a virtual X server with Mesa's software GL, takes
# screenshots with --screenshot and checks what they show.
# Usage: window_test.sh TROWEL PICTURE_CHECK WORK_DIR
# Exits 77 (skipped) with one plain line when no X server can start here.
set -euo pipefail
TROWEL=$1
CHECK=$2
WORK=$3
SCREEN="-screen 0 1280x720x24"

if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
  echo "window test skipped: no X server can start here (xvfb-run or xauth missing; scripts/install-deps installs them)"
  exit 77
fi
if ! xvfb-run -a -s "$SCREEN" true >/dev/null 2>&1; then
  echo "window test skipped: no X server can start here (xvfb-run could not start Xvfb)"
  exit 77
fi

rm -rf "$WORK"
mkdir -p "$WORK"
trap 'rm -rf "$WORK"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
# A sanitizer build: the GL driver is loaded and unloaded at run time, so what it keeps until
# exit shows up as leaks of an unknown module that no suppression can name. Leaks of our own
# code are the headless suites' to find; here the sanitizer still stops on every memory error.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

# shot NAME ARGS...: one windowed run that ends in WORK/NAME.png.
shot() {
  local name=$1
  shift
  if ! xvfb-run -a -s "$SCREEN" "$TROWEL" --seed 1 --screenshot "$WORK/$name.png" "$@" >"$WORK/$name.log" 2>&1; then
    echo "window test: the run for $name failed:"
    cat "$WORK/$name.log"
    exit 1
  fi
  if [ ! -s "$WORK/$name.png" ]; then
    echo "window test: the run for $name wrote no picture"
    cat "$WORK/$name.log"
    exit 1
  fi
}

fail() {
  echo "window test: $*"
  exit 1
}

# (a) level 1 at start, and the same with 100 more money (developer key L)
shot start --scene 1 --data-dir "$WORK/start" --frames 90
shot money --scene 1 --data-dir "$WORK/money" --frames 90 --press L@10
# (b) level 1 mid-dig: the bot has walked onto the soil and filled the backpack a little
shot dig --scene 1 --data-dir "$WORK/dig" --autoplay --frames 900
grep -q '"inventory"' "$WORK/dig/SaveData" || fail "the dig run saved no backpack"
grep -Eq '\\"Soil\\":[1-9]|\\"soil\\":[1-9]' "$WORK/dig/SaveData" || fail "no soil in the backpack after the dig run: $(grep -o '"inventory":"[^"]*' "$WORK/dig/SaveData")"
# (c) the upgrade panel open (developer key P), (d) the debug panel open (F1)
shot upgrade --scene 1 --data-dir "$WORK/upgrade" --frames 90 --press P@10
shot panel --scene 1 --data-dir "$WORK/panel" --frames 90 --press F1@10
# (e) level 5 from a stored save: a headless run goes there (developer key 5) and saves it;
# the window opens scene 1, and the stored level sends it on to scene 5.
"$TROWEL" --headless --scene 1 --data-dir "$WORK/level5" --frames 60 --press 5@10 >"$WORK/level5-save.log" 2>&1 ||
  fail "the run that stores level 5 failed: $(cat "$WORK/level5-save.log")"
level5_starts() { grep -c '"progression":"5","status":"Start"' "$WORK/level5/AnalyticsEvents.jsonl" || true; }
[ "$(level5_starts)" = 1 ] || fail "the headless run did not reach level 5"
shot level5 --scene 1 --data-dir "$WORK/level5" --frames 90
[ "$(level5_starts)" = 2 ] || fail "the window did not open the stored level 5"
# (f) the answers to the player: developer key Y shows the next piece of every exhibit, so five
# taps complete level 1 (its banner). The closing card: the bot plays level 5 headless to a few
# seconds before its exit, then walks through it in the window, which keeps the last picture.
shot complete --scene 1 --data-dir "$WORK/complete" --frames 150 --press Y@100,Y@105,Y@110,Y@115,Y@120
"$TROWEL" --headless --scene 1 --data-dir "$WORK/closing" --frames 30 --press 5@10 >"$WORK/closing-save.log" 2>&1 ||
  fail "the run that stores level 5 for the closing card failed: $(cat "$WORK/closing-save.log")"
"$TROWEL" --headless --autoplay --scene 5 --data-dir "$WORK/closing" --frames 7800 >"$WORK/closing-bot.log" 2>&1 ||
  fail "the bot's run in level 5 failed: $(tail -5 "$WORK/closing-bot.log")"
shot closing --scene 5 --data-dir "$WORK/closing" --autoplay --frames 2000
grep -q "Level 5 complete" "$WORK/closing.log" || fail "the bot did not finish level 5 in the window: $(tail -5 "$WORK/closing.log")"
# The splash video from the boot scene, and a damaged clip: one warning naming the file,
# then the forced switch at 5 s loads level 1 (--verbose: the window prints info lines too).
shot splash --data-dir "$WORK/splash" --frames 60
mkdir -p "$WORK/content"
cp -r "$(dirname "$0")/../../content/." "$WORK/content/"
truncate -s 5000 "$WORK/content/Video/Splash.mp4"
shot damaged --content "$WORK/content" --data-dir "$WORK/damaged" --frames 360 --verbose
[ "$(grep -c 'Splash.mp4.*cannot be played' "$WORK/damaged.log")" = 1 ] || fail "no single warning for the damaged clip: $(cat "$WORK/damaged.log")"
grep -q "Sending event GameStarted" "$WORK/damaged.log" || fail "level 1 did not load after the damaged clip"

# (g) OpenGL ES 3.0, what a browser's WebGL2 offers: the same pictures as desktop GL, the bot
# digging with soil flying (particles) included.
shot gles --scene 1 --data-dir "$WORK/gles" --frames 90 --gles --verbose
grep -q "Graphics: OpenGL ES 3" "$WORK/gles.log" || fail "the --gles run had no OpenGL ES context: $(grep Graphics "$WORK/gles.log")"
shot digging --scene 1 --data-dir "$WORK/digging" --autoplay --frames 280
shot digging-gles --scene 1 --data-dir "$WORK/digging-gles" --autoplay --frames 280 --gles
# (h) a phone's window, upright and on its side, drawn with OpenGL ES: the level fills it (no
# bare sky), and the picture has the window's size.
shot portrait --scene 1 --data-dir "$WORK/portrait" --frames 90 --gles --window-size 390x844
shot landscape --scene 1 --data-dir "$WORK/landscape" --frames 90 --gles --window-size 844x390
grep -q "(390 x 844)" "$WORK/portrait.log" || fail "the upright window is not 390 x 844: $(cat "$WORK/portrait.log")"
grep -q "(844 x 390)" "$WORK/landscape.log" || fail "the window on its side is not 844 x 390: $(cat "$WORK/landscape.log")"

"$CHECK" not-blank "$WORK"/{start,money,dig,upgrade,panel,level5,complete,closing,splash,damaged,gles,digging,digging-gles,portrait,landscape}.png ||
  fail "a picture is blank"
"$CHECK" alike "$WORK/start.png" "$WORK/gles.png" 0 0 1 1 || fail "OpenGL ES draws level 1 otherwise"
"$CHECK" alike "$WORK/digging.png" "$WORK/digging-gles.png" 0 0 1 1 || fail "OpenGL ES draws the digging otherwise"
# The clear colour is the sky: none of it may show.
for picture in start portrait landscape; do
  "$CHECK" colour-share "$WORK/$picture.png" 135 173 209 0.001 || fail "$picture shows bare sky"
done
# Regions in fractions of the window, top left 0 0.
"$CHECK" differ "$WORK/start.png" "$WORK/money.png" 0.05 0.02 0.2 0.1 || fail "the money counter did not change"
"$CHECK" differ "$WORK/start.png" "$WORK/upgrade.png" 0.25 0.2 0.75 0.8 || fail "the upgrade panel did not show"
"$CHECK" differ "$WORK/start.png" "$WORK/panel.png" 0.7 0.08 1 0.6 || fail "the debug panel did not show"
"$CHECK" differ "$WORK/start.png" "$WORK/complete.png" 0 0.24 1 0.36 || fail "no banner when level 1 was complete"
"$CHECK" differ "$WORK/level5.png" "$WORK/closing.png" 0.3 0.2 0.7 0.4 || fail "no closing card after the last level"
"$CHECK" differ "$WORK/start.png" "$WORK/splash.png" 0 0 1 1 || fail "the splash shows the level"
echo "window test: all pictures drawn and told apart"
