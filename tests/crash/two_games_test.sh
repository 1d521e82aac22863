#!/usr/bin/env bash
# Two games on one data folder, as a second window or a double click makes them: the second finds
# the folder taken, says so (a line for the child, one for the log) and writes nothing; the first
# goes on saving and loses nothing.
# usage: two_games_test.sh path/to/blockworld
set -euo pipefail
game="$1"
work="$(mktemp -d)"
first=""
trap '[ -n "$first" ] && kill -9 "$first" 2> /dev/null; rm -rf "$work"' EXIT
data="$work/data"
fail() { echo "two games: $*" >&2; exit 1; }

# The first adds 老大 and turns the music off, later the sound, and then plays on and on.
printf 'event profile_added 老大\nevent toggle_music_pressed\nframes 100\ndump\nframes 30000\n' > "$work/first.txt"
printf 'event toggle_sound_pressed\nframes 100\ndump\nframes 100000000\n' >> "$work/first.txt"
# The second would add 老二 and change the first child's settings.
printf 'event profile_added 老二\nevent toggle_voice_pressed\nframes 100\ndump\n' > "$work/second.txt"

"$game" --headless --data-dir "$data" --script "$work/first.txt" > "$work/first.out" 2>&1 &
first=$!
dumps() { grep -c '^{' "$work/first.out" || true; }
for _ in $(seq 1 200); do [ "$(dumps)" -ge 1 ] && break; sleep 0.05; done
[ "$(dumps)" -ge 1 ] || fail "the first game never got going"

status=0
"$game" --headless --data-dir "$data" --script "$work/second.txt" > "$work/second.out" 2> "$work/second.err" || status=$?
[ "$status" -eq 3 ] || fail "the second game ran (exit $status) beside the first"
grep -q '已经在另一个窗口里打开啦' "$work/second.out" || fail "the second game did not tell the child"
grep -q 'is open in another game window' "$work/second.err" || fail "the second game did not log why"
kill -0 "$first" 2> /dev/null || fail "the first game had ended before the second started"

for _ in $(seq 1 200); do [ "$(dumps)" -ge 2 ] && break; sleep 0.05; done
[ "$(dumps)" -ge 2 ] || fail "the first game stopped saving"
kill -9 "$first"
wait "$first" 2> /dev/null || true
first=""

grep -rq '老二' "$data" && fail "the second game wrote into the folder"
grep -q '"老大"' "$data/miro_v4_meta.json" || fail "the first game's child is gone from the list"
saved="$(cat "$data/miro_v4_profile_老大.json")"
case "$saved" in *'"music":false'*'"sound":false'*'"voice":true'*) ;; *) fail "the first game's settings were lost: $saved" ;; esac
echo "two games: the second wrote nothing and said so; the first lost nothing"
