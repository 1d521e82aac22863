#!/bin/sh
# Frame rate of the desktop game in play, under Xvfb with Mesa's software rasteriser, on the
# cores given (two by default, as a weak device has; pick cores nobody else is using). Four
# views, each its own run of the game: the spawn view, the town from above, the spawn at night
# with its torches, and a child's dense lattice (a 72 × 64 × 32 checkerboard of stone, built by
# the script, the camera flying in front of it). Each run starts play at once and draws FRAMES frames; the game prints its
# frame rate once a second (BLOCKWORLD_FPS) and fits its quality to the device as in play
# (BLOCKWORLD_FIT). The first two seconds are the quality's time to settle: the figures are the
# median and the tenth percentile of the seconds after them, and the median of those over the
# repetitions.
#   tools/fps_bench.sh [game] [cores, e.g. 0,1] [frames per run] [repetitions]
# VIEWS="spawn town" measures only those.
set -eu
game=${1:-build/desktop/blockworld}
cores=${2:-0,1}
frames=${3:-600}
repetitions=${4:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

view_script() {
    echo "event start_game_pressed"
    case $1 in
    spawn) ;;
    town) printf 'set ppos 40.5 30 72.5\nset pyaw 1.5708\nset ppitch -0.25\n' ;;
    night) echo "event toggle_day_night_pressed" ;;
    lattice)
        printf 'fill 28 14 40 99 45 103 3 checker\nevent action_fly_toggled\n'
        printf 'set ppos 64 22 24\nset pyaw 3.14159\nset ppitch 0.05\n'
        ;;
    esac
    echo "frames $frames"
}

# Prints "median p10 first" of one run's per-second rates, leaving out the first two seconds.
summarise() {
    awk 'NR > 2 { print $1 }' "$1" | sort -n | awk -v first="$(head -n 1 "$1" | cut -d' ' -f1)" '
        { a[NR] = $1 }
        END {
            if (NR == 0) { print "0 0 " first; exit }
            printf "%.1f %.1f %s\n", a[int((NR - 1) * 0.5) + 1], a[int((NR - 1) * 0.1) + 1], first
        }'
}

median_of() {
    sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR - 1) * 0.5) + 1] }'
}

echo "cores $cores, $frames frames a run, $repetitions runs a view"
for view in ${VIEWS:-spawn town night lattice}; do
    view_script "$view" > "$work/$view.txt"
    : > "$work/$view.runs"
    r=0
    while [ "$r" -lt "$repetitions" ]; do
        r=$((r + 1))
        rm -rf "$work/data"
        BLOCKWORLD_FPS=1 BLOCKWORLD_FIT=1 SDL_AUDIODRIVER=dummy taskset -c "$cores" \
            xvfb-run -a -s "-screen 0 1280x720x24" "$game" --size 1280x720 \
            --data-dir "$work/data" --script "$work/$view.txt" > "$work/out.txt" 2> /dev/null || true
        grep " fps," "$work/out.txt" > "$work/rates.txt" || true
        start=$(sed -n 's/^first frame shown \([0-9.]*\) s.*/\1/p' "$work/out.txt")
        echo "$(summarise "$work/rates.txt") ${start:-?}" >> "$work/$view.runs"
    done
    median=$(cut -d' ' -f1 "$work/$view.runs" | median_of)
    p10=$(cut -d' ' -f2 "$work/$view.runs" | median_of)
    first=$(cut -d' ' -f3 "$work/$view.runs" | median_of)
    start=$(cut -d' ' -f4 "$work/$view.runs" | median_of)
    printf '%-7s median %5s fps, 10th percentile %5s fps (first second %s fps; first frame %s s)\n' \
        "$view" "$median" "$p10" "$first" "$start"
done
