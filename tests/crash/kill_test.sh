#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it saves, switches between children and
# adds new ones, then checks what every run left: the profile list still names every child,
# nothing was set aside as broken (.bad), each child's world loads back with its own blocks, and
# every child the run welcomed as added ("已为你建好专属存档！", said once the list naming it is
# written) is listed too.
# Each run starts from the same three children: 小棠 with ~49 000 edits (six layers of gold in
# the sky, y 30–35, z < 64), 朵朵 with one leaf block and 乐乐 with one glass block up high.
# usage: kill_test.sh path/to/blockworld [runs]
# Prints "kill test: N runs, L lost, C corrupt"; fails when either count is above zero.
set -euo pipefail
game="$1"
runs="${2:-100}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

template="$work/template"
mkdir -p "$template"
printf '{"profiles":["小棠","朵朵","乐乐"],"active":"小棠"}' > "$template/miro_v4_meta.json"
awk 'BEGIN {
    printf "{\"version\":520,\"edits\":{";
    first = 1;
    for (y = 30; y <= 35; y++) for (z = 0; z < 64; z++) for (x = 0; x < 128; x++) {
        printf "%s\"%d\":18", (first ? "" : ","), (y * 128 + z) * 128 + x; first = 0;
    }
    printf "}}";
}' > "$template/miro_v4_profile_小棠.json"
# 朵朵: leaves (7) at 10 40 10; 乐乐: glass (9) at 20 40 20.
printf '{"version":520,"edits":{"%d":7}}' $(( (40 * 128 + 10) * 128 + 10 )) \
    > "$template/miro_v4_profile_朵朵.json"
printf '{"version":520,"edits":{"%d":9}}' $(( (40 * 128 + 20) * 128 + 20 )) \
    > "$template/miro_v4_profile_乐乐.json"

# Saves (a change is written 1.2 s of game time later), switches and adds, over and over.
script="$work/busy.txt"
for i in $(seq 1 30); do
    printf 'event toggle_music_pressed\nframes 75\n' >> "$script"
    printf 'event profile_selected 朵朵\nframes 5\nevent toggle_music_pressed\nframes 75\n' >> "$script"
    printf 'event profile_added 新朋友%d\ndump\nframes 5\n' "$i" >> "$script"
    printf 'event profile_selected 乐乐\nframes 5\nevent profile_selected 小棠\nframes 5\n' >> "$script"
done

# The list as loaded, then each child's world.
check="$work/check.txt"
printf 'dump\nevent profile_selected 小棠\nworld_at 5 30 5\nworld_at 127 35 63\nworld_at 5 29 5\n' > "$check"
printf 'event profile_selected 朵朵\nworld_at 10 40 10\n' >> "$check"
printf 'event profile_selected 乐乐\nworld_at 20 40 20\n' >> "$check"

lost=0
corrupt=0
data="$work/data"
for run in $(seq 1 "$runs"); do
    rm -rf "$data"
    cp -r "$template" "$data"
    "$game" --headless --data-dir "$data" --script "$script" > "$work/busy.out" 2>&1 &
    pid=$!
    at=$(( RANDOM % 145 + 5 ))  # 0.05–1.49 s: start-up, then saves, switches and adds
    sleep "$(( at / 100 )).$(printf "%02d" $(( at % 100 )))"
    kill -9 "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true

    set_aside="$(cd "$data" && ls | grep '\.bad' || true)"
    status=0
    out="$("$game" --headless --data-dir "$data" --script "$check" 2>&1)" || status=$?
    listed="$(printf '%s\n' "$out" | head -n 1 | grep -o '"profiles":\[[^]]*\]' || true)"
    worlds="$(printf '%s\n' "$out" | tail -n +2 | tr '\n' ' ')"

    # A child gone from the list, or a world come back fresh (its block air), is lost; a file
    # set aside or any other wrong block is corrupt.
    gone=""
    # The dumps after each add show its welcome, if it was said before the kill.
    welcomed="$(grep -o '欢迎新伙伴 新朋友[0-9]*！已为你建好专属存档' "$work/busy.out" | grep -o '新朋友[0-9]*' | sort -u || true)"
    for child in 小棠 朵朵 乐乐 $welcomed; do
        case "$listed" in *"\"$child\""*) ;; *) gone="$gone $child" ;; esac
    done
    wrong=""
    read -r -a got <<< "$worlds"
    expected=(18 18 0 7 9)
    for i in "${!expected[@]}"; do
        if [ "${got[$i]:-}" = "${expected[$i]}" ]; then continue; fi
        if [ "${got[$i]:-0}" = 0 ]; then gone="$gone world#$i"; else wrong="$wrong world#$i"; fi
    done
    [ -n "$set_aside" ] && wrong="$wrong set-aside:$(echo $set_aside)"
    if [ -n "$gone" ]; then
        lost=$((lost + 1))
        echo "run $run: lost:$gone (worlds: $worlds; the check ended with $status)" >&2
    fi
    if [ -n "$wrong" ]; then
        corrupt=$((corrupt + 1))
        echo "run $run: corrupt:$wrong (worlds: $worlds)" >&2
    fi
done
echo "kill test: $runs runs, $lost lost, $corrupt corrupt"
[ "$lost" -eq 0 ] && [ "$corrupt" -eq 0 ]
