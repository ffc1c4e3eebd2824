#!/usr/bin/env python3
"""Draws the sample door's screen files: demo/title.dat, demo/title2.dat and demo/main.dat.

The screens are ANSI art in code page 437 (box-drawing, shade and block characters) with
colours set by ESC [ .. m sequences, written as sysops' screen files are: CR LF line ends and
a Ctrl-Z at the end. Every line stays within 79 columns and every screen within 21 rows, so
the line end after the last line never scrolls the caller's area. Column 1 is left blank: the
voting screen rubs out characters with the cursor at the start of row 19, which blanks that
cell.

Run from the project root:  python3 scripts/draw_demo_screens.py
"""

import pathlib
import sys

ESC = "\x1b"
WIDTH = 79             # columns 1..79; column 80 is never written
MARGIN = 1             # blank columns left of the outer frame
INNER = WIDTH - MARGIN - 2  # between the two side lines of the outer frame
FIRST_INSIDE = MARGIN + 2   # the first screen column inside the outer frame
MAX_ROWS = 21


def sgr(*codes):
    return ESC + "[" + ";".join(str(c) for c in codes) + "m"


RESET = sgr(0)
BLUE = sgr(0, 1, 34)
DARK_BLUE = sgr(0, 34)
CYAN = sgr(0, 1, 36)
DARK_CYAN = sgr(0, 36)
GREEN = sgr(0, 1, 32)
YELLOW = sgr(0, 1, 33)
MAGENTA = sgr(0, 1, 35)
WHITE = sgr(0, 1, 37)
GREY = sgr(0, 37)
SHADOW = sgr(0, 1, 30)


class Run:
    """Text in one colour; its width is the number of characters it shows."""

    def __init__(self, colour, text):
        self.colour = colour
        self.text = text


def width(runs):
    return sum(len(r.text) for r in runs)


def render(runs):
    out = []
    current = None
    for r in runs:
        if r.colour != current and r.text.strip():
            out.append(r.colour)
            current = r.colour
        out.append(r.text)
    return "".join(out) + RESET


def centred(runs, span):
    pad = span - width(runs)
    assert pad >= 0, "too wide: " + "".join(r.text for r in runs)
    left = pad // 2
    return [Run(GREY, " " * left)] + runs + [Run(GREY, " " * (pad - left))]


def padded(runs, span):
    pad = span - width(runs)
    assert pad >= 0, "too wide: " + "".join(r.text for r in runs)
    return runs + [Run(GREY, " " * pad)]


def at_columns(pieces, span):
    """Runs placed at given columns (1-based, counted inside the span); gaps are spaces."""
    runs = []
    column = 1
    for start, piece in pieces:
        assert start >= column, "pieces overlap at column %d" % start
        if start > column:
            runs.append(Run(GREY, " " * (start - column)))
        runs.extend(piece)
        column = start + width(piece)
    return padded(runs, span)


class Frame:
    """An outer frame of double lines around rows of runs."""

    def __init__(self, colour):
        self.colour = colour

    def edge(self, left, line, right):
        return [Run(GREY, " " * MARGIN), Run(self.colour, left + line * INNER + right)]

    def top(self):
        return self.edge("\u2554", "\u2550", "\u2557")

    def bottom(self):
        return self.edge("\u255a", "\u2550", "\u255d")

    def divider(self):
        return self.edge("\u255f", "\u2500", "\u2562")

    def row(self, inside):
        assert width(inside) == INNER, "row is %d wide" % width(inside)
        return ([Run(GREY, " " * MARGIN), Run(self.colour, "\u2551")] + inside +
                [Run(self.colour, "\u2551")])

    def blank(self):
        return self.row([Run(GREY, " " * INNER)])


# --- The block-letter logo -------------------------------------------------------------------

