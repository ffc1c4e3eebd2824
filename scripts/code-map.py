#!/usr/bin/env python3
"""Prints the README's code map: one line per source file, from the first sentence of the
comment at its head (a header and its source share one line)."""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = ["app", "app/shared", "app/dropfile", "app/store", "app/screens", "doorkit",
           "doorkit/screen", "doorkit/devices", "doorkit/platform", "charset", "serial",
           "tests/support", "bench", "bench/table", "bench/baselines", "fuzz"]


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
    for folder in FOLDERS:
        directory = ROOT / folder
        if not directory.is_dir():
            continue
        print(f"\n`{folder}/`\n")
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
