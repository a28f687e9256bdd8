#!/usr/bin/env bash
# The game binary under bad input and faults around it: bad options, no usable home, a second
# game on the directory, special files, signals, a closed pipe and a save that cannot be written.
# Usage: faults.sh TROWEL
set -u
trowel=$(realpath "$1")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/trowel-faults-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# expect NAME STATUS PATTERN -- COMMAND...: runs the command (stdout and stderr together), checks
# its exit status and that its output matches the extended regular expression.
expect() {
    local name=$1 status=$2 pattern=$3
    shift 4
    local out got
    out=$("$@" 2>&1)
    got=$?
    if [ "$got" != "$status" ]; then fail "$name: exit status $got, expected $status"$'\n'"$out"; return; fi
    if ! grep -Eq -- "$pattern" <<<"$out"; then fail "$name: output does not match /$pattern/"$'\n'"$out"; fi
}

fresh() {
    rm -rf "$scratch/data"
    mkdir -p "$scratch/data"
    echo "$scratch/data"
}

# ---- Options: each a usage error, before anything is written ----
while IFS='|' read -r name args pattern; do
    # shellcheck disable=SC2086
    expect "$name" 64 "$pattern" -- "$trowel" --headless $args
done <<'CASES'
seconds inf|--seconds inf|--seconds needs a number of seconds from 0 to 1000000
seconds nan|--seconds nan|--seconds needs a number
seconds 1e30|--seconds 1e30|--seconds needs a number
seconds -1|--seconds -1|--seconds needs a number
seconds above the range|--seconds 1000001|--seconds needs a number
CASES
expect "empty data directory" 64 'data-dir needs a directory' -- "$trowel" --headless --frames 1 --data-dir ""
[ -e /SaveData ] && fail "an empty --data-dir wrote to /"

# ---- Homes ----
while IFS='|' read -r name home xdg; do
    expect "$name" 64 'no usable home.*--data-dir' -- env -u HOME -u XDG_DATA_HOME ${home:+HOME=$home} \
        ${xdg:+XDG_DATA_HOME=$xdg} "$trowel" --headless --frames 1
done <<'CASES'
neither HOME nor XDG_DATA_HOME||
relative HOME|home/ann|
relative XDG_DATA_HOME and no HOME||data
CASES
mkdir -p "$scratch/home" "$scratch/cwd"
(cd "$scratch/cwd" && expect "relative XDG_DATA_HOME ignored" 0 'Run: ' -- \
    env HOME="$scratch/home" XDG_DATA_HOME=rel "$trowel" --headless --scene 1 --frames 30)
[ -f "$scratch/home/.local/share/trowel/SaveData" ] || fail "the save did not go under HOME"
[ -e "$scratch/cwd/rel" ] && fail "a relative XDG_DATA_HOME was used"

# ---- One game per data directory ----
data=$(fresh)
expect "second game on the directory" 75 "another game is already using the data directory $data" -- \
    flock "$data/trowel.lock" "$trowel" --headless --frames 30 --data-dir "$data"
[ -e "$data/SaveData" ] && fail "the second game wrote to the directory"

# ---- Special files where the save goes: an error naming it, never a wait ----
for file in SaveData SaveData_hash; do
    data=$(fresh)
    echo '{"Money":"1"}' >"$data/SaveData"
    rm -f "$data/$file"
    mkfifo "$data/$file"
    expect "FIFO as $file" 1 "$data/$file is not a regular file" -- timeout 60 "$trowel" --headless --scene 1 --frames 30 --data-dir "$data"
done

# ---- Signals: the frame ends, the writes land, the exit is 0 ----
for signal in TERM INT; do
    data=$(fresh)
    expect "SIG$signal" 0 'Stopped by signal' -- \
        timeout --preserve-status -s "$signal" 3 "$trowel" --headless --seconds 1000000 --data-dir "$data"
    [ -f "$data/SaveData" ] && python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$data/SaveData" ||
        fail "SIG$signal: the save is not whole"
    ls "$data" | grep -q '\.tmp' && fail "SIG$signal: a temporary file was left"
done
data=$(fresh)
expect "closed standard output" 0 '' -- bash -c \
    "set -o pipefail; '$trowel' --headless --frames 600 --data-dir '$data' | head -c 1 >/dev/null"

# ---- The bot reports what went wrong ----
data=$(fresh)
expect "bot that never reaches a level" 1 'Autoplay never reached a level' -- \
    "$trowel" --headless --autoplay --frames 1 --data-dir "$data"
data=$(fresh)
expect "bot whose saves fail" 1 'save write\(s\) failed' -- bash -c \
    "trap '' XFSZ; ulimit -f 1; exec '$trowel' --headless --autoplay --seconds 200 --seed 1 --data-dir '$data'"

if [ "$failures" -gt 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "every fault case passed"
