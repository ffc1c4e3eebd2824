#!/usr/bin/env python3
"""Prints the README's code map: one line per source file, from the first sentence of the
comment at its head (a header and its source share one line)."""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Each folder with its library and what it is for, from the top of the system down.
FOLDERS = [
    ("app", "pw_app and the program", "start-up and the configuration: the door's entry"),
    ("app/tools", "pw_tools",
     "the sysop's poll command: list, show, close, hide, export and check the poll's files"),
    ("app/screens", "pw_screens", "the main menu and the poll's screens"),
    ("app/dropfile", "pw_dropfile", "the drop-file readers: a BBS's file in, the caller out"),
    ("app/store", "pw_store", "the topic store: the poll's data files, shared by every node"),
    ("app/shared", "pw_app_shared",
     "what more than one of the application's parts uses: files found without regard to case, "
     "text lines, numbers in text, the caller's fields"),
    ("doorkit", "pw_doorkit", "the door kit: one session with the caller and the sysop"),
    ("doorkit/screen", "pw_screen", "the local screen: a cell grid and its ANSI/AVATAR interpreter"),
    ("doorkit/devices", "pw_devices",
     "the devices the kit calls: all a port must provide; and the text output the sysop's "
     "tools write to"),
    ("doorkit/platform", "pw_platform", "the Linux devices"),
    ("doorkit/platform/curses", "pw_curses and the console module",
     "the sysop's console on a terminal through ncursesw, in a module of its own that the "
     "program loads only when it opens a console"),
    ("serial", "pw_serial", "the caller's line and its back ends"),
    ("serial/telnet", "pw_telnet", "the telnet protocol of a line that speaks it, on libtelnet"),
    ("charset", "pw_charset",
     "code page 437: its glyphs, and the conversions to and from UTF-8 for UTF-8 callers"),
    ("tests/support", "pw_test_support", "what the tests share"),
    ("bench", None, "the benchmarks"),
    ("bench/table", None, "the speed table: each target against its baseline, in one run"),
    ("bench/baselines", None, "the C baselines the speed table measures against"),
    ("fuzz", None, "the fuzz targets"),
]


def first_sentence(path):
    lines = []
    for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
        if line.startswith("//"):
            lines.append(line[2:].strip())
        elif line.startswith("/*") or (lines and line.startswith(" *")):
            lines.append(line[2:].replace("*/", "").strip())
        elif line.startswith("#!") or (line.startswith('"""') and not lines):
            continue
        elif lines or line.strip():
            break
    text = " ".join(lines)
    match = re.match(r"(.+?[.?])(\s|$)", text)
    sentence = match.group(1) if match else text
    return sentence if sentence.endswith((".", "?", "!")) else sentence + "."


def main():
    for folder, library, purpose in FOLDERS:
        directory = ROOT / folder
        if not directory.is_dir():
            continue
        print(f"\n`{folder}/`" + (f" ({library})" if library else "") + f": {purpose}.\n")
        stems = {}
        for path in sorted(directory.iterdir()):
            if path.suffix in (".h", ".cpp", ".c") and path.is_file():
                stems.setdefault(path.stem, []).append(path)
        for stem, paths in stems.items():
            header = next((p for p in paths if p.suffix == ".h"), paths[0])
            names = " ".join(f"`{p.name}`" for p in paths)
            print(f"- {names}: {first_sentence(header)}")
    tests = sorted(p.name for p in (ROOT / "tests").iterdir() if p.is_dir() and p.name != "support")
    print("\n`tests/`: one test program per area (" + ", ".join(tests) +
          "), each `<area>_tests`; `tests/door` runs the real door end to end.")


if __name__ == "__main__":
    main()
