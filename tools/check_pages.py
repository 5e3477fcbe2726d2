#!/usr/bin/env python3
"""Checks colouring pages: the board's fill and area lock trust these pictures blindly.

A page passes when it is 1024 x 576 RGBA, every pixel is either transparent (0, 0, 0, 0) or opaque
black (0, 0, 0, 255), every black pixel lies under a solid round 5-pixel brush (no hairlines for a
fill to leak through), and every fillable region is big enough for a child's finger: at least kMinRegion pixels, with
room somewhere for a kMinRoom-pixel square.
Usage: check_pages.py [--show DIR] PAGE.png...   Exit status 1 when any page fails.
With --show, each failing page is also written to DIR on white, thin lines red, bad regions blue.
"""

import os
import re
import sys

import pngio

kWidth = 1024
kHeight = 576
kMinLine = 5
# The round brush of kMinLine pixels: for each of its rows, the first and last column it covers.
kBrush = ((1, 3), (0, 4), (0, 4), (0, 4), (1, 3))
# Regions smaller than this cannot be hit by a finger: they are gaps between lines, not areas.
kMinRegion = 150
# A region must somewhere be at least this wide both ways, or it is a crack between two lines.
kMinRoom = 9


def check_colours(picture):
    """Returns a list of problems with pixel values."""
    data = picture.data
    alpha = picture.alpha()
    if alpha.translate(None, b"\x00\xff"):
        first = next(i for i, a in enumerate(alpha) if a not in (0, 255))
        return [f"alpha {alpha[first]} at {first % kWidth},{first // kWidth}: not 0 or 255"]
    colours = bytes(data[0::4]) + bytes(data[1::4]) + bytes(data[2::4])
    if colours.count(0) != len(colours):
        for i in range(0, len(data), 4):
            if data[i] or data[i + 1] or data[i + 2]:
                p = i // 4
                return [f"colour {tuple(data[i:i + 4])} at {p % kWidth},{p // kWidth}: not black"]
    return []


def opaque_rows(picture):
    """Each row as an int whose bit x is set when pixel x is opaque."""
    rows = []
    for y in range(picture.height):
        alpha = bytes(picture.row(y)[3::4])
        rows.append(_bits(alpha))
    return rows


def _bits(alpha):
    value = 0
    for match in re.finditer(rb"[^\x00]+", alpha):
        start, end = match.span()
        value |= ((1 << (end - start)) - 1) << start
    return value


def _run_starts(row, length):
    """Bit x set when pixels x ... x + length - 1 are all opaque."""
    run = row
    for k in range(1, length):
        run &= row >> k
    return run


def check_line_width(rows, width):
    """Morphological opening with a round brush of kMinLine pixels must keep every black pixel:
    each black pixel lies under some placement of that brush that is wholly black."""
    # Off the picture counts as black: a line that runs off the edge is cut there, not thin.
    pad = len(kBrush) // 2
    border = ((1 << pad) - 1) | (((1 << pad) - 1) << (width + pad))
    full = (1 << (width + 2 * pad)) - 1
    padded = [full] * pad + [(r << pad) | border for r in rows] + [full] * pad
    cover = _brush_cover(padded)
    bad, first, misses = 0, None, []
    for y, r in enumerate(rows):
        missed = r & ~(cover[y + pad] >> pad)
        misses.append(missed)
        if missed:
            bad += bin(missed).count("1")
            if first is None:
                first = ((missed & -missed).bit_length() - 1, y)
    if bad:
        return [f"{bad} black pixels thinner than {kMinLine} px, first at {first[0]},{first[1]}"], misses
    return [], misses


def _brush_cover(rows):
    """For each row, the pixels that some wholly black placement of the brush covers."""
    n = len(rows)
    spans = [(dy, lo, hi) for dy, (lo, hi) in enumerate(kBrush)]
    starts = {hi - lo + 1: [_run_starts(r, hi - lo + 1) for r in rows] for _, lo, hi in spans}
    fits = []
    for y in range(n - len(spans) + 1):
        fit = -1
        for dy, lo, hi in spans:
            fit &= starts[hi - lo + 1][y + dy] >> lo
        fits.append(fit)
    cover = [0] * n
    for y, fit in enumerate(fits):
        if not fit:
            continue
        for dy, lo, hi in spans:
            spread = 0
            for dx in range(lo, hi + 1):
                spread |= fit << dx
            cover[y + dy] |= spread
    return cover


