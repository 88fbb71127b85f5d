"""Sky and city: sun, clouds, Roman domes, bell towers, umbrella pines, rooftops and the skyline they make.

Everything here is drawn flat on the canvas (no perspective): a distant city is a stage set of layers.
`s` is the size of one metre of the nearest layer, in canvas units.
"""

import math

from .colour import FACADE_WALLS, GREENS, SHUTTERS, SKIES, TERRACOTTA, jitter, mix, shade


class Light:
    """One time of day: the sky's colours and a tint for everything it lights."""

    def __init__(self, key):
        self.key = key
        self.top, self.horizon, self.sun, self.tint, self.strength = SKIES[key]

    def lit(self, colour, extra=0.0):
        return mix(colour, self.tint, self.strength + extra)

    def haze(self, colour, amount):
        return mix(self.lit(colour), self.horizon, amount)

    @property
    def night(self):
        return self.key == "dusk"

    @property
    def window_dark(self):
        return "#3A3340" if self.night else "#5B4A45"


def sky(canvas, light, x0, y0, x1, y1, horizon, rng, sun=None, clouds=3):
    fill = canvas.linear_gradient([(0, light.top), (1, light.horizon)], user_space=(0, y0, 0, horizon))
    canvas.rect(x0, y0, x1 - x0, y1 - y0, fill)
    if sun:
        sx, sy, r = sun
        halo = canvas.radial_gradient([(0, light.sun, 0.8), (0.35, light.sun, 0.35), (1, light.sun, 0)], sx, sy, r * 5)
        canvas.circle(sx, sy, r * 5, halo)
        canvas.circle(sx, sy, r, light.sun)
    for _ in range(clouds):
        w = rng.uniform(0.12, 0.28) * (x1 - x0)
        cx = rng.uniform(x0 - w * 0.2, x1 - w * 0.8)
        cy = rng.uniform(y0 + (horizon - y0) * 0.12, y0 + (horizon - y0) * 0.62)
        cloud(canvas, rng, cx, cy, w, mix("#FFFFFF", light.horizon, 0.25 if light.night else 0.1),
              0.55 if light.night else 0.85)


def cloud(canvas, rng, x, y, w, colour, opacity):
    """A flat cumulus: overlapping round humps cut by one straight base line at y."""
    humps = rng.choice([[0.45, 0.8, 0.6], [0.4, 0.7, 1.0, 0.55], [0.5, 0.85, 0.65, 0.4], [0.35, 0.6, 0.9, 0.7, 0.4]])
    big = w / (0.55 * len(humps) + 0.6)
    clip = canvas.clip_rect(x - w, y - w, 3 * w, w)
    with canvas.group(opacity=opacity):
        with canvas.group(clip=clip):
            step = (w - big) / max(len(humps) - 1, 1)
            for i, k in enumerate(humps):
                r = big * k * 0.55
                canvas.circle(x + big * 0.5 + i * step, y - r * 0.25, r, colour)


