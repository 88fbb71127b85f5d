"""Roman façades as elevations drawn on a plane: the same windows, shutters, doors and cornices serve a building
seen square on and the walls of a street or a courtyard seen in perspective.

A plane maps (u, v) in metres (u along the wall, v up from the ground) to canvas points.
"""

import math

from .colour import FLOWERS, GREENS, SHUTTERS, TRAVERTINE, jitter, shade
from .viewpoint import Face


class FlatPlane:
    """A wall facing the eye: u to the right, v up, `s` canvas units per metre, ground at canvas row y0."""

    def __init__(self, x0, y0, s):
        self.x0, self.y0, self.s = x0, y0, s

    def pt(self, u, v):
        return (self.x0 + u * self.s, self.y0 - v * self.s)

    def size(self, u, v):
        return self.s


class FacePlane:
    """A wall in perspective: a Face whose du runs along the wall and dv runs up."""

    def __init__(self, cam, face):
        self.cam, self.face = cam, face
        self.ul, self.vl = face.ulen, face.vlen

    def pt(self, u, v):
        return self.cam.p(*self.face.at(u / self.ul, v / self.vl))

    def size(self, u, v):
        return self.cam.scale(self.face.at(u / self.ul, v / self.vl)[2])


def quad(canvas, plane, u, v, w, h, fill, **style):
    canvas.poly([plane.pt(u, v), plane.pt(u + w, v), plane.pt(u + w, v + h), plane.pt(u, v + h)], fill, **style)


def arched(canvas, plane, u, v, w, h, fill, steps=14, **style):
    """A rectangle with a round head: doors, arcades, arched windows. h is the height to the crown."""
    r = w / 2
    spring = v + h - r
    pts = [plane.pt(u, v), plane.pt(u + w, v), plane.pt(u + w, spring)]
    for k in range(1, steps):
        t = math.pi * k / steps
        pts.append(plane.pt(u + r + r * math.cos(t), spring + r * math.sin(t)))
    pts.append(plane.pt(u, spring))
    canvas.poly(pts, fill, **style)


def hline(canvas, plane, u0, u1, v, colour, width_m=0.04, **style):
    a, b = plane.pt(u0, v), plane.pt(u1, v)
    canvas.line(a[0], a[1], b[0], b[1], colour, max(plane.size(u0, v) * width_m, 0.4), **style)


# Parts of a wall -------------------------------------------------------------------------------------------------

def shutter_leaf(canvas, plane, u, v, w, h, colour, slats=True):
    quad(canvas, plane, u, v, w, h, colour)
    px = plane.size(u, v) * h
    if slats and plane.size(u, v) > 20:
        n = min(max(4, int(h / 0.09)), int(px / 3.5))  # no closer than the eye can tell apart
        for k in range(1, n):
            hline(canvas, plane, u + w * 0.1, u + w * 0.9, v + h * k / n, shade(colour, -0.22), 0.018, opacity=0.8)
    quad(canvas, plane, u, v + h * 0.48, w, h * 0.04, shade(colour, -0.15))


