"""Things that stand in Roman streets and courtyards, drawn flat at a given size: scooters, bicycles, café tables,
lamps, fountains, a cat on a sill."""

import math

from .colour import FLOWERS, GREENS, shade
from .svg import soft


def scooter(canvas, x, y, s, colour, facing=1):
    """A classic small scooter in profile, standing on the ground at (x, y); s is one metre."""
    f = facing

    def P(u, v):
        return (x + f * u * s, y - v * s)

    def path(points, fill):
        canvas.poly([P(u, v) for u, v in points], fill)

    tyre, hub = "#2B2626", "#9AA0A6"
    for u in (-0.6, 0.62):
        cx, cy = P(u, 0.24)
        canvas.circle(cx, cy, s * 0.24, tyre)
        canvas.circle(cx, cy, s * 0.11, hub)
    body = colour
    # rear cowl over the engine
    pts = [(-0.95, 0.45), (-0.9, 0.68), (-0.7, 0.8), (-0.25, 0.8), (-0.05, 0.62), (0.0, 0.36), (-0.3, 0.3),
           (-0.85, 0.3)]
    canvas.path(_smooth([P(u, v) for u, v in pts]), body)
    canvas.path(_smooth([P(u, v) for u, v in [(-0.9, 0.62), (-0.7, 0.74), (-0.35, 0.74), (-0.5, 0.5),
                                              (-0.85, 0.45)]]), shade(body, 0.12))
    path([(-0.1, 0.3), (0.45, 0.3), (0.45, 0.38), (-0.1, 0.38)], shade(body, -0.15))  # floorboard
    # front shield and mudguard
    canvas.path(_smooth([P(u, v) for u, v in [(0.38, 0.32), (0.5, 0.34), (0.66, 1.05), (0.56, 1.08), (0.4, 0.6)]],
                        0.4), body)
    canvas.path(_smooth([P(u, v) for u, v in [(0.38, 0.42), (0.62, 0.55), (0.88, 0.4), (0.82, 0.3), (0.45, 0.3)]]),
                shade(body, -0.05))
    # seat, steering column, handlebar and lamp
    canvas.path(_smooth([P(u, v) for u, v in [(-0.75, 0.8), (-0.2, 0.8), (-0.22, 0.9), (-0.7, 0.9)]], 0.6),
                "#4A3A30")
    a, b = P(0.6, 1.0), P(0.6, 1.2)
    canvas.line(a[0], a[1], b[0], b[1], "#B9BEC2", max(s * 0.05, 1))
    a, b = P(0.45, 1.2), P(0.75, 1.2)
    canvas.line(a[0], a[1], b[0], b[1], shade(body, -0.1), max(s * 0.07, 1))
    c = P(0.72, 1.15)
    canvas.circle(c[0], c[1], s * 0.07, "#F4EFE6")
    c = P(-0.95, 0.55)
    canvas.circle(c[0], c[1], s * 0.04, "#C4532F")


def _smooth(points, r=0.5):
    return soft(points, r)


def bicycle(canvas, x, y, s, colour, basket=True, rng=None):
    wheel = 0.33
    rear, front = (x - 0.52 * s, y - wheel * s), (x + 0.52 * s, y - wheel * s)
    lw = max(s * 0.03, 0.6)
    for c in (rear, front):
        canvas.circle(c[0], c[1], wheel * s, "none", stroke="#2B2626", stroke_width=f"{lw * 1.6:.1f}")
        canvas.circle(c[0], c[1], s * 0.03, "#2B2626")
    crank = (x - 0.05 * s, y - wheel * s)
    seat = (x - 0.2 * s, y - 0.9 * s)
    head = (x + 0.38 * s, y - 0.92 * s)
    for a, b in ((rear, crank), (crank, seat), (seat, rear), (crank, head), (seat, (head[0], head[1] + 0.08 * s)),
                 (head, front)):
        canvas.line(a[0], a[1], b[0], b[1], colour, lw * 1.4)
    canvas.line(seat[0] - 0.1 * s, seat[1] - 0.04 * s, seat[0] + 0.08 * s, seat[1] - 0.04 * s, "#3B3030", lw * 2)
    canvas.line(head[0], head[1], head[0] + 0.1 * s, head[1] - 0.1 * s, "#3B3030", lw * 1.4)
    if basket:
        bx, by = head[0] + 0.05 * s, head[1] - 0.02 * s
        canvas.poly([(bx, by), (bx + 0.32 * s, by), (bx + 0.28 * s, by + 0.22 * s), (bx + 0.04 * s, by + 0.22 * s)],
                    "#B98A5E")
        for k in range(5):
            canvas.circle(bx + (0.05 + 0.055 * k) * s, by - 0.03 * s, 0.05 * s, FLOWERS[k % len(FLOWERS)])


