#!/usr/bin/env python3
"""Paints the three avatar pictures (boy, girl, HIM) into assets/ as 56 x 56 PNGs.

Each face is a 14 x 14 grid of blocks, four pixels each, so it stays crisp when the HUD shows it
at 28 px (two pixels a block) with nearest-neighbour scaling. Standard library only:
  python3 tools/paint_avatars.py [output_dir]
"""
import os
import struct
import sys
import zlib

BLOCK = 4
GRID = 14
SIZE = BLOCK * GRID
CORNER = 10  # radius of the tile's rounded corners, in pixels

# '.' is the tile's background; every other letter is a palette entry.
BOY = [
    "..............",
    "....HHHHHH....",
    "...HHhHHHHH...",
    "..HHHHHHHHHH..",
    "..HHHHHHHHHH..",
    "..HSSSSSSSSH..",
    "..SSESSSSESS..",
    "..SSESSSSESS..",
    "..SCSSSSSSCS..",
    "..SSSMSSMSSs..",
    "..SSSSMMSSSs..",
    "...SSSSSSSs...",
    "..TTTTSSTTTT..",
    ".TTTTTTTTTTTT.",
]

GIRL = [
    "..BB..........",
    ".BWBHHHHHH....",
    "..BHHHHHHHHH..",
    "..HHHhHHHHHH..",
    ".HHHHHHHHHHHH.",
    ".HHSSSSSSSSHH.",
    ".HSSESSSSESSH.",
    ".HSSESSSSESSH.",
    ".HSCSSSSSSCSH.",
    ".HSSSMSSMSSsH.",
    ".HSSSSMMSSSsH.",
    ".HHSSSSSSSsHH.",
    ".HHPPPSSPPPHH.",
    ".HPPPPPPPPPPH.",
]

HIM = [
    "......*.......",
    "..*.HHHHHH....",
    "...HHHHHHHH.*.",
    "..HHHHHHHHHH..",
    "..HHHHHHHHHH..",
    "..HSSSSSSSSH..",
    "..SWWSSSSWWS..",
    "..SWWSSSSWWS..",
    "..SSSSSSSSSS..",
    "..SSSMSSMSSs..",
    "..SSSSMMSSSs..",
    "...SSSSSSSs...",
    ".*TTTTSSTTTT..",
    ".TTTTTTTTTTTT.",
]

AVATARS = {
    "boy": (BOY, {
        ".": 0xbfe6ff, "H": 0x4a2f1d, "h": 0x6b4429, "S": 0xffd2a6, "s": 0xf0b98a,
        "E": 0x263238, "C": 0xff9db0, "M": 0x8d3b2f, "T": 0x3d8bfd,
    }),
    "girl": (GIRL, {
        ".": 0xffdcec, "H": 0x3b2417, "h": 0x5c3a26, "S": 0xffd9b3, "s": 0xf2c094,
        "E": 0x263238, "C": 0xff8fab, "M": 0xb0413e, "P": 0xff7fb5, "B": 0xff4f93,
        "W": 0xffffff,
    }),
    "him": (HIM, {
        ".": 0x4a3478, "*": 0xb388ff, "H": 0x17151f, "S": 0xe9d2bd, "s": 0xd4b9a1,
        "W": 0xffffff, "M": 0x5d4037, "T": 0x00897b,
    }),
}


def outside_corner(x, y):
    """True for pixels cut away by the tile's rounded corners."""
    cx = min(max(x, CORNER), SIZE - 1 - CORNER)
    cy = min(max(y, CORNER), SIZE - 1 - CORNER)
    return (x - cx) ** 2 + (y - cy) ** 2 > CORNER ** 2


def paint(grid, palette):
    assert len(grid) == GRID and all(len(row) == GRID for row in grid), "grid must be 14 x 14"
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            if outside_corner(x, y):
                row += bytes((0, 0, 0, 0))
                continue
            rgb = palette[grid[y // BLOCK][x // BLOCK]]
            row += bytes(((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255, 255))
        rows.append(bytes(row))
    return rows


def png_bytes(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets")
    os.makedirs(out_dir, exist_ok=True)
    for name, (grid, palette) in AVATARS.items():
        path = os.path.join(out_dir, "avatar_%s.png" % name)
        with open(path + ".tmp", "wb") as f:
            f.write(png_bytes(paint(grid, palette)))
        os.replace(path + ".tmp", path)
        print(path)


if __name__ == "__main__":
    main()