def dome(canvas, light, cx, base, w, rng, style="lead", haze=0.0):
    """A Roman church dome on its drum, ribbed, with a lantern and a cross. base is the drum's foot."""
    colours = {
        "lead": ("#A3AEB8", "#7E8B98", "#C9D1D8"),
        "brick": ("#C07A55", "#9A5A3E", "#DCA07A"),
        "stone": ("#E2D6BE", "#BFAF92", "#F1E8D6"),
    }[style]
    shell, shell_dark, rib = (light.haze(c, haze) for c in colours)
    stone = light.haze("#E6DCC6", haze)
    stone_dark = light.haze("#BDAE93", haze)
    opening = light.haze("#4E4650", haze)
    drum_h = w * 0.42
    top = base - drum_h
    # Drum: a band of pilasters and arched windows.
    canvas.rect(cx - w * 0.5, top, w, drum_h, stone)
    canvas.rect(cx + w * 0.12, top, w * 0.38, drum_h, stone_dark, opacity=0.45)
    bays = 6
    for i in range(bays):
        t = (i + 0.5) / bays
        bx = cx - w * 0.5 + w * t
        squeeze = math.sin(math.pi * t)  # the drum is round: bays near its edges look narrow
        ww = w * 0.07 * squeeze
        if ww < 0.6:
            continue
        canvas.rect(bx - ww / 2, top + drum_h * 0.28, ww, drum_h * 0.5, opening, rx=ww / 2)
        canvas.rect(bx - w / bays / 2 - w * 0.012, top + drum_h * 0.12, w * 0.024 * squeeze + 0.4, drum_h * 0.8,
                    shade(stone, 0.1))
    canvas.rect(cx - w * 0.53, top - w * 0.035, w * 1.06, w * 0.05, shade(stone, 0.06))
    canvas.rect(cx - w * 0.52, top + drum_h * 0.1, w * 1.04, w * 0.025, shade(stone, 0.06))
    # Shell: a slightly pointed cupola.
    h = w * 0.66
    st = top - w * 0.035
    d = (f"M{cx - w * 0.47:.1f},{st:.1f} C{cx - w * 0.47:.1f},{st - h * 0.62:.1f} {cx - w * 0.2:.1f},{st - h:.1f} "
         f"{cx:.1f},{st - h:.1f} C{cx + w * 0.2:.1f},{st - h:.1f} {cx + w * 0.47:.1f},{st - h * 0.62:.1f} "
         f"{cx + w * 0.47:.1f},{st:.1f} Z")
    canvas.path(d, shell)
    clip = canvas.clip_path_d(d)
    with canvas.group(clip=clip):
        canvas.rect(cx + w * 0.08, st - h - 2, w * 0.5, h + 4, shell_dark, opacity=0.55)
    for k in range(1, 8):
        theta = -math.pi / 2 + math.pi * k / 8
        bx = cx + w * 0.47 * math.sin(theta)
        canvas.path(f"M{bx:.1f},{st:.1f} Q{cx + (bx - cx) * 0.9:.1f},{st - h * 0.8:.1f} {cx:.1f},{st - h * 0.97:.1f}",
                    stroke=rib, stroke_width=f"{max(w * 0.014, 0.5):.1f}", opacity=0.8)
    # Lantern, ball and cross.
    lw = w * 0.15
    lt = st - h - w * 0.2
    canvas.rect(cx - lw / 2, lt, lw, w * 0.22, stone)
    for k in (-1, 0, 1):
        canvas.rect(cx + k * lw * 0.3 - lw * 0.06, lt + w * 0.05, lw * 0.12, w * 0.12, opening)
    canvas.path(f"M{cx - lw * 0.6:.1f},{lt:.1f} Q{cx:.1f},{lt - w * 0.14:.1f} {cx + lw * 0.6:.1f},{lt:.1f} Z", shell)
    canvas.circle(cx, lt - w * 0.1, w * 0.025, light.haze("#C9A44A", haze))
    canvas.line(cx, lt - w * 0.12, cx, lt - w * 0.22, light.haze("#6B5B4B", haze), max(w * 0.012, 0.6))
    canvas.line(cx - w * 0.03, lt - w * 0.185, cx + w * 0.03, lt - w * 0.185, light.haze("#6B5B4B", haze),
                max(w * 0.012, 0.6))
    return st - h


def church_front(canvas, light, cx, base, w, h, rng, haze=0.0):
    """A baroque church front under a dome: pilasters, a pediment, a door."""
    stone = light.haze("#EADFC8", haze)
    dark = light.haze("#C7B79A", haze)
    canvas.rect(cx - w / 2, base - h, w, h, stone)
    canvas.rect(cx - w * 0.32, base - h * 1.35, w * 0.64, h * 0.35, stone)
    canvas.poly([(cx - w * 0.36, base - h * 1.35), (cx, base - h * 1.6), (cx + w * 0.36, base - h * 1.35)], stone)
    canvas.poly([(cx - w * 0.5, base - h), (cx - w * 0.32, base - h * 1.25), (cx - w * 0.32, base - h)], dark)
    canvas.poly([(cx + w * 0.5, base - h), (cx + w * 0.32, base - h * 1.25), (cx + w * 0.32, base - h)], dark)
    canvas.rect(cx - w * 0.52, base - h - h * 0.06, w * 1.04, h * 0.07, shade(stone, 0.08))
    for k in range(6):
        px = cx - w * 0.45 + k * w * 0.18
        canvas.rect(px, base - h * 0.95, w * 0.04, h * 0.95, dark)
    canvas.rect(cx - w * 0.07, base - h * 0.48, w * 0.14, h * 0.48, light.haze("#5A4036", haze), rx=w * 0.07)
    canvas.circle(cx, base - h * 1.28, w * 0.06, light.haze("#6B6070", haze))