def cafe_table(canvas, x, y, s, top="#F4EFE6", metal="#3B3636", chairs=2, umbrella=None):
    """A café table and chairs seen from the street, and perhaps its parasol."""
    lw = max(s * 0.04, 0.6)
    for side in ((-1, 1)[:chairs] if chairs else ()):
        cx = x + side * 0.55 * s
        canvas.line(cx - side * 0.18 * s, y, cx - side * 0.18 * s, y - 0.45 * s, metal, lw)
        canvas.line(cx + side * 0.18 * s, y, cx + side * 0.22 * s, y - 0.9 * s, metal, lw)
        canvas.line(cx - side * 0.2 * s, y - 0.45 * s, cx + side * 0.2 * s, y - 0.45 * s, metal, lw * 1.6)
        canvas.rect(cx + side * 0.12 * s - 0.05 * s, y - 0.9 * s, 0.1 * s, 0.35 * s, "#C4532F", rx=0.03 * s)
    canvas.line(x, y, x, y - 0.74 * s, metal, lw * 1.2)
    canvas.line(x - 0.22 * s, y, x + 0.22 * s, y, metal, lw * 1.2)
    canvas.ellipse(x, y - 0.75 * s, 0.4 * s, 0.06 * s, top)
    if umbrella:
        canvas.line(x, y - 0.75 * s, x, y - 2.3 * s, "#D8D2C4", lw)
        canvas.poly([(x - 1.3 * s, y - 2.05 * s), (x, y - 2.6 * s), (x + 1.3 * s, y - 2.05 * s)], umbrella)
        for k in range(6):
            u = x - 1.3 * s + k * 2.6 * s / 6
            canvas.path(f"M{u:.1f},{y - 2.05 * s:.1f} Q{u + 0.22 * s:.1f},{y - 1.92 * s:.1f} {u + 0.43 * s:.1f},"
                        f"{y - 2.05 * s:.1f} Z", umbrella)
        canvas.poly([(x, y - 2.6 * s), (x + 1.3 * s, y - 2.05 * s), (x + 0.4 * s, y - 2.05 * s)],
                    shade(umbrella, -0.12),
                    opacity=0.6)


def street_lamp(canvas, x, y, s, lit=False, height=3.6):
    """A cast-iron lamp post with its lantern."""
    top = y - height * s
    if lit:
        fill = canvas.radial_gradient([(0, "#FFD98A", 0.65), (1, "#FFD98A", 0)], x, top, s * 2.5)
        canvas.circle(x, top, s * 2.5, fill)
    canvas.rect(x - 0.1 * s, y - 0.5 * s, 0.2 * s, 0.5 * s, "#2E2B2B")
    canvas.line(x, y - 0.5 * s, x, top + 0.3 * s, "#2E2B2B", max(s * 0.07, 0.8))
    canvas.poly([(x - 0.2 * s, top), (x + 0.2 * s, top), (x + 0.14 * s, top + 0.45 * s),
                 (x - 0.14 * s, top + 0.45 * s)],
                "#FFE2A0" if lit else "#D8D2C4")
    canvas.poly([(x - 0.26 * s, top), (x + 0.26 * s, top), (x, top - 0.25 * s)], "#2E2B2B")


def fountain_nasone(canvas, x, y, s):
    """The little cast-iron drinking fountain of Roman streets, its water running."""
    canvas.rect(x - 0.2 * s, y - 1.0 * s, 0.4 * s, 1.0 * s, "#4A4A4A", rx=0.08 * s)
    canvas.rect(x - 0.24 * s, y - 1.05 * s, 0.48 * s, 0.1 * s, "#5A5A5A", rx=0.04 * s)
    canvas.line(x + 0.18 * s, y - 0.7 * s, x + 0.35 * s, y - 0.72 * s, "#4A4A4A", max(s * 0.06, 0.8))
    canvas.path(f"M{x + 0.35 * s:.1f},{y - 0.72 * s:.1f} Q{x + 0.42 * s:.1f},{y - 0.4 * s:.1f} {x + 0.4 * s:.1f},"
                f"{y:.1f}", stroke="#BFD3DB", stroke_width=f"{max(s * 0.04, 0.6):.1f}")


