#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it keeps saving a profile of ~49 000 edits,
# then checks that every run left a whole save: no broken file, nothing set aside as .bad, and the
# world loads back with its edits.
# usage: kill_during_save.sh path/to/blockworld [runs]
set -euo pipefail
game="$1"
runs="${2:-100}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"

# A profile whose file holds six layers of gold in the sky north of the temple (y 30–35, z < 64).
awk 'BEGIN {
    printf "{\"version\":520,\"edits\":{";
    first = 1;
    for (y = 30; y <= 35; y++) for (z = 0; z < 64; z++) for (x = 0; x < 128; x++) {
        printf "%s\"%d\":18", (first ? "" : ","), (y * 128 + z) * 128 + x; first = 0;
    }
    printf "}}";
}' > "$data/miro_v4_profile_小棠.json"

# Each change is written 1.2 s of game time later, so this saves the whole file again and again.
script="$work/busy.txt"
for i in $(seq 1 40); do printf 'event toggle_music_pressed\nframes 75\n' >> "$script"; done

check="$work/check.txt"
printf 'world_at 5 30 5\nworld_at 127 35 63\nworld_at 5 29 5\n' > "$check"

for run in $(seq 1 "$runs"); do
    "$game" --headless --data-dir "$data" --script "$script" > /dev/null 2>&1 &
    pid=$!
    sleep "$(printf "0.%02d" $(( RANDOM % 90 + 5 )))"
    kill -9 "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    if ls "$data"/*.bad > /dev/null 2>&1; then
        echo "run $run: a save was left broken and set aside" >&2
        exit 1
    fi
    got="$("$game" --headless --data-dir "$data" --script "$check" | tr '\n' ' ')"
    if [ "$got" != "18 18 0 " ]; then
        echo "run $run: the world came back wrong: $got" >&2
        exit 1
    fi
done
echo "kill_during_save: $runs runs, every save whole"
