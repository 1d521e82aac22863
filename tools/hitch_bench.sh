#!/bin/sh
# The worst frames of a child with a big world, in the desktop game under Xvfb with Mesa's
# software rasteriser, on the cores given (two by default, as a weak device has; pick cores
# nobody else is using). A headless run first builds a world of about a million edits (the aether
# filled whole, the tops of the ancient city and the end filled) and saves it; the overworld is
# left as generated, so its frames are the usual ones. The desktop game then plays it with its
# frame log on (BLOCKWORLD_FRAMES) and fits its quality as in play (BLOCKWORLD_FIT): one block
# placed and the autosave that follows, a switch to the second child and back to the big world,
# and a first visit to the nether. Prints the worst frame of each, beside the median frame of the
# quiet play before them.
#   tools/hitch_bench.sh [game] [cores, e.g. 0,1] [repetitions]
set -eu
game=${1:-build/desktop/blockworld}
cores=${2:-0,1}
repetitions=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/build.txt" << 'EOF'
event start_game_pressed
fill aether 0 0 0 127 47 127 1
fill ancient 0 33 0 127 47 127 1
fill end 0 46 0 127 47 127 1
save_now
dump
EOF

# Each phase is "name frames": the script's lines before a phase run in its first frame.
phases="quiet 180
autosave 150
to_second_child 90
back_to_big_world 120
first_nether_visit 150"
{
    echo "event start_game_pressed"
    echo "frames 60"
    echo "frames 180"
    echo "fill 40 20 40 40 20 40 1"
    echo "frames 150"
    echo "event profile_selected 朵朵"
    echo "frames 90"
    echo "event profile_selected 小棠"
    echo "frames 120"
    echo "event realm_selected nether"
    echo "frames 150"
} > "$work/play.txt"
skip=60  # the start's own frames, before the first phase

echo "cores $cores, $repetitions runs"
: > "$work/worst"
r=0
while [ "$r" -lt "$repetitions" ]; do
    r=$((r + 1))
    rm -rf "$work/data"
    "$game" --headless --data-dir "$work/data" --script "$work/build.txt" > "$work/build.out"
    if [ "$r" -eq 1 ]; then
        edits=$(tail -n 1 "$work/build.out" | sed -n 's/.*"edits":{\([^}]*\)}.*/\1/p' |
            tr ',' '\n' | awk -F: '{ n += $2 } END { print n }')
        echo "the big world: $edits edits"
    fi
    BLOCKWORLD_FRAMES="$work/frames.txt" BLOCKWORLD_FIT=1 SDL_AUDIODRIVER=dummy taskset -c "$cores" \
        xvfb-run -a -s "-screen 0 1280x720x24" "$game" --size 1280x720 \
        --data-dir "$work/data" --script "$work/play.txt" > /dev/null 2>&1 || true
    # Each frame's time after its phase's name, then per phase the worst (the quiet one's median).
    echo "$phases" | awk -v skip="$skip" '
        NR == FNR { name[NR] = $1; last[NR] = skip + (total += $2); phases = NR; next }
        $1 > skip { for (p = 1; p <= phases; ++p) if ($1 <= last[p]) { print name[p], $2; break } }
        ' - "$work/frames.txt" > "$work/by_phase"
    line="run $r:"
    for phase in $(echo "$phases" | cut -d' ' -f1); do
        if [ "$phase" = quiet ]; then
            figure=$(awk '$1 == "quiet" { print $2 }' "$work/by_phase" | sort -n |
                awk '{ a[NR] = $1 } END { printf "median %.1f", a[int((NR + 1) / 2)] }')
        else
            figure=$(awk -v p="$phase" '$1 == p && $2 > w { w = $2 } END { printf "worst %.1f", w }' \
                "$work/by_phase")
        fi
        line="$line $phase $figure ms,"
    done
    echo "${line%,}"
done