def window(canvas, plane, rng, light, u, v, w, h, wall, shutter, state="open", frame=TRAVERTINE, head="lintel",
           flowers=False, balcony=False, lit=False, arch=False):
    """A Roman window: stone frame and sill, a head (lintel, pediment or arch), shutters, flowers, a balcony."""
    stone = light.lit(frame)
    dark = "#F2C46B" if lit else light.window_dark
    m = 0.14
    if plane.size(u, v) * w < 7:  # far away a window is a frame, a dark pane and its shutters
        quad(canvas, plane, u - m, v - m, w + 2 * m, h + 2 * m, stone)
        quad(canvas, plane, u, v, w, h, dark)
        if shutter and state != "closed":
            quad(canvas, plane, u - m - w / 2, v, w / 2, h, shutter)
            quad(canvas, plane, u + w + m, v, w / 2, h, shutter)
        elif shutter:
            quad(canvas, plane, u, v, w, h, shutter)
        return
    if arch:
        arched(canvas, plane, u - m, v - m * 0.5, w + 2 * m, h + m * 1.5, stone)
        arched(canvas, plane, u, v, w, h, dark)
    else:
        quad(canvas, plane, u - m, v - m * 0.6, w + 2 * m, h + m * 1.6, stone)
        quad(canvas, plane, u, v, w, h, dark)
    if not lit and not arch:
        # the inner glass panes catch the sky
        quad(canvas, plane, u + w * 0.1, v + h * 0.55, w * 0.32, h * 0.38, light.haze(light.top, 0.4), opacity=0.35)
        quad(canvas, plane, u + w * 0.58, v + h * 0.55, w * 0.32, h * 0.38, light.haze(light.top, 0.4), opacity=0.35)
        quad(canvas, plane, u + w * 0.47, v, w * 0.06, h, shade(stone, -0.05))
    if head == "pediment":
        top = v + h + m
        canvas.poly([plane.pt(u - m * 2, top), plane.pt(u + w + m * 2, top), plane.pt(u + w / 2, top + 0.55)], stone)
        canvas.poly([plane.pt(u - m * 2, top), plane.pt(u + w + m * 2, top), plane.pt(u + w + m * 2, top - 0.08),
                     plane.pt(u - m * 2, top - 0.08)], shade(wall, -0.18), opacity=0.5)
    elif head == "cornice":
        quad(canvas, plane, u - m * 1.8, v + h + m, w + m * 3.6, 0.16, shade(stone, 0.05))
        quad(canvas, plane, u - m * 1.8, v + h + m - 0.1, w + m * 3.6, 0.1, shade(wall, -0.2), opacity=0.45)
    # the sill and the shadow it casts
    quad(canvas, plane, u - m * 1.4, v - m * 0.9, w + m * 2.8, 0.12, shade(stone, 0.06))
    quad(canvas, plane, u - m * 1.2, v - m * 0.9 - 0.12, w + m * 2.4, 0.12, shade(wall, -0.2), opacity=0.4)
    if shutter and not arch:
        if state == "closed":
            shutter_leaf(canvas, plane, u, v, w / 2, h, shutter)
            shutter_leaf(canvas, plane, u + w / 2, v, w / 2, h, shade(shutter, -0.04))
        elif state == "half":
            shutter_leaf(canvas, plane, u + w / 2, v, w / 2, h, shade(shutter, -0.04))
            shutter_leaf(canvas, plane, u - m - w / 2, v, w / 2, h, shutter)
        else:
            shutter_leaf(canvas, plane, u - m - w / 2, v, w / 2, h, shutter)
            shutter_leaf(canvas, plane, u + w + m, v, w / 2, h, shade(shutter, -0.04))
    if flowers:
        flower_box(canvas, plane, rng, u - 0.05, v - 0.05, w + 0.1)
    if balcony:
        balcony_rail(canvas, plane, u - 0.45, v - 0.2, w + 0.9, 1.0, light)