FONT = {
    "P": ["#### ", "#   #", "#### ", "#    ", "#    "],
    "O": [" ### ", "#   #", "#   #", "#   #", " ### "],
    "L": ["#    ", "#    ", "#    ", "#    ", "#####"],
    "W": ["#   #", "#   #", "# # #", "## ##", "#   #"],
    "R": ["#### ", "#   #", "#### ", "#  # ", "#   #"],
    "I": ["#####", "  #  ", "  #  ", "  #  ", "#####"],
    "G": [" ####", "#    ", "#  ##", "#   #", " ####"],
    "H": ["#   #", "#   #", "#####", "#   #", "#   #"],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  "],
}
LOGO_COLOURS = [WHITE, CYAN, CYAN, DARK_CYAN, BLUE]


def logo_rows(word):
    """The word in block letters, five rows, each row a shade darker than the one above."""
    rows = []
    for r in range(5):
        line = " ".join(FONT[ch][r] for ch in word)
        rows.append([Run(LOGO_COLOURS[r], "\u2588") if cell == "#" else Run(GREY, " ")
                     for cell in line])
    return rows


def shade_bar(colour, length):
    """A bar of full blocks fading out through the three shades."""
    return [Run(colour, "\u2588" * length + "\u2593\u2592\u2591")]


def small_logo():
    return [Run(DARK_BLUE, "\u2591\u2592\u2593"), Run(BLUE, "\u2588 "),
            Run(WHITE, "P O L L W R I G H T"),
            Run(BLUE, " \u2588"), Run(DARK_BLUE, "\u2593\u2592\u2591")]


# --- The screens -----------------------------------------------------------------------------

def title_screen():
    f = Frame(BLUE)
    rows = [f.top(), f.blank()]
    rows += [f.row(centred(r, INNER)) for r in logo_rows("POLLWRIGHT")]
    rows.append(f.row(centred([Run(YELLOW, "\u2500\u2500\u2500\u2500 "),
                               Run(WHITE, "The Bulletin Board Poll Door"),
                               Run(YELLOW, " \u2500\u2500\u2500\u2500")], INNER)))
    rows.append(f.blank())
    rows.append(f.row(centred([Run(MAGENTA, "What shall the board vote on next?")], INNER)))
    rows.append(f.blank())
    chart = [("A", 30, "55%"), ("B", 16, "30%"), ("C", 7, "15%")]
    colours = [GREEN, CYAN, MAGENTA]
    for (label, length, share), colour in zip(chart, colours):
        bar = [Run(WHITE, label + " "), Run(DARK_BLUE, "\u2502")] + shade_bar(colour, length)
        bar = padded(bar, 40) + [Run(YELLOW, share.rjust(4))]
        rows.append(f.row(centred(bar, INNER)))
    rows.append(f.blank())
    rows.append(f.row(centred([Run(CYAN, "Ask the board"), Run(DARK_BLUE, "  \u25a0  "),
                               Run(CYAN, "One vote per caller"), Run(DARK_BLUE, "  \u25a0  "),
                               Run(CYAN, "Results at a glance")], INNER)))
    rows.append(f.blank())
    rows.append(f.row(centred([Run(MAGENTA, "Press any key to continue")], INNER)))
    rows.append(f.blank())
    rows.append(f.bottom())
    return rows


