#!/usr/bin/env python3
"""Writes a stream of code page 437 ANSI art screens to the file named on the command line,
the same on every run: shaded and solid blocks, half blocks and box lines in many colours,
laid out with cursor moves and colour changes the way drawn BBS screens are, so that about
62 % of the bytes belong to escape sequences. Used by the interpreter benchmark."""
import random
import sys

SHADES = [0xB0, 0xB1, 0xB2, 0xDB]
HALVES = [0xDC, 0xDF, 0xDD, 0xDE]
LINES = [0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9, 0xC3, 0xB4, 0xC2, 0xC1, 0xC5,
         0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC]
TEXT = b"THE POLL  VOTE NOW  RESULTS  Welcome to the board "
TARGET_BYTES = 1 << 20


def colour(rnd):
    parts = []
    if rnd.random() < 0.5:
        parts.append(rnd.choice(["0", "1"]))
    parts.append(str(30 + rnd.randrange(8)))
    if rnd.random() < 0.6:
        parts.append(str(40 + rnd.randrange(8)))
    return b"\x1b[" + ";".join(parts).encode() + b"m"


def run(rnd):
    kind = rnd.random()
    if kind < 0.45:
        glyphs = SHADES
    elif kind < 0.75:
        glyphs = HALVES
    elif kind < 0.93:
        glyphs = LINES
    else:
        start = rnd.randrange(len(TEXT) - 6)
        return TEXT[start:start + rnd.randint(2, 6)]
    return bytes(rnd.choice(glyphs) for _ in range(rnd.randint(1, 6)))


def row(rnd, number):
    out = bytearray(b"\x1b[%d;1H" % number)
    column = 1
    while column < 76:
        if rnd.random() < 0.15:
            gap = rnd.randint(1, 6)
            out += b"\x1b[%dC" % gap
            column += gap
            continue
        if rnd.random() < 0.62:
            out += colour(rnd)
        piece = run(rnd)
        out += piece
        column += len(piece)
    return bytes(out) + b"\x1b[0m\r\n"


def main():
    rnd = random.Random(437)
    out = bytearray()
    while len(out) < TARGET_BYTES:
        out += b"\x1b[0m\x1b[2J\x1b[H"
        for number in range(1, 24):
            out += row(rnd, number)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