def campanile(canvas, light, x, base, w, h, rng, haze=0.0):
    """A brick bell tower in stories of arched openings under a low pyramid roof."""
    brick = light.haze("#B8694A", haze)
    white = light.haze("#EEE4D0", haze)
    dark = light.haze("#3F3340", haze)
    canvas.rect(x, base - h, w, h, brick)
    canvas.rect(x + w * 0.62, base - h, w * 0.38, h, shade(brick, -0.15), opacity=0.6)
    stories = max(3, int(h / (w * 0.9)))
    story_h = h * 0.75 / stories
    y = base - h * 0.25
    for i in range(stories):
        y_top = y - story_h
        canvas.rect(x - w * 0.05, y_top, w * 1.1, story_h * 0.08, white)
        if i >= 1:
            openings = 2 if i < stories - 1 else 3
            ow = w * 0.7 / openings
            for k in range(openings):
                ox = x + w * 0.15 + k * ow + ow * 0.15
                canvas.rect(ox, y_top + story_h * 0.25, ow * 0.7, story_h * 0.6, dark, rx=ow * 0.35)
        y = y_top
    canvas.poly([(x - w * 0.08, base - h), (x + w / 2, base - h - w * 0.45), (x + w * 1.08, base - h)],
                light.haze(TERRACOTTA, haze + 0.05))


def pine(canvas, light, x, base, h, rng, haze=0.0):
    """A Roman umbrella pine: a slim leaning trunk and a broad flat crown."""
    trunk = light.haze("#6B4A3A", haze)
    green = light.haze(rng.choice(["#4E6B3C", "#55703F", "#4A6339"]), haze)
    lean = rng.uniform(-0.18, 0.18) * h
    tw = h * 0.035
    top_x, top_y = x + lean, base - h * 0.78
    canvas.poly([(x - tw, base), (x + tw, base), (top_x + tw * 0.6, top_y), (top_x - tw * 0.6, top_y)], trunk)
    if rng.random() < 0.6:
        bx, by = x + lean * 0.55, base - h * 0.5
        canvas.line(bx, by, bx + rng.choice([-1, 1]) * h * 0.2, by - h * 0.25, trunk, tw * 0.8)
    cw = h * rng.uniform(0.75, 1.0)
    cy = base - h * 0.82
    blobs = []
    for i in range(7):
        t = i / 6
        bx = top_x - cw / 2 + cw * t
        ry = h * (0.1 + 0.08 * math.sin(math.pi * t)) * rng.uniform(0.85, 1.15)
        rx = cw * rng.uniform(0.13, 0.19)
        blobs.append((bx, cy - ry * 0.3 - math.sin(math.pi * t) * h * 0.06, rx, ry))
    for bx, by, rx, ry in blobs:
        canvas.ellipse(bx, by + ry * 0.25, rx, ry, shade(green, -0.18))
    for bx, by, rx, ry in blobs:
        canvas.ellipse(bx, by, rx, ry * 0.85, green)
    for bx, by, rx, ry in blobs[1:-1:2]:
        canvas.ellipse(bx - rx * 0.2, by - ry * 0.35, rx * 0.6, ry * 0.35, shade(green, 0.12))