def title2_screen():
    """The sysop's name goes at row 11, column 34 and the sysop's line at row 13, column 32;
    both rows stay blank from there to the inner box's right side."""
    f = Frame(CYAN)
    box_left, box_right = 12, 72      # screen columns of the inner box's sides
    span = box_right - box_left - 1   # columns inside the inner box

    def box_row(pieces):
        # `pieces` at screen columns, placed inside the inner box.
        inside = at_columns([(start - box_left, piece) for start, piece in pieces], span)
        return f.row(padded([Run(GREY, " " * (box_left - FIRST_INSIDE)), Run(DARK_CYAN, "\u2502")] +
                            inside + [Run(DARK_CYAN, "\u2502")], INNER))

    def box_edge(left, right):
        return f.row(padded([Run(GREY, " " * (box_left - FIRST_INSIDE)),
                             Run(DARK_CYAN, left + "\u2500" * span + right)], INNER))

    rows = [f.top(), f.row(centred(small_logo(), INNER)), f.divider(), f.blank()]
    rows.append(box_edge("\u250c", "\u2510"))                                      # row 5
    rows.append(box_row([]))                                                        # row 6
    rows.append(box_row([(32, [Run(WHITE, "This poll is kept by")])]))              # row 7
    rows.append(box_row([(38, [Run(DARK_BLUE, "\u2500\u2500\u2500 \u25a0 \u2500\u2500\u2500")])]))
    rows.append(box_row([]))                                                        # row 9
    rows.append(box_row([]))                                                        # row 10
    rows.append(box_row([(21, [Run(BLUE, "\u2591\u2592\u2593 "), Run(CYAN, "Sysop "),
                               Run(YELLOW, " \u00bb")])]))                           # row 11
    rows.append(box_row([]))                                                        # row 12
    rows.append(box_row([(21, [Run(BLUE, "\u2591\u2592\u2593 "), Run(CYAN, "Says"),
                               Run(YELLOW, " \u00bb")])]))                           # row 13
    rows.append(box_row([]))                                                        # row 14
    rows.append(box_edge("\u2514", "\u2518"))                                      # row 15
    rows.append(f.blank())
    rows.append(f.row(centred([Run(GREEN, "Add a topic"), Run(DARK_BLUE, "  \u25a0  "),
                               Run(GREEN, "Vote once"), Run(DARK_BLUE, "  \u25a0  "),
                               Run(GREEN, "See the results")], INNER)))
    rows.append(f.blank())
    rows.append(f.row(centred([Run(MAGENTA, "Press any key for the menu")], INNER)))
    rows.append(f.blank())
    rows.append(f.bottom())
    return rows


def main_screen():
    """The menu's background: the work area (rows 7 to 18, columns 5 to 76) stays blank inside
    a single-line frame at rows 6 and 19, columns 4 and 77."""
    f = Frame(BLUE)
    work_left, work_right = 4, 77     # screen columns of the work area's frame
    span = work_right - work_left - 1  # 72

    def work_row(inside):
        return f.row(padded([Run(GREY, " " * (work_left - FIRST_INSIDE)), Run(DARK_CYAN, "\u2502")] +
                            padded(inside, span) + [Run(DARK_CYAN, "\u2502")], INNER))

    def work_edge(left, right, title=None):
        line = "\u2500" * span
        runs = [Run(DARK_CYAN, left + line + right)]
        if title:
            lead = (span - len(title) - 4) // 2
            runs = [Run(DARK_CYAN, left + "\u2500" * lead + "\u2524 "), Run(YELLOW, title),
                    Run(DARK_CYAN, " \u251c" + "\u2500" * (span - lead - len(title) - 4) + right)]
        return f.row(padded([Run(GREY, " " * (work_left - FIRST_INSIDE))] + runs, INNER))

    rows = [f.top()]
    rows.append(f.row(centred(small_logo(), INNER)))                                # row 2
    rows.append(f.row(centred([Run(DARK_CYAN, "the bulletin board poll")], INNER)))  # row 3
    rows.append(f.divider())                                                        # row 4
    rows.append(f.blank())                                                          # row 5
    rows.append(work_edge("\u250c", "\u2510", "Main Menu"))                       # row 6
    rows += [work_row([]) for _ in range(7, 19)]                                    # rows 7-18
    rows.append(work_edge("\u2514", "\u2518"))                                     # row 19
    rows.append(f.row(centred([Run(GREEN, "Every caller has a say")], INNER)))
    rows.append(f.bottom())                                                         # row 21
    return rows


def write_screen(path, rows):
    assert len(rows) <= MAX_ROWS, "%s has %d rows" % (path, len(rows))
    for number, runs in enumerate(rows, 1):
        assert width(runs) <= WIDTH, "%s row %d is %d wide" % (path, number, width(runs))
    # Each screen starts by homing the cursor: terminals that keep the cursor where it was on
    # a clear screen then draw it from the top as well.
    text = ESC + "[H" + "".join(render(runs) + "\r\n" for runs in rows)
    path.write_bytes(text.encode("cp437") + b"\x1a")


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    demo = root / "demo"
    write_screen(demo / "title.dat", title_screen())
    write_screen(demo / "title2.dat", title2_screen())
    write_screen(demo / "main.dat", main_screen())
    return 0


if __name__ == "__main__":
    sys.exit(main())
