#!/usr/bin/env python3
"""Turns a rendered SVG into a runtime picture.

Modes:
  outline  colouring page: alpha thresholded at half, every pixel becomes (0,0,0,0) or (0,0,0,255),
           because the fill compares pixels with a tolerance of 128 and must meet closed lines.
           Stray one-pixel steps left by the threshold are thickened to the minimum line width.
  bleed    sticker, icon or logo: alpha kept; fully transparent pixels take the colour of their
           nearest painted neighbour, so filtered scaling at run time does not darken the edges.
  watermark  as bleed, then every alpha scaled down so the mark lies lightly over a capture.
Usage: finish_png.py MODE RENDERED.png OUT.png
"""

import subprocess
import sys

import check_pages
import pngio

kBleedPasses = 6
kThickenPasses = 3
kWatermarkOpacity = 0.6


def load_rendered(path):
    width, height, _, _, _ = pngio.read_header(path)
    raw = subprocess.run(["convert", path, "-depth", "8", "RGBA:-"],
                         check=True, capture_output=True).stdout
    return pngio.Picture(width, height, raw)


def outline(picture):
    alpha = picture.alpha()
    out = bytearray(len(picture.data))
    out[3::4] = bytes(255 if a >= 128 else 0 for a in alpha)
    picture.data = out
    thicken_thin_pixels(picture)


def thicken_thin_pixels(picture):
    """Thresholding leaves the odd one-pixel step on a slanted edge. Such a pixel gets a round
    5-pixel blot of black around it: adding black can never open a gap in a line."""
    for _ in range(kThickenPasses):
        _, misses = check_pages.check_line_width(check_pages.opaque_rows(picture), picture.width)
        if not any(misses):
            return
        w, h = picture.width, picture.height
        for y, missed in enumerate(misses):
            while missed:
                x = (missed & -missed).bit_length() - 1
                missed &= missed - 1
                for dy, (lo, hi) in enumerate(check_pages.kBrush):
                    for dx in range(lo, hi + 1):
                        px, py = x + dx - 2, y + dy - 2
                        if 0 <= px < w and 0 <= py < h:
                            picture.data[(py * w + px) * 4 + 3] = 255


def bleed(picture):
    w, h, data = picture.width, picture.height, picture.data
    filled = [data[i * 4 + 3] != 0 for i in range(w * h)]
    for _ in range(kBleedPasses):
        grown = []
        for i in range(w * h):
            if filled[i]:
                continue
            x, y = i % w, i // w
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                j = ny * w + nx
                if 0 <= nx < w and 0 <= ny < h and filled[j]:
                    data[i * 4:i * 4 + 3] = data[j * 4:j * 4 + 3]
                    grown.append(i)
                    break
        for i in grown:
            filled[i] = True
    # Far from any shape the colour no longer matters: keep it black, as the renderer left it.
    for i in range(w * h):
        if not filled[i]:
            data[i * 4:i * 4 + 3] = b"\x00\x00\x00"


def watermark(picture):
    bleed(picture)
    picture.data[3::4] = bytes(int(a * kWatermarkOpacity) for a in picture.alpha())


def main(mode, rendered, out):
    picture = load_rendered(rendered)
    {"outline": outline, "bleed": bleed, "watermark": watermark}[mode](picture)
    pngio.write_png(out, picture)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