def flower_box(canvas, plane, rng, u, v, w):
    quad(canvas, plane, u, v - 0.28, w, 0.28, "#A8573A")
    s = plane.size(u, v)
    if s * w < 10:
        quad(canvas, plane, u, v, w, 0.2, rng.choice(GREENS))
        return
    greens = [jitter(rng, g, 0.05) for g in GREENS]
    flower = rng.choice(FLOWERS)
    n = max(4, int(w / 0.12))
    for k in range(n):
        p = plane.pt(u + w * (k + 0.5) / n, v + rng.uniform(0.0, 0.12))
        canvas.circle(p[0], p[1], s * rng.uniform(0.09, 0.14), rng.choice(greens))
    for k in range(n):
        p = plane.pt(u + w * rng.uniform(0.05, 0.95), v + rng.uniform(0.08, 0.28))
        canvas.circle(p[0], p[1], s * rng.uniform(0.05, 0.08), flower)
    for k in range(max(2, n // 2)):  # trailing stems over the edge, leaf by leaf
        uu = u + w * rng.uniform(0.05, 0.95)
        drop = rng.uniform(0.3, 0.6)
        sway = rng.uniform(-0.15, 0.15)
        for j in range(6):
            t = j / 5
            p = plane.pt(uu + sway * t * t, v - 0.12 - drop * t)
            canvas.circle(p[0], p[1], s * 0.055 * (1 - 0.4 * t), rng.choice(greens))


def balcony_rail(canvas, plane, u, v, w, h, light, colour="#3B3636"):
    """A stone slab on brackets with a wrought-iron railing."""
    slab = light.lit("#E3D8C3")
    quad(canvas, plane, u, v - 0.16, w, 0.16, slab)
    for k in (0.1, 0.9):
        canvas.poly([plane.pt(u + w * k - 0.08, v - 0.16), plane.pt(u + w * k + 0.08, v - 0.16),
                     plane.pt(u + w * k, v - 0.45)], shade(slab, -0.1))
    s = plane.size(u, v)
    hline(canvas, plane, u, u + w, v + h, colour, 0.05)
    hline(canvas, plane, u, u + w, v + 0.08, colour, 0.03)
    if s * w < 12:
        return
    n = max(5, int(w / 0.12))
    for k in range(n + 1):
        a, b = plane.pt(u + w * k / n, v), plane.pt(u + w * k / n, v + h)
        canvas.line(a[0], a[1], b[0], b[1], colour, max(s * 0.022, 0.45))
    for k in range(n // 2):
        c = plane.pt(u + w * (2 * k + 1) / n, v + h * 0.5)
        canvas.circle(c[0], c[1], s * 0.07, "none", stroke=colour, stroke_width=f"{max(s * 0.015, 0.4):.1f}")


def door(canvas, plane, light, u, w, h, colour, surround=TRAVERTINE, arch=True, v=0.0):
    """A main door (portone): a stone surround, two leaves of panels, a knocker each."""
    stone = light.lit(surround)
    wood = light.lit(colour)
    if arch:
        arched(canvas, plane, u - 0.3, v, w + 0.6, h + 0.3, stone)
        arched(canvas, plane, u, v, w, h, wood)
    else:
        quad(canvas, plane, u - 0.3, v, w + 0.6, h + 0.35, stone)
        quad(canvas, plane, u, v, w, h, wood)
    line = shade(wood, -0.25)
    a, b = plane.pt(u + w / 2, v), plane.pt(u + w / 2, v + h - (w / 2 if arch else 0))
    canvas.line(a[0], a[1], b[0], b[1], line, max(plane.size(u, v) * 0.04, 0.6))
    for side in (0, 1):
        for k in range(2):
            pu = u + side * w / 2 + w * 0.08
            pv = v + 0.3 + k * (h - (w / 2 if arch else 0) - 0.4) / 2
            ph = (h - (w / 2 if arch else 0) - 0.7) / 2
            quad(canvas, plane, pu, pv, w / 2 - w * 0.16, ph, shade(wood, -0.1))
            quad(canvas, plane, pu + 0.04, pv + 0.04, w / 2 - w * 0.16 - 0.08, ph - 0.08, shade(wood, 0.04))
        k = plane.pt(u + side * w / 2 + (w * 0.38 if side == 0 else w * 0.12), v + h * 0.5)
        canvas.circle(k[0], k[1], plane.size(u, v) * 0.06, "#C9A75A")


def shopfront(canvas, plane, light, rng, u, w, h, colour, awning=None):
    """A shop in the ground floor: a dark window in a painted frame, and perhaps a striped awning."""
    frame = light.lit(colour)
    quad(canvas, plane, u - 0.15, 0, w + 0.3, h + 0.3, frame)
    quad(canvas, plane, u, 0.45, w, h - 0.6, light.window_dark)
    quad(canvas, plane, u + w * 0.05, 0.55, w * 0.4, h - 0.8, light.haze(light.top, 0.5), opacity=0.25)
    quad(canvas, plane, u, h - 0.1, w, 0.35, shade(frame, -0.1))
    for k in range(rng.randint(2, 4)):  # goods on display
        quad(canvas, plane, u + w * (0.1 + 0.22 * k), 0.45, w * 0.15, rng.uniform(0.3, 0.7),
             light.lit(rng.choice(["#E2C290", "#C4532F", "#7E8F5A", "#F0EADF"])))
    if awning:
        n = 8
        top, bottom = h + 0.5, h - 0.5
        for k in range(n):
            c = awning if k % 2 == 0 else "#F4EFE6"
            a0, a1 = u - 0.2 + (w + 0.4) * k / n, u - 0.2 + (w + 0.4) * (k + 1) / n
            canvas.poly([plane.pt(a0, top), plane.pt(a1, top), plane.pt(a1 + 0.05, bottom),
                         plane.pt(a0 + 0.05, bottom)],
                        light.lit(c))
            mid = plane.pt((a0 + a1) / 2 + 0.05, bottom - 0.15)
            canvas.poly([plane.pt(a0 + 0.05, bottom), plane.pt(a1 + 0.05, bottom), mid], light.lit(c))


def cornice(canvas, plane, light, u0, u1, v, wall, depth=0.55):
    """The crowning cornice: a moulded band on a row of brackets, and the shadow it throws on the wall."""
    stone = light.lit(shade(wall, 0.2))
    quad(canvas, plane, u0 - 0.3, v, u1 - u0 + 0.6, depth * 0.45, stone)
    quad(canvas, plane, u0 - 0.2, v - depth * 0.35, u1 - u0 + 0.4, depth * 0.35, shade(stone, -0.06))
    n = max(3, int((u1 - u0) / 0.55))
    for k in range(n + 1):
        quad(canvas, plane, u0 + (u1 - u0) * k / n - 0.08, v - depth * 0.35, 0.16, depth * 0.3, shade(stone, -0.18))
    quad(canvas, plane, u0 - 0.2, v - depth * 0.35 - 0.35, u1 - u0 + 0.4, 0.35, shade(wall, -0.25), opacity=0.35)
    quad(canvas, plane, u0 - 0.35, v + depth * 0.45, u1 - u0 + 0.7, 0.12, light.lit("#A8452E"))


def string_course(canvas, plane, light, u0, u1, v, wall):
    quad(canvas, plane, u0, v, u1 - u0, 0.2, light.lit(shade(wall, 0.16)))
    quad(canvas, plane, u0, v - 0.12, u1 - u0, 0.12, shade(wall, -0.2), opacity=0.3)


def rustication(canvas, plane, light, u0, u1, v0, v1, wall):
    """A ground floor of banded stone: courses of joints, each a line of shade."""
    quad(canvas, plane, u0, v0, u1 - u0, v1 - v0, light.lit(shade(wall, 0.08)))
    v = v0 + 0.5
    while v < v1 - 0.1:
        quad(canvas, plane, u0, v, u1 - u0, 0.06, shade(wall, -0.12), opacity=0.7)
        v += 0.5


def patina(canvas, plane, rng, u0, u1, v0, v1, wall, count=10):
    """Weathering: soft darker and paler patches, thicker near the ground, where Roman plaster ages."""
    for _ in range(count):
        u = rng.uniform(u0, u1)
        v = v0 + (v1 - v0) * rng.random() ** 1.8
        w = rng.uniform(0.6, 2.2)
        h = rng.uniform(0.4, 1.4)
        c = plane.pt(u, v)
        s = plane.size(u, v)
        if w * s > 90:  # close to the eye a blotch reads as a stain, not as weathering
            continue
        canvas.ellipse(c[0], c[1], w * s / 2, h * s / 2, shade(wall, rng.choice([-0.12, -0.08, 0.1])),
                       opacity=rng.uniform(0.12, 0.25))
    quad(canvas, plane, u0, v0, u1 - u0, 0.6, shade(wall, -0.15), opacity=0.25)


def ivy(canvas, plane, rng, u, v0, v1, spread, dense=1.0):
    """Ivy climbing from the ground: a cloud of leaves, thick below, thinning upwards."""
    greens = [jitter(rng, g, 0.06) for g in ("#3E5A35", "#4C6B3A", "#5E7D3E", "#6F8F4A")]
    s_mid = plane.size(u, (v0 + v1) / 2)
    cap = 7.0  # a leaf never grows past a few canvas units: up close there are simply more of them
    grow = max(1.0, (s_mid * 0.18 / cap) ** 2)
    n = int((90 * dense * spread * (v1 - v0) / 10 + 30) * min(grow, 6.0))
    for _ in range(n):
        t = rng.random() ** 0.7
        vv = v0 + (v1 - v0) * t
        uu = u + rng.gauss(0, spread * (1.0 - 0.5 * t))
        p = plane.pt(uu, vv)
        s = plane.size(uu, vv)
        canvas.circle(p[0], p[1], min(s * rng.uniform(0.12, 0.24), cap * rng.uniform(0.7, 1.1)), rng.choice(greens))


def wisteria(canvas, plane, rng, u0, u1, v, length):
    """Wisteria hanging from a balcony or a pergola: green above, lilac clusters below."""
    for _ in range(int((u1 - u0) * 14)):
        uu = rng.uniform(u0, u1)
        p = plane.pt(uu, v + rng.uniform(-0.1, 0.2))
        s = plane.size(uu, v)
        canvas.circle(p[0], p[1], s * rng.uniform(0.1, 0.18), rng.choice(GREENS))
    for _ in range(int((u1 - u0) * 5)):
        uu = rng.uniform(u0, u1)
        hang = length * rng.uniform(0.5, 1.0)
        colour = rng.choice(["#A58BC4", "#B69AD0", "#8F74B3"])
        s = plane.size(uu, v)
        steps = 7
        for k in range(steps):
            t = k / (steps - 1)
            p = plane.pt(uu + rng.uniform(-0.03, 0.03), v - hang * t)
            canvas.circle(p[0], p[1], s * 0.11 * (1.0 - 0.7 * t), shade(colour, 0.12 * (t - 0.5)))


def laundry(canvas, plane_a, plane_b, rng, ua, ub, v, sag=0.5):
    """A washing line strung between two walls (or two points), with its shirts and sheets."""
    a, b = plane_a.pt(ua, v), plane_b.pt(ub, v)
    s = (plane_a.size(ua, v) + plane_b.size(ub, v)) / 2
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + sag * s)
    canvas.path(f"M{a[0]:.1f},{a[1]:.1f} Q{mid[0]:.1f},{mid[1] + sag * s:.1f} {b[0]:.1f},{b[1]:.1f}",
                stroke="#5A5050", stroke_width=f"{max(s * 0.015, 0.5):.1f}")
    n = rng.randint(4, 7)
    for k in range(n):
        t = (k + 0.5 + rng.uniform(-0.2, 0.2)) / n
        x = (1 - t) ** 2 * a[0] + 2 * (1 - t) * t * mid[0] + t * t * b[0]
        y = (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * (mid[1] + sag * s) + t * t * b[1]
        local = s * (plane_a.size(ua, v) / s * (1 - t) + plane_b.size(ub, v) / s * t)
        w = local * rng.uniform(0.4, 0.7)
        h = local * rng.uniform(0.5, 0.9)
        colour = rng.choice(["#F7F4EE", "#C4532F", "#4F6D8F", "#E2C290", "#9FBFB8", "#D8434B", "#F0F0F0"])
        if rng.random() < 0.5:  # a shirt
            canvas.poly([(x - w / 2, y), (x + w / 2, y), (x + w * 0.7, y + h * 0.25), (x + w * 0.4, y + h * 0.3),
                         (x + w * 0.4, y + h), (x - w * 0.4, y + h), (x - w * 0.4, y + h * 0.3),
                         (x - w * 0.7, y + h * 0.25)], colour)
        else:
            canvas.poly([(x - w / 2, y), (x + w / 2, y), (x + w / 2, y + h), (x - w / 2, y + h * 0.92)], colour)
        canvas.line(x - w * 0.3, y, x - w * 0.3, y - local * 0.06, "#8A6A4A", max(local * 0.03, 0.5))


def wall_lantern(canvas, plane, light, u, v, lit=False):
    s = plane.size(u, v)
    p = plane.pt(u, v)
    if lit:
        fill = canvas.radial_gradient([(0, "#FFD98A", 0.7), (1, "#FFD98A", 0)], p[0], p[1] + s * 0.2, s * 2.2)
        canvas.circle(p[0], p[1] + s * 0.2, s * 2.2, fill)
    canvas.line(p[0], p[1], p[0] + s * 0.5, p[1], "#2E2B2B", max(s * 0.05, 0.6))
    body = "#FFE2A0" if lit else "#D8D2C4"
    canvas.poly([(p[0] + s * 0.3, p[1] + s * 0.05), (p[0] + s * 0.7, p[1] + s * 0.05),
                 (p[0] + s * 0.62, p[1] + s * 0.5),
                 (p[0] + s * 0.38, p[1] + s * 0.5)], body)
    canvas.poly([(p[0] + s * 0.25, p[1] + s * 0.05), (p[0] + s * 0.75, p[1] + s * 0.05),
                 (p[0] + s * 0.5, p[1] - s * 0.2)],
                "#2E2B2B")
    canvas.rect(p[0] + s * 0.36, p[1] + s * 0.5, s * 0.28, s * 0.08, "#2E2B2B")


# A whole building --------------------------------------------------------------------------------------------

def palazzo(canvas, plane, rng, light, u0, width, floors, wall, shutter=None, ground="door", bays=None,
            top_v=None, rustic=None, lit_chance=0.0, balcony_floor=1, flowers=0.4, roof=True, storey=3.4,
            ground_h=4.3, ivy_at=None, arch_windows=False):
    """One Roman building, ground floor to cornice; returns the height of its top."""
    wall = light.lit(wall)
    shutter = light.lit(shutter or rng.choice(SHUTTERS))
    top = ground_h + storey * floors if top_v is None else top_v
    quad(canvas, plane, u0, 0, width, top, wall)
    patina(canvas, plane, rng, u0, u0 + width, 0, top, wall, count=int(width * 0.8) + 4)
    bays = bays or max(2, int(width / 2.9))
    bay = width / bays
    rustic = rng.random() < 0.5 if rustic is None else rustic
    if rustic:
        rustication(canvas, plane, light, u0, u0 + width, 0, ground_h - 0.2, wall)
    string_course(canvas, plane, light, u0, u0 + width, ground_h - 0.2, wall)
    # Ground floor: a main door in the middle bay, shops or barred windows in the others.
    mid = bays // 2
    for k in range(bays):
        cu = u0 + bay * (k + 0.5)
        if k == mid and ground in ("door", "mixed"):
            door(canvas, plane, light, cu - 0.9, 1.8, 3.3, rng.choice(["#6B4A34", "#4F3A2C", "#3F5E50", "#7E5435"]))
        elif ground in ("shops", "mixed") and k % 2 == (mid + 1) % 2:
            shopfront(canvas, plane, light, rng, cu - bay * 0.36, bay * 0.72, 3.0, rng.choice(
                ["#3F5E50", "#6B2E2E", "#333366", "#7E5435", "#2F4F4F"]),
                awning=rng.choice([None, "#C4532F", "#4F6B4A", "#333366"]))
        else:
            window(canvas, plane, rng, light, cu - 0.5, 1.7, 1.0, 1.4, wall, None, frame=shade(wall, 0.25),
                   head="lintel")
            for j in range(5):  # the grille of a ground-floor window
                a, b = plane.pt(cu - 0.4 + j * 0.2, 1.7), plane.pt(cu - 0.4 + j * 0.2, 3.1)
                canvas.line(a[0], a[1], b[0], b[1], "#2E2B2B", max(plane.size(cu, 2) * 0.03, 0.5))
    # Upper floors.
    for f in range(floors):
        v = ground_h + storey * f + 0.85
        h = 1.9 if f < floors - 1 else 1.5
        if f == floors - 1 and floors >= 4:
            h = 1.2
        for k in range(bays):
            cu = u0 + bay * (k + 0.5)
            state = rng.choices(["open", "closed", "half"], [0.5, 0.3, 0.2])[0]
            head = "pediment" if f == balcony_floor - 1 and floors > 2 and k % 2 == 0 else \
                "cornice" if f == balcony_floor - 1 else "lintel"
            on_balcony = f == balcony_floor - 1 and k == mid
            window(canvas, plane, rng, light, cu - 0.55, v, 1.1, h, wall, shutter, state, head=head,
                   flowers=(not on_balcony) and rng.random() < flowers, balcony=on_balcony,
                   lit=rng.random() < lit_chance, arch=arch_windows and f == floors - 1)
        if f < floors - 1 and rng.random() < 0.35:
            string_course(canvas, plane, light, u0, u0 + width, ground_h + storey * (f + 1) - 0.05, wall)
    if ivy_at is not None:
        ivy(canvas, plane, rng, u0 + ivy_at, 0, min(top, ground_h + storey * 1.6), 0.9)
    if roof:
        cornice(canvas, plane, light, u0, u0 + width, top, wall)
    return top


def sampietrini(canvas, cam, x0, x1, z0, z1, colour, rng, size=0.5, y=0.0):
    """The Roman cobbles: rows of small dark squares in a basalt grey-brown, laid in arcs, seen on the ground."""
    Face((x0, y, z0), (x1 - x0, 0, 0), (0, 0, z1 - z0)).draw(cam, canvas, colour)
    line = shade(colour, -0.22)
    z = z0
    row = 0
    while z < z1:
        step = size * (1 + (z / 25.0))  # farther rows merge: draw them coarser
        a, b = cam.p(x0, y, z), cam.p(x1, y, z)
        if abs(b[1] - a[1]) < 0.01 and abs(a[1] - cam.vy) < 1.2:
            break
        canvas.line(a[0], a[1], b[0], b[1], line, max(cam.scale(z) * 0.03, 0.35), opacity=0.7)
        x = x0 + (step / 2 if row % 2 else 0)
        if cam.scale(z) * step > 9:
            while x < x1:
                p, q = cam.p(x, y, z), cam.p(x, y, z + step)
                canvas.line(p[0], p[1], q[0], q[1], line, max(cam.scale(z) * 0.025, 0.3), opacity=0.6)
                x += step
            if rng.random() < 0.5:
                for _ in range(2):
                    xx = rng.uniform(x0, x1)
                    tile = Face((xx, y + 0.001, z + 0.03), (step * 0.9, 0, 0), (0, 0, step * 0.9))
                    tile.draw(cam, canvas, shade(colour, rng.choice([-0.06, 0.06])))
        z += step
        row += 1
