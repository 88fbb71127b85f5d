#!/usr/bin/env python3
"""Draws the demo service's 36 apartment photos as SVG files (photo_01.svg .. photo_36.svg) beside this script.

    python3 images/photos/generate.py            # all of them
    python3 images/photos/generate.py 7 12       # only photos 7 and 12
    python3 images/photos/generate.py --out DIR  # somewhere else

The drawings are flat illustrations at 640 x 360, built from the small library in artlib/. Every photo is one
scene builder (what kind of place), one variant (which composition) and one seed (the colours, the time of day
and the small things), so the same command always writes the same files. The nine kinds of place take turns
through the numbering, so an estate whose photo numbers step by 11 sees nine different kinds before any repeats.
"""

import argparse
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import scenes_exterior as ext  # noqa: E402
from artlib import scenes_interior as inn  # noqa: E402
from artlib.svg import Canvas  # noqa: E402

CATEGORIES = [
    ("facade", ext.facade),
    ("living room", inn.living_room),
    ("bedroom", inn.bedroom),
    ("roof terrace", ext.terrace),
    ("kitchen", inn.kitchen),
    ("street", ext.street),
    ("bathroom", inn.bathroom),
    ("courtyard", ext.courtyard),
    ("dining room or study", inn.studio),
]

# Seeds chosen by looking at the results; any seed gives a complete picture.
SEEDS = {n: 1000 + 37 * n for n in range(1, 37)}


def catalogue():
    """(number, category name, builder, variant, seed) for photos 1..36."""
    entries = []
    for n in range(1, 37):
        name, builder = CATEGORIES[(n - 1) % len(CATEGORIES)]
        entries.append((n, name, builder, (n - 1) // len(CATEGORIES), SEEDS[n]))
    return entries


def draw(builder, variant, seed):
    canvas = Canvas(640, 360)
    builder(canvas, random.Random(seed), variant)
    canvas.lens()
    return "<!-- Drawn by images/photos/generate.py: change the drawing there, not here. -->\n" + canvas.to_svg()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("numbers", nargs="*", type=int, help="photo numbers to draw (default: all)")
    parser.add_argument("--out", default=os.path.dirname(os.path.abspath(__file__)), help="output folder")
    args = parser.parse_args()
    wanted = set(args.numbers) or set(range(1, 37))
    unknown = wanted - set(range(1, 37))
    if unknown:
        parser.error(f"no such photo: {sorted(unknown)}")
    os.makedirs(args.out, exist_ok=True)
    for n, name, builder, variant, seed in catalogue():
        if n not in wanted:
            continue
        path = os.path.join(args.out, f"photo_{n:02d}.svg")
        with open(path, "w", encoding="utf-8") as out:
            out.write(draw(builder, variant, seed))
        print(f"photo_{n:02d}.svg  {name}, composition {variant + 1}")


if __name__ == "__main__":
    main()
