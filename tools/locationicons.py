#!/usr/bin/env python3
"""Draws the small pictures offered for cellar places (16 x 16 PNG files).

usage: tools/locationicons.py FOLDER
The files in resources/Icon/Location were made with it.
"""
import os
import struct
import sys
import zlib

SIZE = 16


def png(pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def canvas():
    return [[(0, 0, 0, 0) for _ in range(SIZE)] for _ in range(SIZE)]


def rect(p, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            p[y][x] = colour


def frame(p, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        p[y0][x] = p[y1][x] = colour
    for y in range(y0, y1 + 1):
        p[y][x0] = p[y][x1] = colour


def disc(p, cx, cy, r, colour):
    for y in range(SIZE):
        for x in range(SIZE):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 0.5:
                p[y][x] = colour


WOOD = (166, 112, 60, 255)
DARK_WOOD = (110, 70, 35, 255)
STONE = (150, 146, 140, 255)
DARK = (70, 62, 58, 255)
WINE = (122, 31, 53, 255)
GLASS = (48, 96, 60, 255)
STEEL = (190, 196, 204, 255)
LIGHT = (235, 238, 242, 255)


def cave():
    p = canvas()
    rect(p, 1, 6, 14, 15, STONE)
    for y in range(1, 7):  # the vault
        half = int(round((36 - (6 - y) ** 2 * 1.0) ** 0.5 * 1.1))
        rect(p, max(1, 7 - half), y, min(14, 8 + half), y, STONE)
    rect(p, 5, 7, 10, 15, DARK)  # the door
    for y in range(4, 7):
        rect(p, 6, y, 9, y, DARK)
    return p


def rack():
    p = canvas()
    frame(p, 0, 1, 15, 14, DARK_WOOD)
    for cx in (4, 8, 12):
        for cy in (4, 8, 12):
            disc(p, cx - 0.5, cy - 0.5, 1.5, WINE)
    return p


def row():
    p = canvas()
    rect(p, 0, 11, 15, 12, DARK_WOOD)
    for cx in (2, 6, 10, 14):
        disc(p, cx - 0.5, 8.5, 1.8, WINE)
    return p


def crate():
    p = canvas()
    rect(p, 1, 4, 14, 14, WOOD)
    frame(p, 1, 4, 14, 14, DARK_WOOD)
    for y in (7, 11):
        rect(p, 1, y, 14, y, DARK_WOOD)
    return p


def cabinet():
    p = canvas()
    rect(p, 3, 0, 12, 15, STEEL)
    frame(p, 3, 0, 12, 15, DARK)
    rect(p, 5, 2, 10, 13, LIGHT)
    for y in (5, 9, 13):
        rect(p, 5, y, 10, y, DARK)
    rect(p, 11, 6, 11, 9, DARK)
    return p


def shelf():
    p = canvas()
    for y in (4, 9, 14):
        rect(p, 0, y, 15, y + 1, WOOD)
    rect(p, 0, 2, 0, 15, DARK_WOOD)
    rect(p, 15, 2, 15, 15, DARK_WOOD)
    for x in (3, 7, 11):
        rect(p, x, 6, x + 1, 8, GLASS)
    return p


def bottle():
    p = canvas()
    rect(p, 7, 0, 8, 4, GLASS)
    rect(p, 6, 4, 9, 5, GLASS)
    rect(p, 5, 6, 10, 15, GLASS)
    rect(p, 6, 9, 9, 12, (230, 220, 190, 255))
    return p


ICONS = {"Cave": cave, "Casier": rack, "Rangee": row, "Caisse": crate, "Armoire": cabinet,
         "Etagere": shelf, "Bouteille": bottle}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, draw in ICONS.items():
        with open(os.path.join(sys.argv[1], name + ".png"), "wb") as f:
            f.write(png(draw()))


if __name__ == "__main__":
    main()