def cat(canvas, x, y, s, colour="#3B3030"):
    """A cat sitting (on a sill, a step, a wall top) with its tail hanging."""
    canvas.ellipse(x, y - 0.14 * s, 0.13 * s, 0.15 * s, colour)
    canvas.circle(x + 0.06 * s, y - 0.33 * s, 0.08 * s, colour)
    for dx in (0.0, 0.1):
        canvas.poly([(x + dx, y - 0.38 * s), (x + dx + 0.04 * s, y - 0.47 * s), (x + dx + 0.06 * s, y - 0.36 * s)],
                    colour)
    canvas.path(f"M{x - 0.1 * s:.1f},{y - 0.05 * s:.1f} Q{x - 0.25 * s:.1f},{y + 0.1 * s:.1f} {x - 0.18 * s:.1f},"
                f"{y + 0.3 * s:.1f}", stroke=colour, stroke_width=f"{max(s * 0.04, 0.6):.1f}", stroke_linecap="round")


def potted(canvas, x, y, s, rng, kind="lemon", pot="#C4632F"):
    """A big terracotta pot seen square on: a lemon tree, an olive, geraniums or a cypress."""
    w = 0.5 * s
    canvas.poly([(x - w / 2, y - 0.55 * s), (x + w / 2, y - 0.55 * s), (x + w * 0.38, y), (x - w * 0.38, y)], pot)
    canvas.rect(x - w * 0.56, y - 0.62 * s, w * 1.12, 0.1 * s, shade(pot, 0.08))
    canvas.poly([(x + w * 0.1, y - 0.55 * s), (x + w / 2, y - 0.55 * s), (x + w * 0.38, y), (x + w * 0.05, y)],
                shade(pot, -0.12), opacity=0.6)
    greens = list(GREENS)
    top = y - 0.62 * s
    if kind in ("lemon", "olive"):
        canvas.line(x, top, x, top - 0.9 * s, "#6B5040", max(s * 0.06, 1))
        cy = top - 1.25 * s
        r = 0.5 * s
        leaf = "#7E8F5A" if kind == "olive" else "#4C6B3A"
        for k in range(8):
            a = 2 * math.pi * k / 8
            canvas.circle(x + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.45, r * 0.5, shade(leaf, -0.1))
        canvas.circle(x, cy - r * 0.1, r * 0.62, leaf)
        canvas.circle(x - r * 0.2, cy - r * 0.3, r * 0.3, shade(leaf, 0.12))
        if kind == "lemon":
            for k in range(9):
                a = rng.uniform(0, 2 * math.pi)
                d = rng.uniform(0.2, 0.8)
                canvas.ellipse(x + math.cos(a) * r * d, cy + math.sin(a) * r * d * 0.8, r * 0.1, r * 0.08, "#F2C230")
        else:
            for k in range(10):
                a = rng.uniform(0, 2 * math.pi)
                d = rng.uniform(0.2, 0.85)
                canvas.circle(x + math.cos(a) * r * d, cy + math.sin(a) * r * d * 0.8, r * 0.05, "#C8CFA8")
    elif kind == "cypress":
        canvas.path(f"M{x:.1f},{top - 2.2 * s:.1f} C{x + 0.4 * s:.1f},{top - 1.6 * s:.1f} {x + 0.35 * s:.1f},"
                    f"{top - 0.2 * s:.1f} {x:.1f},{top:.1f} C{x - 0.35 * s:.1f},{top - 0.2 * s:.1f} "
                    f"{x - 0.4 * s:.1f},{top - 1.6 * s:.1f} {x:.1f},{top - 2.2 * s:.1f} Z", "#3F5A3A")
    else:  # geraniums
        for k in range(12):
            cx, cy = x + rng.uniform(-0.35, 0.35) * s, top - rng.uniform(0.0, 0.35) * s
            canvas.circle(cx, cy, rng.uniform(0.1, 0.16) * s, rng.choice(greens))
        flower = rng.choice(["#D8434B", "#E86A8E", "#F0F0F0"])
        for k in range(9):
            cx, cy = x + rng.uniform(-0.35, 0.35) * s, top - rng.uniform(0.2, 0.55) * s
            canvas.circle(cx, cy, rng.uniform(0.05, 0.08) * s, flower)