def cypress(canvas, light, x, base, h, rng, haze=0.0):
    green = light.haze("#3F5A3A", haze)
    w = h * 0.16
    d = (f"M{x:.1f},{base - h:.1f} C{x + w * 0.9:.1f},{base - h * 0.7:.1f} {x + w * 0.7:.1f},{base - h * 0.1:.1f} "
         f"{x + w * 0.2:.1f},{base:.1f} L{x - w * 0.2:.1f},{base:.1f} C{x - w * 0.7:.1f},{base - h * 0.1:.1f} "
         f"{x - w * 0.9:.1f},{base - h * 0.7:.1f} {x:.1f},{base - h:.1f} Z")
    canvas.path(d, green)
    canvas.path(f"M{x:.1f},{base - h:.1f} C{x + w * 0.9:.1f},{base - h * 0.7:.1f} {x + w * 0.7:.1f},"
                f"{base - h * 0.1:.1f} {x + w * 0.2:.1f},{base:.1f} L{x + w * 0.05:.1f},{base:.1f} Z",
                shade(green, -0.2))


def hills(canvas, light, rng, x0, x1, horizon, height):
    """The low green hills that close the view, with a few pines on their crest."""
    colour = light.haze("#7F9470", 0.55)
    points = [(x0 - 5, horizon + 5)]
    n = 14
    phase = rng.uniform(0, 6.28)
    for i in range(n + 1):
        t = i / n
        y = horizon - height * (0.45 + 0.35 * math.sin(phase + t * 5.1) + 0.2 * math.sin(phase * 2 + t * 11.3))
        points.append((x0 + (x1 - x0) * t, y))
    points.append((x1 + 5, horizon + 5))
    canvas.poly(points, colour)
    for _ in range(rng.randint(2, 4)):
        i = rng.randint(1, n - 1)
        px, py = points[i + 1]
        canvas.ellipse(px, py - height * 0.25, height * 0.45, height * 0.14, shade(colour, -0.08))
        canvas.line(px, py, px, py - height * 0.2, shade(colour, -0.08), 1)


def windows_row(canvas, light, rng, x, w, y, s, wall, shutter=None):
    """One storey of windows across a wall, a window every ~3 m, some with open shutters."""
    cols = max(1, int(w / (3.0 * s)))
    ww, wh = 0.9 * s, 1.5 * s
    shutter = shutter or light.lit(rng.choice(SHUTTERS))
    for k in range(cols):
        if rng.random() < 0.12:
            continue
        cx = x + (k + 0.5) * w / cols
        lit = light.night and rng.random() < 0.3
        glass = "#F2C46B" if lit else light.window_dark
        if s > 2.5:
            canvas.rect(cx - ww / 2 - s * 0.15, y - s * 0.15, ww + s * 0.3, wh + s * 0.35, shade(wall, 0.2))
        canvas.rect(cx - ww / 2, y, ww, wh, glass)
        if s > 1.6 and rng.random() < 0.75:
            if rng.random() < 0.35:
                canvas.rect(cx - ww / 2, y, ww, wh, shutter)
            else:
                canvas.rect(cx - ww * 0.98, y, ww * 0.45, wh, shutter)
                canvas.rect(cx + ww * 0.53, y, ww * 0.45, wh, shutter)


def hipped_roof(canvas, light, x, top, w, depth, colour, haze=0.0):
    """A roof seen from a little above: a sunlit front slope and two darker hips."""
    tile = light.haze(colour, haze)
    inset = min(depth * 1.1, w * 0.3)
    canvas.poly([(x - depth * 0.08, top), (x + inset, top - depth), (x + w - inset, top - depth),
                 (x + w + depth * 0.08, top)], tile)
    canvas.poly([(x - depth * 0.08, top), (x + inset, top - depth), (x + inset * 0.6, top)], shade(tile, -0.1))
    canvas.poly([(x + w + depth * 0.08, top), (x + w - inset, top - depth), (x + w - inset * 0.6, top)],
                shade(tile, -0.2))
    courses = max(2, int(depth / 1.6))
    for i in range(1, courses):
        y = top - depth * i / courses
        a = x + inset * i / courses
        b = x + w - inset * i / courses
        canvas.line(a + inset * 0.3, y, b - inset * 0.3, y, shade(tile, -0.1), max(depth * 0.05, 0.4))
    canvas.rect(x - depth * 0.08, top - 0.2, w + depth * 0.16, max(depth * 0.1, 0.8), shade(tile, -0.32))


