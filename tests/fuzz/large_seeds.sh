#!/usr/bin/env sh
# Writes seeds at the loaders' limits into DIR, made when a run starts rather than kept in the
# tree (they are megabytes): for the list, 300 names (past the 256 read) and a list just past the
# 1 MB a list may be; for a save, 5000 torches, doors and beds (past the 4096 kept) and 100 500
# edits, the later ones at cells past 100 000 and entries past the 100 000th.
# usage: large_seeds.sh meta|save DIR
set -eu
mkdir -p "$2"
case "$1" in
meta)
    awk 'BEGIN { printf "{\"profiles\":["; for (i = 0; i < 300; i++) printf "%s\"孩子%d\"", (i ? "," : ""), i;
                 printf "],\"active\":\"孩子299\"}" }' > "$2/names_300.json"
    awk 'BEGIN { printf "{\"profiles\":[\"小棠\",\""; for (i = 0; i < 1048576; i += 16) printf "abcdefghijklmnop";
                 printf "\"]}" }' > "$2/past_1mb.json"
    ;;
save)
    awk 'BEGIN { printf "{\"name\":\"小棠\",\"torches\":[";
                 for (i = 0; i < 5000; i++) printf "%s{\"x\":%d,\"y\":20,\"z\":%d}", (i ? "," : ""), i % 128, int(i / 128);
                 printf "],\"doors\":[";
                 for (i = 0; i < 5000; i++) printf "%s{\"x\":%d,\"y\":21,\"z\":%d,\"open\":true,\"dir\":1}", (i ? "," : ""), i % 128, int(i / 128);
                 printf "],\"beds\":[";
                 for (i = 0; i < 5000; i++) printf "%s{\"x\":%d,\"y\":22,\"z\":%d}", (i ? "," : ""), i % 128, int(i / 128);
                 printf "]}" }' > "$2/records_5000.json"
    awk 'BEGIN { printf "{\"name\":\"小棠\",\"edits\":{";
                 for (i = 0; i < 100500; i++) printf "%s\"%d\":%d", (i ? "," : ""), i * 7, i % 71 + 1;
                 printf "},\"end_edits\":{\"786431\":3}}" }' > "$2/edits_100500.json"
    ;;
esac
