#!/usr/bin/env python3
"""Renders the level pictures of the match setup and the gallery from the game's own scenes.

    python3 tools/frontend/make_pictures.py [path/to/lastcall]     # default build/lastcall

Each picture is a frame of a scene taken with the game's --screenshot option (offscreen, with
Mesa's software renderer), cut to a 16:9 band and halved.

Outputs (commit them together with this script): content/sprites/frontend/*.png
"""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "hud"))
from make_hud import write_png  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "content", "sprites", "frontend")

PICTURES = [
    # sprite, scene, frame, height of the band's middle (0 top, 1 bottom)
    ("level_nightclub", "Nightclub 1", 60, 0.38),
    ("level_locked", "Showcase", 30, 0.5),
]


def read_png(path):
    """The rows of an 8-bit RGB or RGBA PNG as lists of (r, g, b, a)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            if depth != 8 or kind not in (2, 6):
                sys.exit(f"{path}: only 8-bit RGB or RGBA pictures are read")
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if kind == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) + (255,) for x in range(width)])
        prev = line
    return rows


def picture(rows, middle):
    """A 16:9 band around `middle`, halved by averaging 2 x 2 blocks."""
    h, w = len(rows), len(rows[0])
    band = w * 9 // 16
    top = max(0, min(h - band, int(h * middle) - band // 2))
    out = []
    for y in range(top, top + band - 1, 2):
        row = []
        for x in range(0, w - 1, 2):
            px = [rows[y][x], rows[y][x + 1], rows[y + 1][x], rows[y + 1][x + 1]]
            row.append(tuple(sum(p[i] for p in px) // 4 for i in range(4)))
        out.append(row)
    return out


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "lastcall")
    os.makedirs(OUT, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    with tempfile.TemporaryDirectory() as tmp:
        for sprite, scene, frame, middle in PICTURES:
            shot = os.path.join(tmp, sprite + ".png")
            subprocess.run([game, "--data-dir", tmp, "--scene", scene, "--screenshot", shot,
                            "--screenshot-frame", str(frame)], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            rows = picture(read_png(shot), middle)
            write_png(os.path.join(OUT, sprite + ".png"), len(rows[0]), len(rows), rows)
            print(f"wrote content/sprites/frontend/{sprite}.png")


if __name__ == "__main__":
    main()