def rooftop_clutter(canvas, light, rng, x, w, top, s, wall, haze):
    """Chimneys, TV aerials, a little roof-top loggia or a pergola with plants: what Roman roofs wear."""
    metal = light.haze("#55525A", haze)
    for _ in range(rng.randint(0, 2)):
        cx = x + w * rng.uniform(0.15, 0.8)
        canvas.rect(cx, top - s * 1.5, s * 0.7, s * 1.5, light.haze(shade(wall, -0.08), haze))
        canvas.rect(cx - s * 0.15, top - s * 1.75, s * 1.0, s * 0.3, light.haze("#8A5A44", haze))
    if rng.random() < 0.55:
        ax = x + w * rng.uniform(0.2, 0.8)
        canvas.line(ax, top, ax, top - s * 3.8, metal, max(s * 0.08, 0.4))
        for k in range(3):
            hw = s * (1.1 - k * 0.3)
            canvas.line(ax - hw, top - s * (2.4 + k * 0.55), ax + hw, top - s * (2.4 + k * 0.55), metal,
                        max(s * 0.06, 0.35))


def flat_roof(canvas, light, rng, x, w, top, s, wall, haze):
    """A roof terrace: parapet, sometimes a loggia with its own little roof, sometimes a pergola of green."""
    lit = light.haze(wall, haze)
    canvas.rect(x - s * 0.1, top - s * 1.0, w + s * 0.2, s * 1.0, shade(lit, 0.08))
    canvas.rect(x - s * 0.1, top - s * 1.0, w + s * 0.2, s * 0.18, shade(lit, 0.22))
    roll = rng.random()
    if roll < 0.4 and w > 9 * s:
        lw = w * rng.uniform(0.25, 0.4)
        lx = x + rng.uniform(0.05, 0.95) * (w - lw)
        canvas.rect(lx, top - s * 3.6, lw, s * 2.6, shade(lit, -0.04))
        for k in range(max(1, int(lw / (2.2 * s)))):
            ox = lx + s * 0.6 + k * 2.2 * s
            canvas.rect(ox, top - s * 3.0, s * 1.0, s * 1.6, light.window_dark, rx=s * 0.5)
        hipped_roof(canvas, light, lx, top - s * 3.6, lw, s * 1.2, TERRACOTTA, haze)
    elif roll < 0.8 and w > 7 * s:
        px = x + w * rng.uniform(0.1, 0.45)
        pw = w * rng.uniform(0.3, 0.45)
        beam = light.haze("#7A5A44", haze)
        for k in range(4):
            canvas.rect(px + k * (pw - s * 0.2) / 3, top - s * 2.8, s * 0.2, s * 1.8, beam)
        canvas.rect(px - s * 0.3, top - s * 2.9, pw + s * 0.6, s * 0.25, beam)
        for _ in range(7):
            canvas.ellipse(px + rng.uniform(-0.05, 1.05) * pw, top - s * rng.uniform(1.4, 3.1),
                           s * rng.uniform(0.8, 1.4), s * rng.uniform(0.5, 0.9), light.haze(rng.choice(GREENS), haze))
        for _ in range(4):
            canvas.circle(px + rng.uniform(0, pw), top - s * rng.uniform(1.8, 3.0), s * 0.25,
                          light.haze(rng.choice(["#D8434B", "#E86A8E", "#B53A7A"]), haze))


