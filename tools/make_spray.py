#!/usr/bin/env python3
"""Draws the spray-can shape: a splatter of small round dots, denser towards the middle.

The board uses only the alpha of this picture, as a mask, and rotates it at random for every
stamp, so the dots stay inside a circle: no corner is lost in the rotation. The colour is white
everywhere, so that filtered scaling never mixes a dark fringe into the dots.
The random source is seeded, so every build gives the same bytes.
Usage: make_spray.py OUT.png
"""

import math
import random
import sys

import pngio

kSize = 128
kDots = 170
kSeed = 20240611
kReach = 58.0       # farthest dot edge from the centre, pixels
kMinRadius = 1.3
kMaxRadius = 3.4


def splatter():
    rng = random.Random(kSeed)
    dots = []
    while len(dots) < kDots:
        # A square root would spread the dots evenly over the disc; a larger power leans them
        # a little towards the middle, as a real spray does.
        distance = (rng.random() ** 0.8) * (kReach - kMaxRadius)
        angle = rng.random() * 2.0 * math.pi
        # Dots near the middle are larger: the paint is thickest there.
        radius = kMaxRadius - (kMaxRadius - kMinRadius) * distance / kReach * rng.uniform(0.6, 1.4)
        radius = max(kMinRadius, min(kMaxRadius, radius))
        dots.append((kSize / 2 + distance * math.cos(angle), kSize / 2 + distance * math.sin(angle), radius))
    return dots


def draw(dots):
    picture = pngio.Picture(kSize, kSize, b"\xff\xff\xff\x00" * (kSize * kSize))
    for cx, cy, r in dots:
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    picture.data[(y * kSize + x) * 4 + 3] = 255
    return picture


def main(out):
    pngio.write_png(out, draw(splatter()))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
