#!/bin/sh
# When the desktop game shows its first frame, counted from the start of the program, under Xvfb
# with Mesa's software rasteriser on the cores given (two by default, as a weak device has; pick
# cores nobody else is using). Two starts, each run RUNS times in a fresh data folder: the start
# screen as a child first sees it, and play started before the first frame (as
# tools/fps_bench.sh starts it). The game fits its picture to the device as in play
# (BLOCKWORLD_FIT) and prints the time (BLOCKWORLD_FPS); the figures are the median, the best
# and the worst run. Each run draws ten frames and writes their times (BLOCKWORLD_FRAMES): the
# slowest of the ten, the first one included, is given too, its median and worst over the runs.
# BLOCKWORLD_FPS=1 on one run also prints when each step of the start ran.
#   tools/start_bench.sh [game] [cores, e.g. 0,1] [runs]
set -eu
game=${1:-build/desktop/blockworld}
cores=${2:-0,1}
runs=${3:-12}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'frames 10\n' > "$work/start_screen.txt"
printf 'event start_game_pressed\nframes 10\n' > "$work/play_at_once.txt"

echo "cores $cores, $runs runs a start"
for start in start_screen play_at_once; do
    : > "$work/times"
    : > "$work/slowest"
    r=0
    while [ "$r" -lt "$runs" ]; do
        r=$((r + 1))
        rm -rf "$work/data"
        BLOCKWORLD_FPS=1 BLOCKWORLD_FIT=1 BLOCKWORLD_FRAMES="$work/frames" SDL_AUDIODRIVER=dummy \
            taskset -c "$cores" xvfb-run -a -s "-screen 0 1280x720x24" "$game" --size 1280x720 \
            --data-dir "$work/data" --script "$work/$start.txt" 2> /dev/null |
            sed -n 's/^first frame shown \([0-9.]*\) s.*/\1/p' >> "$work/times" || true
        awk '$1 <= 10 && $2 > w { w = $2 } END { print w + 0 }' "$work/frames" >> "$work/slowest"
    done
    sort -n "$work/times" | awk -v start="$start" '
        { a[NR] = $1 }
        END {
            if (NR == 0) { printf "%-12s no run showed a frame\n", start; exit }
            printf "%-12s first frame median %.3f s, best %.3f s, worst %.3f s (%d runs)",
                start, a[int((NR + 1) / 2)], a[1], a[NR], NR
        }'
    sort -n "$work/slowest" | awk '{ a[NR] = $1 }
        END { printf "; slowest of the first 10 frames: median %.0f ms, worst %.0f ms\n",
              a[int((NR + 1) / 2)], a[NR] }'
done