def roman_building(canvas, light, rng, x, w, top, s, haze, bottom, storeys=2, steep=1.0):
    """One building of the sea of roofs: its wall down to `bottom`, a storey or two of windows, its roof."""
    wall = jitter(rng, rng.choice(FACADE_WALLS), 0.05)
    lit = light.haze(wall, haze)
    canvas.rect(x, top, w, bottom - top, lit)
    side = w * rng.uniform(0.06, 0.14)
    if rng.random() < 0.5:
        canvas.rect(x + w - side, top, side, bottom - top, shade(lit, -0.16))
    else:
        canvas.rect(x, top, side, bottom - top, shade(lit, -0.1))
    canvas.rect(x - s * 0.15, top, w + s * 0.3, s * 0.35, shade(lit, 0.18))
    storey = 3.3 * s
    y = top + s * 1.0
    for _ in range(storeys):
        if y > bottom - s:
            break
        windows_row(canvas, light, rng, x + side, w - 2 * side, y, s, lit)
        y += storey
    if rng.random() < 0.7:
        depth = w * rng.uniform(0.12, 0.2) * steep
        hipped_roof(canvas, light, x, top, w, depth, jitter(rng, TERRACOTTA, 0.08), haze)
        rooftop_clutter(canvas, light, rng, x, w, top - depth * 0.5, s, wall, haze)
    else:
        flat_roof(canvas, light, rng, x, w, top, s, wall, haze)
        rooftop_clutter(canvas, light, rng, x, w, top - s, s, wall, haze)


def skyline(canvas, light, rng, x0, x1, horizon, s, landmarks=2, pines=3, bottom=None, layers=3, hill=True,
            dome_style=None, dome_at=None):
    """The view over Roman roofs: hills and haze, domes and towers, then rows of roofs coming nearer and lower."""
    width = x1 - x0
    bottom = canvas.height + 10 if bottom is None else bottom
    if hill:
        hills(canvas, light, rng, x0, x1, horizon, s * rng.uniform(5, 9))
    x = x0 - 10
    while x < x1:
        w = rng.uniform(5, 12) * s
        top = horizon - rng.uniform(0.3, 2.5) * s
        canvas.rect(x, top, w + 1, bottom - top, light.haze(rng.choice(FACADE_WALLS), 0.6))
        x += w
    spots = [dome_at] if dome_at is not None else []
    while len(spots) < landmarks:
        t = rng.uniform(0.1, 0.9)
        if all(abs(t - o) > 0.22 for o in spots):
            spots.append(t)
    for i, t in enumerate(spots):
        lx = x0 + width * t
        kind = rng.random()
        if i == 0 or kind < 0.5:
            dw = rng.uniform(0.09, 0.14) * width * (1.0 if i == 0 else 0.7)
            base = horizon + s * rng.uniform(0, 2)
            church_front(canvas, light, lx, base + dw * 0.35, dw * 1.15, dw * 0.55, rng, haze=0.38)
            dome(canvas, light, lx, base - dw * 0.1, dw, rng, style=dome_style or rng.choice(["lead", "lead", "brick"]),
                 haze=0.32)
        elif kind < 0.8:
            tw = rng.uniform(2.4, 3.4) * s
            campanile(canvas, light, lx, horizon + 3 * s, tw, tw * rng.uniform(5.5, 7.5), rng, haze=0.36)
        else:
            for k in range(3):
                cypress(canvas, light, lx + k * s * 1.6, horizon + 2 * s, rng.uniform(6, 10) * s, rng, haze=0.35)
    for layer in range(layers):
        near = layer / max(layers - 1, 1)
        ls = s * (0.55 + 1.1 * near)
        x = x0 - rng.uniform(2, 10) * ls
        while x < x1:
            w = rng.uniform(9, 20) * ls
            top = horizon + s * (1.0 + 4.5 * layer) + ls * rng.uniform(-1.0, 1.5)
            roman_building(canvas, light, rng, x, w, top, ls, 0.3 - 0.28 * near, bottom, storeys=1 + layer,
                           steep=1.0 + near)
            x += w + rng.uniform(-2.0, 0.5) * ls
        if layer == 0:
            for _ in range(pines):
                pine(canvas, light, rng.uniform(x0, x1), horizon + ls * 5, rng.uniform(12, 18) * ls, rng, haze=0.2)
