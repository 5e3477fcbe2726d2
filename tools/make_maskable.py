#!/usr/bin/env python3
"""Makes the web app's maskable icon: the app icon centred on a full square of its card colour.

A launcher may cut a maskable icon to any shape that holds the middle 80 % circle, so the art is
scaled to fit inside that circle and the card's colour runs to every edge, leaving no transparent
corner for the launcher to fill with its own colour.
Usage: make_maskable.py ICON.png SIZE OUT.png   (ICON: 8-bit RGBA, at most SIZE square)
"""

import sys

import pngio

kCardColour = (0xFF, 0xF6, 0xE0)  # the card's fill in the app icon's SVG


def over_card(icon, size):
    out = pngio.Picture(size, size, bytes(kCardColour + (255,)) * (size * size))
    left = (size - icon.width) // 2
    top = (size - icon.height) // 2
    for y in range(icon.height):
        for x in range(icon.width):
            src = (y * icon.width + x) * 4
            dst = ((top + y) * size + left + x) * 4
            alpha = icon.data[src + 3]
            for c in range(3):
                under = out.data[dst + c]
                out.data[dst + c] = (icon.data[src + c] * alpha + under * (255 - alpha) + 127) // 255
    return out


def main(icon_path, size, out_path):
    icon = pngio.read_png(icon_path)
    if icon.width > size or icon.height > size:
        raise ValueError(f"{icon_path}: larger than {size} square")
    pngio.write_png(out_path, over_card(icon, size))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(sys.argv[1], int(sys.argv[2]), sys.argv[3])
