#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Transportni problem developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads the edit fields back from a screenshot of the window and checks that
each one shows its whole text.

    read-fields.py SHOT FIELDS WORK

FIELDS has one line per field, tab-separated: a name for the messages, the
field's left, top, width and height in the screenshot (frame included), and
the text it should show. WORK is a folder for the crops and the OCR output.

A field passes when
  - no text pixel touches the frame on the left or the right: the columns just
    inside the frame are blank, so no digit is cut at either edge;
  - it holds no dot of at most 2 x 2 pixels, the mark of an ellipsis, which no
    digit has;
  - Tesseract reads the expected text from it. Digits of an 11-pixel font are
    too small for Tesseract as they are: each field is cut out inside its
    frame, stretched to black on white, scaled up and thresholded. No one such
    recipe reads every field, but each one drops digits or reads nothing
    rather than adding a digit that is not there, so a field counts as read
    when any recipe reads its expected text.

Prints one line per field that fails and a summary; exits 1 if any failed.
"""

import os
import subprocess
import sys

# (scale, threshold in percent) of each way of preparing a field for OCR.
RECIPES = [("1000%x800%", 70), ("1200%x800%", 70), ("1200%x800%", 60), ("800%x600%", 60)]
# A pixel this much darker than the field's background is text; one half as
# much darker is the faint edge of a stroke, which still joins a glyph's parts.
INK_CONTRAST = 64
EDGE_CONTRAST = 32
TIMEOUT = 60


class Field:
    def __init__(self, line):
        self.name, left, top, width, height, self.expected = line.rstrip("\n").split("\t")
        self.left, self.top, self.width, self.height = int(left), int(top), int(width), int(height)
        self.faults = []


def read_gray(shot):
    """The screenshot in grey levels: (width, height, bytes), row by row."""
    pgm = subprocess.run(["convert", shot, "-colorspace", "gray", "-depth", "8", "pgm:-"],
                         check=True, capture_output=True, timeout=TIMEOUT).stdout
    tokens, pos = [], 0
    while len(tokens) < 4:  # P5, width, height, maxval, then one whitespace byte
        while pgm[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not pgm[pos:pos + 1].isspace():
            pos += 1
        tokens.append(pgm[start:pos])
    return int(tokens[1]), int(tokens[2]), pgm[pos + 1:]


def interior(field, gray):
    """The grey levels inside the field's one-pixel frame, as rows."""
    width, _, pixels = gray
    return [[pixels[(field.top + y) * width + field.left + x] for x in range(1, field.width - 1)]
            for y in range(1, field.height - 1)]


def ink_mask(rows, contrast):
    """Which pixels are darker by contrast than the most common grey level."""
    levels = [level for row in rows for level in row]
    background = max(set(levels), key=levels.count)
    return [[level < background - contrast for level in row] for row in rows]


def small_dots(mask):
    """The number of 8-connected groups of marked pixels that fit in 2 x 2."""
    seen, dots = set(), 0
    for y, row in enumerate(mask):
        for x, marked in enumerate(row):
            if not marked or (x, y) in seen:
                continue
            group, todo = [], [(x, y)]
            seen.add((x, y))
            while todo:
                px, py = todo.pop()
                group.append((px, py))
                for nx in (px - 1, px, px + 1):
                    for ny in (py - 1, py, py + 1):
                        if 0 <= ny < len(mask) and 0 <= nx < len(row) and mask[ny][nx] and (nx, ny) not in seen:
                            seen.add((nx, ny))
                            todo.append((nx, ny))
            xs, ys = [p[0] for p in group], [p[1] for p in group]
            if max(xs) - min(xs) < 2 and max(ys) - min(ys) < 2:
                dots += 1
    return dots


def check_pixels(field, gray):
    # Less the rows next to the frame's rounded corners, which hold no text.
    rows = interior(field, gray)[1:-1]
    ink = ink_mask(rows, INK_CONTRAST)
    if not any(any(row) for row in ink):
        field.faults.append("no text shown")
        return
    if any(row[0] for row in ink):
        field.faults.append("text touches the left edge")
    if any(row[-1] for row in ink):
        field.faults.append("text touches the right edge")
    dots = small_dots(ink_mask(rows, EDGE_CONTRAST))
    if dots:
        field.faults.append(f"{dots} dots (an ellipsis?)")


def ocr(fields, shot, work):
    """What each recipe reads from each field: a list of texts per recipe."""
    reads = []
    for n, (scale, threshold) in enumerate(RECIPES):
        folder = os.path.join(work, f"recipe{n}")
        os.makedirs(folder, exist_ok=True)
        command = ["convert", shot, "-colorspace", "gray"]
        names = []
        for k, field in enumerate(fields):
            name = os.path.join(folder, f"{k:03}.png")
            # Inside the frame, less the rows at its rounded corners.
            crop = f"{field.width - 2}x{field.height - 4}+{field.left + 1}+{field.top + 2}"
            command += ["(", "+clone", "-crop", crop, "+repage", "-auto-level", "-resize", scale,
                        "-threshold", f"{threshold}%", "-bordercolor", "white", "-border", "20",
                        "-write", name, "+delete", ")"]
            names.append(name)
        subprocess.run(command + ["null:"], check=True, timeout=TIMEOUT)
        listing = os.path.join(folder, "list.txt")
        with open(listing, "w") as out:
            out.write("\n".join(names) + "\n")
        subprocess.run(["tesseract", listing, os.path.join(folder, "read"), "--psm", "7",
                        "-c", "tessedit_char_whitelist=0123456789"],
                       check=True, capture_output=True, timeout=TIMEOUT)
        with open(os.path.join(folder, "read.txt")) as text:
            pages = text.read().replace("\n", "").split("\f")
        if len(pages) < len(fields):
            sys.exit(f"read-fields: Tesseract gave {len(pages)} pages for {len(fields)} fields")
        reads.append([page.strip() for page in pages[:len(fields)]])
    return reads


def main():
    shot, listing, work = sys.argv[1:4]
    with open(listing, encoding="utf-8") as lines:
        fields = [Field(line) for line in lines if line.strip()]
    gray = read_gray(shot)
    for field in fields:
        check_pixels(field, gray)
    reads = ocr(fields, shot, work)
    for k, field in enumerate(fields):
        if all(recipe[k] != field.expected for recipe in reads):
            field.faults.append("read as " + " / ".join(repr(recipe[k]) for recipe in reads))
    failed = [field for field in fields if field.faults]
    for field in failed:
        print(f"  {field.name} should show {field.expected}: {'; '.join(field.faults)}")
    print(f"{len(fields) - len(failed)} of {len(fields)} fields read back whole")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
