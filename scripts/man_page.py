#!/usr/bin/env python3
"""The manual page pollwright(1) from its one source, docs/pollwright.1.md.

The source is plain Markdown of a small, fixed kind: "##" section headings, paragraphs,
"- `TAG`: text" entries, tables and fenced examples. Two uses:

  man_page.py roff SOURCE OUTPUT VERSION   writes the page as roff (man macros)
  man_page.py readme SOURCE README         copies the shared sections into the README
  man_page.py readme SOURCE README --check  fails, naming the first difference, when the
                                            README's copy is not what the source says

The shared sections lie between "<!-- shared: begin -->" and "<!-- shared: end -->" in the
source; the README holds them between its own two markers, one heading level lower.
"""

import re
import sys

SHARED_BEGIN = "<!-- shared: begin -->"
SHARED_END = "<!-- shared: end -->"
README_BEGIN = ("<!-- settings: begin. Copied from docs/pollwright.1.md by "
                "`scripts/man_page.py readme docs/pollwright.1.md README.md`; edit it there. -->")
README_END = "<!-- settings: end -->"


def without_comments(text):
    return re.sub(r"<!--.*?-->\n?", "", text, flags=re.S)


# --- Roff ------------------------------------------------------------------------------------

def escape(text):
    """Plain text as roff: backslashes escaped, every character outside ASCII by its code."""
    text = text.replace("\\", "\\e")
    return "".join(c if ord(c) < 128 else "\\[u%04X]" % ord(c) for c in text)


def inline(text):
    """Inline Markdown as roff fonts: `code` bold (its hyphens as minus signs)."""
    out = []
    for i, piece in enumerate(text.split("`")):
        if i % 2:
            out.append("\\fB\\%" + escape(piece).replace("-", "\\-") + "\\fR")
        else:
            out.append(escape(piece))
    return "".join(out)


def line_safe(text):
    """A text line that roff never takes as a request."""
    return "\\&" + text if text[:1] in (".", "'") else text


def roff_paragraph(lines):
    return [".PP", line_safe(inline(" ".join(l.strip() for l in lines)))]


def roff_entry(text):
    """ "- `TAG`: text" as a tagged paragraph; any other item as a bullet."""
    tag_end = text.find("`: ")
    if text.startswith("`") and tag_end > 0:
        return [".TP", line_safe(inline(text[:tag_end + 1])), line_safe(inline(text[tag_end + 3:]))]
    return [".IP \\(bu 2", line_safe(inline(text))]


def roff_table(rows):
    """Each row after the heading row as a tagged paragraph: the first cell its tag."""
    out = []
    for row in rows[2:]:
        cells = [c.strip() for c in row.strip().strip("|").split("|")]
        out += [".TP", line_safe(inline(cells[0])), line_safe(inline(" ".join(cells[1:])))]
    return out


def roff_example(lines):
    return [".PP", ".RS 4", ".nf"] + [line_safe(escape(l).replace("-", "\\-")) for l in lines] + \
        [".fi", ".RE"]


def blocks(text):
    """The source as (kind, lines): heading, paragraph, entry, table, example."""
    lines = text.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
        elif line.startswith("```"):
            end = lines.index("```", i + 1)
            yield "example", lines[i + 1:end]
            i = end + 1
        elif line.startswith("#"):
            yield "heading", [line]
            i += 1
        elif line.startswith("|"):
            start = i
            while i < len(lines) and lines[i].startswith("|"):
                i += 1
            yield "table", lines[start:i]
        elif line.startswith("- "):
            start = i
            i += 1
            while i < len(lines) and lines[i].startswith("  "):
                i += 1
            yield "entry", [" ".join(l.strip() for l in lines[start:i])[2:]]
        else:
            start = i
            while i < len(lines) and lines[i].strip() and not lines[i].startswith(("|", "- ", "```", "#")):
                i += 1
            yield "paragraph", lines[start:i]


def roff(source, version):
    out = []
    for kind, lines in blocks(without_comments(source)):
        if kind == "heading" and lines[0].startswith("# "):
            out.append('.TH POLLWRIGHT 1 "" "pollwright %s" "User Commands"' % version)
        elif kind == "heading":
            out.append(".SH " + escape(lines[0].lstrip("#").strip()))
        elif kind == "paragraph":
            out += roff_paragraph(lines)
        elif kind == "entry":
            out += roff_entry(lines[0])
        elif kind == "table":
            out += roff_table(lines)
        elif kind == "example":
            out += roff_example(lines)
    # The NAME line is the page's short description: "name \- what it is".
    name = out.index(".SH NAME") + 2
    out[name] = out[name].replace(" - ", " \\- ", 1)
    return ".\\\" Generated from docs/pollwright.1.md by scripts/man_page.py; edit that.\n" + \
        "\n".join(out) + "\n"


# --- The README's copy -----------------------------------------------------------------------

def shared_sections(source):
    start = source.index(SHARED_BEGIN) + len(SHARED_BEGIN)
    text = source[start:source.index(SHARED_END)].strip("\n")
    # One heading level lower, in the README's own case: "## OPTIONS" becomes "### Options".
    return re.sub(r"^## (.+)$", lambda m: "### " + m.group(1).capitalize(), text, flags=re.M)


def readme_with_copy(readme, source):
    start = readme.find(README_BEGIN)
    end = readme.find(README_END)
    if start < 0 or end < start:
        raise SystemExit("README.md has no settings markers (%s ... %s)" % (README_BEGIN, README_END))
    return readme[:start] + README_BEGIN + "\n\n" + shared_sections(source) + "\n\n" + readme[end:]


def first_difference(have, want):
    for number, (a, b) in enumerate(zip(have.splitlines(), want.splitlines()), 1):
        if a != b:
            return "line %d:\n  README: %s\n  source: %s" % (number, a, b)
    return "the lengths differ"


def main(argv):
    if len(argv) == 5 and argv[1] == "roff":
        with open(argv[2], encoding="utf-8") as f:
            page = roff(f.read(), argv[4])
        with open(argv[3], "w", encoding="ascii") as f:
            f.write(page)
        return 0
    if len(argv) in (4, 5) and argv[1] == "readme":
        with open(argv[2], encoding="utf-8") as f:
            source = f.read()
        with open(argv[3], encoding="utf-8") as f:
            readme = f.read()
        wanted = readme_with_copy(readme, source)
        if argv[4:] == ["--check"]:
            if wanted == readme:
                return 0
            print("README.md's settings differ from docs/pollwright.1.md at " +
                  first_difference(readme, wanted), file=sys.stderr)
            print("Run: scripts/man_page.py readme docs/pollwright.1.md README.md", file=sys.stderr)
            return 1
        with open(argv[3], "w", encoding="utf-8") as f:
            f.write(wanted)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