def transparent_regions(picture):
    """The 4-connected transparent regions, as the fill sees them: a list of (size, sample pixel,
    runs), each run (y, start x, end x) of the region, smallest region first."""
    parent = []

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    runs_by_row, sizes, spans = [], [], []
    for y in range(picture.height):
        alpha = bytes(picture.row(y)[3::4])
        row = []
        for match in re.finditer(rb"\x00+", alpha):
            start, end = match.span()
            parent.append(len(parent))
            sizes.append(end - start)
            spans.append((y, start, end))
            row.append((start, end, len(parent) - 1))
        if runs_by_row:
            prev, j = runs_by_row[-1], 0
            for start, end, label in row:
                while j < len(prev) and prev[j][1] <= start:
                    j += 1
                k = j
                while k < len(prev) and prev[k][0] < end:
                    a, b = find(prev[k][2]), find(label)
                    if a != b:
                        parent[b] = a
                        sizes[a] += sizes[b]
                    k += 1
        runs_by_row.append(row)
    regions = {}
    for i, span in enumerate(spans):
        regions.setdefault(find(i), []).append(span)
    return sorted(((sizes[r], (runs[0][1], runs[0][0]), runs) for r, runs in regions.items()),
                  key=lambda region: region[0])


def write_problems(path, picture, misses, regions):
    """The page on white, thin black pixels red, the given regions blue."""
    out = bytearray(b"\xff" * len(picture.data))
    alpha = picture.alpha()
    for p, a in enumerate(alpha):
        if a:
            out[p * 4:p * 4 + 3] = b"\x00\x00\x00"
    for y, missed in enumerate(misses):
        while missed:
            x = (missed & -missed).bit_length() - 1
            missed &= missed - 1
            out[(y * picture.width + x) * 4:(y * picture.width + x) * 4 + 3] = b"\xff\x00\x00"
    for _, _, runs in regions:
        for y, start, end in runs:
            for x in range(start, end):
                out[(y * picture.width + x) * 4:(y * picture.width + x) * 4 + 3] = b"\x00\x60\xff"
    pngio.write_png(path, pngio.Picture(picture.width, picture.height, out))


def roomy_rows(rows, width):
    """For each row, the pixels at the top-left corner of a wholly transparent kMinRoom square."""
    full = (1 << width) - 1
    runs = [_run_starts(full & ~r, kMinRoom) for r in rows]
    roomy = []
    for y in range(len(rows)):
        fit = full if y + kMinRoom <= len(rows) else 0
        for k in range(kMinRoom):
            if fit:
                fit &= runs[y + k]
        roomy.append(fit)
    return roomy


def is_roomy(runs, roomy):
    return any(roomy[y] >> start & ((1 << (end - start)) - 1) for y, start, end in runs)


def check_page(path, show_dir):
    width, height, depth, colour, interlace = pngio.read_header(path)
    if (width, height) != (kWidth, kHeight):
        return [f"size {width}x{height}, expected {kWidth}x{kHeight}"], []
    if (depth, colour, interlace) != (8, 6, 0):
        return [f"depth {depth}, colour type {colour}, interlace {interlace}: expected 8-bit RGBA"], []
    picture = pngio.read_png(path)
    problems = check_colours(picture)
    rows = opaque_rows(picture)
    thin, misses = check_line_width(rows, picture.width)
    problems += thin
    regions = transparent_regions(picture)
    roomy = roomy_rows(rows, picture.width)
    small = []
    for region in regions:
        size, (x, y), runs = region
        if size < kMinRegion:
            problems.append(f"region of {size} px at {x},{y} is too small to fill")
        elif not is_roomy(runs, roomy):
            problems.append(f"region of {size} px at {x},{y} is a crack, nowhere {kMinRoom} px wide")
        else:
            continue
        small.append(region)
    if problems and show_dir:
        write_problems(os.path.join(show_dir, os.path.basename(path)), picture, misses, small)
    return problems, regions


def main(args):
    show_dir = None
    if args[:1] == ["--show"]:
        show_dir, args = args[1], args[2:]
    failed = 0
    for path in args:
        problems, regions = check_page(path, show_dir)
        smallest = regions[0][0] if regions else 0
        status = "FAIL" if problems else "ok"
        print(f"{status:4} {path}: {len(regions)} regions, smallest {smallest} px")
        for problem in problems:
            print(f"     {problem}")
        failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
