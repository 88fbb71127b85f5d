"""Rome outside the apartments: façades, roof terraces, courtyards and streets that end in a dome.

Builders share the interior ones' signature: (canvas, seeded random source, variant number).
"""

import math
import random

from . import facade as fa
from . import furniture as fu
from . import streetlife as sl
from .colour import FACADE_WALLS, SHUTTERS, TERRACOTTA, TILE_COTTO, WOODS, jitter, shade
from .outdoor import Light, campanile, church_front, dome, sky, skyline
from .viewpoint import Box, Camera, Face, Room, Solid, cylinder, paint
from . import surfaces as su


def _walls(rng, count):
    walls = FACADE_WALLS[:]
    rng.shuffle(walls)
    return [jitter(rng, w, 0.04) for w in walls[:count]]


# Façades ---------------------------------------------------------------------------------------------------------

def facade(canvas, rng, variant):
    v = variant % 4
    light = Light(["morning", "golden", "noon", "golden"][v] if rng.random() < 0.7 else rng.choice(["morning",
                                                                                                     "noon"]))
    if v == 0:
        _facade_palazzo(canvas, rng, light)
    elif v == 1:
        _facade_row(canvas, rng, light)
    elif v == 2:
        _facade_window(canvas, rng, light)
    else:
        _facade_doorway(canvas, rng, light)


def _street_band(canvas, cam, rng, z_wall, colour="#8C8078"):
    """The street in front of a façade: pavement under the wall, cobbles up to the eye."""
    fa.sampietrini(canvas, cam, -40, 40, cam.floor_z_at(364), z_wall - 2.0, colour, rng, size=0.55)
    Face((-40, 0.0, z_wall - 2.0), (80, 0, 0), (0, 0, 2.0)).draw(cam, canvas, "#B9AFA2")
    Face((-40, 0.0, z_wall - 2.0), (80, 0, 0), (0, 0.15, 0)).draw(cam, canvas, "#9A9084")


def _facade_palazzo(canvas, rng, light):
    cam = Camera(vx=320, vy=rng.uniform(292, 305), focal=420, eye=1.6)
    Z = 28.0
    s = cam.scale(Z)
    sky(canvas, light, 0, 0, 640, 360, cam.vy - 40, rng, sun=None, clouds=2)
    walls = _walls(rng, 3)
    width = rng.uniform(26, 30)
    u0 = -width / 2 + rng.uniform(-2, 2)
    origin = cam.p(0, 0, Z)
    plane = fa.FlatPlane(origin[0], origin[1], s)
    # neighbours on both sides, set a little back and of other heights
    fa.palazzo(canvas, plane, rng, light, u0 - 16, 16, rng.randint(3, 4), walls[1], ground="shops", flowers=0.2)
    fa.palazzo(canvas, plane, rng, light, u0 + width, 16, rng.randint(3, 4), walls[2], ground="shops", flowers=0.2)
    floors = 4
    top = fa.palazzo(canvas, plane, rng, light, u0, width, floors, walls[0], ground="mixed", bays=7, rustic=True,
                     balcony_floor=1, flowers=0.5, ivy_at=rng.choice([0.6, width - 0.6]))
    _street_band(canvas, cam, rng, Z)
    ground = plane.pt(0, 0)[1] + s * 1.2
    sl.scooter(canvas, plane.pt(u0 + width * 0.25, 0)[0], ground + s * 0.6, s * 1.05,
               rng.choice(["#9FCFC0", "#D8434B", "#F0E6D0", "#7FA9D4"]))
    for k in range(3):
        sl.street_lamp(canvas, plane.pt(u0 - 6 + k * 17, 0)[0], ground + s * 0.3, s * 1.02, height=4.2)
    sl.potted(canvas, plane.pt(u0 + width / 2 - 1.6, 0)[0], plane.pt(0, 0)[1] + 1, s, rng, "lemon")
    sl.potted(canvas, plane.pt(u0 + width / 2 + 1.6, 0)[0], plane.pt(0, 0)[1] + 1, s, rng, "lemon")


def _facade_row(canvas, rng, light):
    """Three or four narrow houses shoulder to shoulder, each its own colour and height."""
    cam = Camera(vx=320, vy=rng.uniform(282, 290), focal=420, eye=1.6)
    Z = 22.0
    s = cam.scale(Z)
    sky(canvas, light, 0, 0, 640, 360, cam.vy - 60, rng, sun=None, clouds=2)
    origin = cam.p(0, 0, Z)
    plane = fa.FlatPlane(origin[0], origin[1], s)
    walls = _walls(rng, 5)
    u = -18.5
    k = 0
    while u < 18.5:
        w = rng.uniform(7.5, 10.5)
        floors = rng.randint(2, 4)
        top = fa.palazzo(canvas, plane, rng, light, u, w, floors, walls[k % len(walls)],
                         ground=rng.choice(["shops", "door", "mixed"]), bays=rng.choice([2, 3]),
                         rustic=rng.random() < 0.3, balcony_floor=rng.choice([1, 2]), flowers=0.6, storey=3.2,
                         ground_h=3.9, ivy_at=w * 0.2 if rng.random() < 0.3 else None,
                         arch_windows=rng.random() < 0.25)
        if rng.random() < 0.5:  # a pitched roof instead of a flat one behind the cornice
            a, b = plane.pt(u - 0.4, top + 0.6), plane.pt(u + w + 0.4, top + 0.6)
            canvas.poly([a, b, (b[0] - s * 0.6, b[1] - s * 1.6), (a[0] + s * 0.6, a[1] - s * 1.6)],
                        light.lit(jitter(rng, TERRACOTTA, 0.06)))
            for j in range(1, 4):
                y = a[1] - s * 0.4 * j
                canvas.line(a[0] + s * 0.15 * j, y, b[0] - s * 0.15 * j, y, shade(TERRACOTTA, -0.2), max(s * 0.05, 0.5))
        if k == 1 and rng.random() < 0.7:
            fa.laundry(canvas, plane, plane, rng, u + 0.8, u + w - 0.8, 3.9 + 3.2 * 1.9, sag=0.4)
        u += w
        k += 1
    _street_band(canvas, cam, rng, Z)
    ground = plane.pt(0, 0)[1] + s * 1.1
    x = plane.pt(rng.uniform(-10, -4), 0)[0]
    sl.cafe_table(canvas, x, ground + s * 0.5, s * 1.05, umbrella=light.lit(rng.choice(["#F4EFE6", "#C4532F",
                                                                                        "#4F6B4A"])))
    sl.cafe_table(canvas, x + s * 3.2, ground + s * 0.5, s * 1.05)
    sl.bicycle(canvas, plane.pt(rng.uniform(3, 8), 0)[0], ground + s * 0.55, s * 1.04,
               rng.choice(["#333366", "#C4532F", "#4F6B4A"]))
    sl.scooter(canvas, plane.pt(rng.uniform(10, 14), 0)[0], ground + s * 0.6, s * 1.05,
               rng.choice(["#9FCFC0", "#F0E6D0", "#D8434B"]), facing=-1)


def _facade_window(canvas, rng, light):
    """Close to the wall: two windows with their shutters and flowers, a lantern, washing, a cat."""
    s = rng.uniform(62, 72)
    wall = light.lit(rng.choice(["#D9A45B", "#C97B4A", "#E3C08A", "#CF8F5A", "#D4A373"]))
    plane = fa.FlatPlane(rng.uniform(-30, -5), 185 + s * 2.2, s)
    fa.quad(canvas, plane, -2, -2, 16, 10, wall)
    fa.patina(canvas, plane, rng, -1, 11, -1, 6, wall, count=18)
    shutter = light.lit(rng.choice(SHUTTERS))
    fa.string_course(canvas, plane, light, -2, 14, 4.55, wall)
    u = 1.6
    cat_at = rng.randint(0, 1)
    for k in range(2):
        state = ["open", "half"][k] if rng.random() < 0.7 else "open"
        fa.window(canvas, plane, rng, light, u, 1.2, 1.15, 2.0, wall, shutter, state, head="cornice",
                  flowers=k != cat_at)
        if k == cat_at:
            sl.cat(canvas, *plane.pt(u + 0.7, 1.12), s * 1.5, rng.choice(["#3B3030", "#C98A4F", "#8C8078"]))
        u += 4.0
    # a marble street plaque and the worn plinth of the wall
    fa.quad(canvas, plane, 3.35, 0.05, 1.5, 0.55, light.lit("#EDE6DA"))
    for j in range(3):
        fa.hline(canvas, plane, 3.5, 4.7 - j * 0.2, 0.45 - j * 0.15, "#7A6A5A", 0.05)
    fa.quad(canvas, plane, -2, -1.5, 16, 1.1, shade(wall, -0.12))
    drain = plane.pt(u - 1.4, -1)
    top = plane.pt(u - 1.4, 6)
    canvas.line(drain[0], drain[1], top[0], top[1], shade(wall, -0.25), s * 0.1)
    for j in range(4):
        b = plane.pt(u - 1.4, j * 1.6)
        canvas.rect(b[0] - s * 0.08, b[1] - s * 0.04, s * 0.16, s * 0.06, shade(wall, -0.35))
    fa.wall_lantern(canvas, plane, light, 0.5, 3.9)
    fa.laundry(canvas, plane, plane, rng, -1.0, 9.5, 4.1, sag=0.6)
    fa.ivy(canvas, plane, rng, rng.choice([0.0, 9.4]), -1, 4.6, 0.6, dense=1.4)


def _facade_doorway(canvas, rng, light):
    """A street door up close: the stone arch, ivy over it, a bench of pots, a bicycle against the wall."""
    cam = Camera(vx=320, vy=rng.uniform(232, 240), focal=420, eye=1.6)
    Z = 10.0
    s = cam.scale(Z)
    wall = rng.choice(["#D9A45B", "#C97B4A", "#E3C08A", "#B8573A", "#CF8F5A"])
    origin = cam.p(0, 0, Z)
    plane = fa.FlatPlane(origin[0], origin[1], s)
    lit_wall = light.lit(wall)
    fa.quad(canvas, plane, -10, 0, 20, 12, lit_wall)
    fa.patina(canvas, plane, rng, -9, 9, 0, 6, lit_wall, count=16)
    fa.rustication(canvas, plane, light, -10, 10, 0, 1.0, lit_wall)
    fa.string_course(canvas, plane, light, -10, 10, 4.3, lit_wall)
    du = rng.uniform(-1.8, -0.6)
    fa.door(canvas, plane, light, du, 2.0, 3.5, rng.choice(["#6B4A34", "#3F5E50", "#4F3A2C", "#7E2E2E"]))
    fa.quad(canvas, plane, du - 0.5, -0.18, 3.0, 0.18, light.lit("#E3D8C3"))
    shutter = light.lit(rng.choice(SHUTTERS))
    fa.window(canvas, plane, rng, light, du + 3.6, 1.6, 1.0, 1.5, lit_wall, None, head="lintel")
    for j in range(5):
        a, b = plane.pt(du + 3.7 + j * 0.2, 1.6), plane.pt(du + 3.7 + j * 0.2, 3.1)
        canvas.line(a[0], a[1], b[0], b[1], "#2E2B2B", s * 0.035)
    fa.window(canvas, plane, rng, light, du - 3.4, 5.2, 1.1, 1.8, lit_wall, shutter, "open", head="cornice",
              flowers=True)
    fa.window(canvas, plane, rng, light, du + 3.5, 5.2, 1.1, 1.8, lit_wall, shutter, "closed", head="cornice")
    fa.wall_lantern(canvas, plane, light, du + 2.5, 3.6)
    fa.ivy(canvas, plane, rng, du - 0.9, 0, 5.5, 0.5, dense=1.3)
    fa.wisteria(canvas, plane, rng, du - 1.2, du + 2.6, 4.1, 1.4)
    _street_band(canvas, cam, rng, Z)
    ground = plane.pt(0, 0)[1]
    sl.potted(canvas, plane.pt(du - 0.8, 0)[0], ground + 1, s, rng, "lemon")
    sl.potted(canvas, plane.pt(du + 2.8, 0)[0], ground + 1, s * 0.8, rng, "geranium")
    sl.bicycle(canvas, plane.pt(du + 5.2, 0)[0], ground + s * 0.25, s, rng.choice(["#333366", "#C4532F", "#F0E6D0"]))
    sl.fountain_nasone(canvas, plane.pt(du - 3.2, 0)[0], ground + s * 0.1, s)


# Roof terraces ------------------------------------------------------------------------------------------------------

def _parapet(cam, x0, x1, z, colour, height=1.0, thick=0.3):
    return [Solid(Box(x0, x1, 0, height, z, z + thick), colour),
            Solid(Box(x0 - 0.04, x1 + 0.04, height, height + 0.07, z - 0.04, z + thick + 0.04), "#EDE6DA")]


def _railing(cam, canvas, x0, x1, z, height=1.05, colour="#2E2B2B", step=0.13):
    """Iron railing along the terrace edge: posts, a top rail, and bars."""
    s = cam.scale(z)
    a, b = cam.p(x0, height, z), cam.p(x1, height, z)
    canvas.line(a[0], a[1], b[0], b[1], colour, max(s * 0.05, 1))
    a, b = cam.p(x0, 0.1, z), cam.p(x1, 0.1, z)
    canvas.line(a[0], a[1], b[0], b[1], colour, max(s * 0.03, 0.8))
    x = x0
    while x <= x1:
        p, q = cam.p(x, 0, z), cam.p(x, height, z)
        canvas.line(p[0], p[1], q[0], q[1], colour, max(s * 0.018, 0.6))
        x += step


def _side_railing(cam, canvas, x, z0, z1, height=1.05, colour="#2E2B2B", step=0.15):
    z = z0
    while z <= z1:
        p, q = cam.p(x, 0, z), cam.p(x, height, z)
        canvas.line(p[0], p[1], q[0], q[1], colour, max(cam.scale(z) * 0.018, 0.6))
        z += step
    for y, w in ((height, 0.05), (0.1, 0.03)):
        p, q = cam.p(x, y, z0), cam.p(x, y, z1)
        canvas.line(p[0], p[1], q[0], q[1], colour, max(cam.scale(z0) * w, 1))


def _pot_solid(x, z, kind, rng, size=1.0, pot=TILE_COTTO):
    return fu.potted_plant(x, z, kind, rng, pot=pot, size=size)


def _pergola(cam, x0, x1, z0, z1, height, wood, rng, vines=True):
    solids = []
    for x in (x0, x1 - 0.12):
        for z in (z0, z1 - 0.12):
            solids.append(Solid(Box(x, x + 0.12, 0, height, z, z + 0.12), wood))
    for z in (z0, z1 - 0.12):
        solids.append(Solid(Box(x0 - 0.2, x1 + 0.2, height, height + 0.14, z, z + 0.12), wood))
    n = int((z1 - z0) / 0.5)
    for k in range(n + 1):
        z = z0 + (z1 - z0 - 0.08) * k / n
        solids.append(Solid(Box(x0 - 0.3, x1 + 0.3, height + 0.14, height + 0.22, z, z + 0.08), shade(wood, 0.05)))
    if vines:
        seed = rng.random()

        def leaves(cam, canvas):
            local = random.Random(seed)
            # The vine's canopy: soft clumps along the rafters, then single leaves catching the light.
            for _ in range(150):
                x = local.uniform(x0 - 0.3, x1 + 0.3)
                z = local.uniform(z0, z1)
                p = cam.p(x, height + local.uniform(-0.25, 0.1), z)
                rx = min(cam.scale(z) * local.uniform(0.2, 0.32), 14)
                canvas.ellipse(p[0], p[1], rx, rx * 0.6, local.choice(["#3E5A35", "#4C6B3A", "#46633A"]))
            for _ in range(260):
                x = local.uniform(x0 - 0.35, x1 + 0.35)
                z = local.uniform(z0, z1)
                p = cam.p(x, height + local.uniform(-0.35, 0.1), z)
                r = min(cam.scale(z) * local.uniform(0.08, 0.14), local.uniform(3.5, 6))
                canvas.circle(p[0], p[1], r, local.choice(["#5E7D3E", "#6F8F4A", "#87A35A"]))
            for _ in range(14):
                x = local.choice([x0, x1]) + local.uniform(-0.1, 0.1)
                z = local.uniform(z0, z1)
                for j in range(12):
                    p = cam.p(x + local.uniform(-0.05, 0.05), height - j * 0.15, z)
                    canvas.circle(p[0], p[1], min(cam.scale(z) * 0.08, 5) * (1 - j / 16),
                                  local.choice(["#4C6B3A", "#5E7D3E", "#6F8F4A"]))
        # The leaves hang just under the rafters, so they paint after them, seen from below.
        solids.append(Solid(Box(x0 - 0.3, x1 + 0.3, height - 0.35, height + 0.1, z0, z1), draw=leaves))
    return solids


def _string_lights(cam, canvas, a3, b3, sag, lit):
    a, b = cam.p(*a3), cam.p(*b3)
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + sag)
    canvas.path(f"M{a[0]:.1f},{a[1]:.1f} Q{mid[0]:.1f},{mid[1] + sag:.1f} {b[0]:.1f},{b[1]:.1f}", stroke="#3B3030",
                stroke_width="0.8")
    n = 12
    for k in range(1, n):
        t = k / n
        x = (1 - t) ** 2 * a[0] + 2 * (1 - t) * t * mid[0] + t * t * b[0]
        y = (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * (mid[1] + sag) + t * t * b[1]
        if lit:
            fu.glow(canvas, x, y + 3, 9, "#FFD98A", 0.6)
        canvas.circle(x, y + 3, 2.2, "#FFE7B0" if lit else "#F4EFE6")


def _bistro(x, z, colour, rng, chairs=("right", "left")):
    solids = fu.round_table(x, z, 0.35, 0.74, colour, base="#2E2B2B")
    for side in chairs:
        dx = -0.85 if side == "right" else 0.45
        solids += fu.chair(side, x + dx, z - 0.22, "#2E2B2B", seat=colour, back="rails")
    return solids


def _deckchair(x, z, fabric, wood="#B9875A"):
    """A folding deckchair turned towards the view (its back to the eye)."""
    def draw(cam, canvas):
        base_near, base_far = cam.p(x, 0, z), cam.p(x, 0, z + 1.0)
        s = cam.scale(z + 0.5)
        w = s * 0.6
        top = cam.p(x, 0.95, z + 0.15)
        seat = cam.p(x, 0.35, z + 0.75)
        canvas.poly([(top[0] - w / 2, top[1]), (top[0] + w / 2, top[1]), (seat[0] + w / 2, seat[1]),
                     (seat[0] - w / 2, seat[1])], fabric)
        for k in range(1, 4):
            t = k / 4
            canvas.line(top[0] - w / 2 + w * t, top[1], seat[0] - w / 2 + w * t, seat[1], shade(fabric, 0.3),
                        max(s * 0.05, 1))
        for side in (-1, 1):
            canvas.line(top[0] + side * w / 2, top[1], base_far[0] + side * w / 2, base_far[1], wood, max(s * 0.04, 1))
            canvas.line(seat[0] + side * w / 2, seat[1], base_near[0] + side * w / 2, base_near[1], wood,
                        max(s * 0.04, 1))
    return [Solid(Box(x - 0.35, x + 0.35, 0, 0.95, z, z + 1.0), draw=draw, shadow=(x - 0.3, x + 0.3, z, z + 1.0))]


def _parasol(x, z, colour, height=2.3):
    def draw(cam, canvas):
        base, top = cam.p(x, 0, z), cam.p(x, height, z)
        s = cam.scale(z)
        canvas.line(base[0], base[1], top[0], top[1], "#E8E1D6", max(s * 0.04, 1))
        rim = cam.pts(cam.circle_pts(x, height - 0.35, z, 1.25, 12))
        apex = cam.p(x, height + 0.15, z)
        left = min(rim, key=lambda p: p[0])
        right = max(rim, key=lambda p: p[0])
        front = [p for p in rim if p[1] >= (left[1] + right[1]) / 2 - 1]
        front.sort(key=lambda p: p[0])
        canvas.poly([left, apex, right] + list(reversed(front)), colour)
        for p in front:
            canvas.line(apex[0], apex[1], p[0], p[1], shade(colour, -0.12), max(s * 0.015, 0.5))
        for a, b in zip(front, front[1:]):
            mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + s * 0.08)
            canvas.path(f"M{a[0]:.1f},{a[1]:.1f} Q{mid[0]:.1f},{mid[1]:.1f} {b[0]:.1f},{b[1]:.1f} Z", colour)
        canvas.circle(base[0], base[1], s * 0.12, "#5A5050")
    return [Solid(Box(x - 1.25, x + 1.25, height - 0.4, height + 0.2, z - 0.05, z + 0.05), draw=draw)]


def terrace(canvas, rng, variant):
    v = variant % 4
    light = Light(["golden", "dusk", "morning", "sunset"][v])
    cam = Camera(vx=rng.uniform(290, 350), vy=rng.uniform(150, 168), focal=rng.uniform(400, 440), eye=1.6)
    sun = None
    if v in (0, 3):
        sun = (rng.uniform(80, 560), cam.vy - rng.uniform(30, 70), 13)
    sky(canvas, light, 0, 0, 640, 360, cam.vy + 10, rng, sun=sun, clouds=rng.randint(1, 3))
    dome_at = rng.uniform(0.3, 0.7) if v != 1 else rng.choice([0.14, 0.86])  # clear of the pergola
    skyline(canvas, light, rng, 0, 640, cam.vy + 6, 2.4, landmarks=rng.randint(2, 3), pines=rng.randint(2, 4),
            layers=4, dome_at=dome_at)
    D = rng.uniform(6.0, 7.0)
    left, right = rng.uniform(-3.4, -2.6), rng.uniform(2.8, 3.6)
    room = Room(cam, left, right, 3.0, D)
    wall = rng.choice(FACADE_WALLS)
    su.tile_floor(cam, canvas, room, [rng.choice([TILE_COTTO, "#C98A62", "#B87150"])], rng, size=0.4,
                  grout="#A9694A")
    solids = []
    lit = light.night
    parapet_colour = light.lit(shade(wall, 0.1))
    if v in (0, 3):
        solids += _parapet(cam, left, right, D, parapet_colour)
        side_x = right if v == 0 else left - 0.3
        solids.append(Solid(Box(side_x, side_x + 0.3, 0, 1.0, room.near, D + 0.3), parapet_colour))
        solids.append(Solid(Box(side_x - 0.04, side_x + 0.34, 1.0, 1.07, room.near, D + 0.34), "#EDE6DA"))
    else:
        _railing(cam, canvas, left, right, D)
        if v == 2:
            _side_railing(cam, canvas, right, room.near + 2.0, D)
    if v == 0:
        # Golden hour: a bistro table for two, lemon trees, geraniums on the parapet.
        solids += _bistro(0.2, D - 1.6, "#F4EFE6", rng)
        solids += _pot_solid(left + 0.5, D - 0.5, "tree", rng, size=1.2)
        solids += _pot_solid(right - 0.5, D - 0.5, "tree", rng, size=1.1)
        for x in (left + 1.4, right - 1.5):
            solids += fu.potted_plant(x, D + 0.12, "geranium", rng, size=0.8, y=1.07)
        solids += fu.vase_flowers(0.2, 0.74, D - 1.6, rng, size=0.8)
        _house_wall(cam, canvas, room, rng, light, wall, side="left")
    elif v == 1:
        # Dusk: a pergola of vines over a long table, strung with lights.
        solids += _pergola(cam, -1.5, 1.5, D - 2.5, D - 0.5, 2.4, rng.choice(WOODS), rng)
        solids += fu.table(-0.9, 0.9, D - 1.9, D - 1.1, 0.76, rng.choice(WOODS))
        for k in range(3):
            solids += fu.chair("front", -0.75 + k * 0.6, D - 0.75, "#2E2B2B", seat="#C4532F")
        solids += fu.vase_flowers(0.0, 0.76, D - 1.5, rng, size=0.8)
        solids += _pot_solid(right - 0.5, D - 0.5, "palm", rng, size=1.1)
        solids += _pot_solid(left + 0.5, D - 0.6, "geranium", rng, size=1.2)
        _side_railing(cam, canvas, right, room.near + 2.5, D)
    elif v == 2:
        # Morning: deckchairs facing the domes under a parasol.
        solids += _deckchair(-0.6, D - 2.2, rng.choice(["#2F5D62", "#C4532F", "#333366"]))
        solids += _deckchair(0.5, D - 2.2, rng.choice(["#E2C290", "#F4EFE6", "#7E8F5A"]))
        solids += _parasol(0.0, D - 1.7, rng.choice(["#F4EFE6", "#E2C290", "#C4532F"]))
        solids += _pot_solid(right - 0.5, D - 0.4, "fiddle", rng, size=1.0)
        solids += _pot_solid(left + 0.6, D - 0.5, "palm", rng, size=1.0)
        _house_wall(cam, canvas, room, rng, light, wall, side="left")
    else:
        # Sunset: an outdoor sofa and low table, olive tree, a neighbour's roof in the corner.
        _house_wall(cam, canvas, room, rng, light, wall, side="right")
        solids += fu.sofa("right", left + 0.2, D - 3.0, 2.0, "#F4EFE6", rng,
                          pillows=[("#C4532F", None, None), ("#2F5D62", "stripe", "#9FBFB8")])
        solids += fu.table(left + 1.5, left + 2.2, D - 2.6, D - 1.8, 0.38, "#B9875A")
        solids += fu.bowl_fruit(left + 1.85, 0.38, D - 2.2, rng)
        solids += _pot_solid(right - 1.4, D - 0.5, "tree", rng, size=1.2)
        solids += _pot_solid(0.8, D - 0.5, "grass", rng, size=0.9)
    paint(cam, canvas, solids)
    if v == 1:  # the lights hang in front of the vine, strung from post to post
        for z in (D - 0.5, D - 2.5):
            _string_lights(cam, canvas, (-1.5, 2.3, z), (1.5, 2.3, z), 6, lit)


def _house_wall(cam, canvas, room, rng, light, wall, side):
    """The house the terrace belongs to: its wall on one side, a French door, a climbing plant."""
    x = room.left if side == "left" else room.right
    face = Face((x, 0, room.near), (0, 0, room.depth - room.near), (0, 3.4, 0))
    face.draw(cam, canvas, light.lit(shade(wall, -0.06 if side == "left" else -0.14)))
    plane = fa.FacePlane(cam, face)
    L = room.depth - room.near
    top = Face((x, 3.4, room.near), (0, 0, room.depth - room.near), (0, 0.35, 0))
    top.draw(cam, canvas, light.lit(shade(wall, 0.12)))
    u = L - 2.6
    fa.quad(canvas, plane, u - 0.15, 0, 1.4, 2.6, light.lit("#EDE6DA"))
    fa.quad(canvas, plane, u, 0, 1.1, 2.45, light.window_dark if not light.night else "#F2C46B")
    fa.quad(canvas, plane, u + 0.53, 0, 0.05, 2.45, light.lit("#EDE6DA"))
    shutter = light.lit(rng.choice(SHUTTERS))
    fa.shutter_leaf(canvas, plane, u - 0.72, 0, 0.55, 2.45, shutter)
    fa.shutter_leaf(canvas, plane, u + 1.27, 0, 0.55, 2.45, shade(shutter, -0.05))
    fa.ivy(canvas, plane, rng, L - 0.5, 0, 3.3, 0.4, dense=1.0)
    if rng.random() < 0.7:
        fa.wall_lantern(canvas, plane, light, u - 0.9, 2.6, lit=light.night)
    # bougainvillea spilling over the wall top: small blossoms, more of them where the wall is near
    for _ in range(260):
        uu = rng.uniform(u - 2.5, L)
        p = plane.pt(uu, 3.3 + rng.uniform(-0.5, 0.3))
        canvas.circle(p[0], p[1], min(plane.size(uu, 3.3) * rng.uniform(0.08, 0.16), rng.uniform(4, 8)),
                      rng.choice(["#B53A7A", "#C94B8B", "#D65A9A", "#4C6B3A", "#5E7D3E", "#3E5A35"]))


# Courtyards and streets: walls in perspective ------------------------------------------------------------------

def _side_plane(cam, x, z0, z1, h):
    return fa.FacePlane(cam, Face((x, 0, z0), (0, 0, z1 - z0), (0, h, 0)))


def _back_plane(cam, x0, z):
    o = cam.p(x0, 0, z)
    return fa.FlatPlane(o[0], o[1], cam.scale(z))


def fountain(x, z, r, stone="#E3D8C3", water="#9CC3D0"):
    """A round basin with a column, a smaller bowl on it and water falling from its rim."""
    def draw(cam, canvas):
        cylinder(cam, canvas, x, z, 0, 0.55, r, r, stone)
        canvas.poly(cam.pts(cam.circle_pts(x, 0.56, z, r * 0.9, 36)), water)
        canvas.poly(cam.pts(cam.circle_pts(x, 0.57, z, r * 0.55, 30)), shade(water, 0.15), opacity=0.6)
        cylinder(cam, canvas, x, z, 0.55, 1.4, 0.14, 0.12, stone)
        cylinder(cam, canvas, x, z, 1.35, 1.55, r * 0.25, r * 0.38, stone)
        rim = cam.pts(cam.circle_pts(x, 1.55, z, r * 0.38, 16))
        s = cam.scale(z)
        for px, py in rim:
            if py >= cam.p(x, 1.55, z)[1] - 0.5:
                canvas.path(f"M{px:.1f},{py:.1f} Q{px + (px - cam.p(x, 0, z)[0]) * 0.3:.1f},{py + s * 0.2:.1f} "
                            f"{px + (px - cam.p(x, 0, z)[0]) * 0.45:.1f},{cam.p(x, 0.6, z)[1]:.1f}",
                            stroke="#E6F2F5", stroke_width=f"{max(s * 0.03, 0.6):.1f}", opacity=0.8)
        top = cam.p(x, 1.55, z)
        canvas.path(f"M{top[0]:.1f},{top[1]:.1f} Q{top[0]:.1f},{top[1] - s * 0.7:.1f} {top[0] + s * 0.05:.1f},"
                    f"{top[1] - s * 0.75:.1f}", stroke="#E6F2F5", stroke_width=f"{max(s * 0.04, 0.8):.1f}")
    return [Solid(Box(x - r, x + r, 0, 2.0, z - r, z + r), draw=draw, shadow=(x - r, x + r, z - r, z + r))]


def wellhead(x, z, stone="#D8CCB4"):
    def draw(cam, canvas):
        cylinder(cam, canvas, x, z, 0, 0.9, 0.6, 0.6, stone)
        canvas.poly(cam.pts(cam.circle_pts(x, 0.91, z, 0.45, 30)), "#3A3434")
        s = cam.scale(z)
        a, b = cam.p(x - 0.55, 0.9, z), cam.p(x + 0.55, 0.9, z)
        top = cam.p(x, 2.0, z)
        canvas.path(f"M{a[0]:.1f},{a[1]:.1f} C{a[0]:.1f},{top[1]:.1f} {b[0]:.1f},{top[1]:.1f} {b[0]:.1f},{b[1]:.1f}",
                    stroke="#2E2B2B", stroke_width=f"{max(s * 0.05, 1):.1f}")
        canvas.line(top[0], top[1] + s * 0.25, top[0], top[1] + s * 0.6, "#5A5050", max(s * 0.02, 0.6))
        canvas.rect(top[0] - s * 0.1, top[1] + s * 0.6, s * 0.2, s * 0.2, "#8A6A4A")
    return [Solid(Box(x - 0.6, x + 0.6, 0, 2.1, z - 0.6, z + 0.6), draw=draw,
                  shadow=(x - 0.6, x + 0.6, z - 0.6, z + 0.6))]


def palm(x, z, height, rng):
    seed = rng.random()

    def draw(cam, canvas):
        local = random.Random(seed)
        s = cam.scale(z)
        base = cam.p(x, 0, z)
        top = cam.p(x + 0.3, height, z)
        ctrl = (base[0] - s * 0.4, (base[1] + top[1]) / 2)
        canvas.path(f"M{base[0] - s * 0.2:.1f},{base[1]:.1f} Q{ctrl[0] - s * 0.1:.1f},{ctrl[1]:.1f} "
                    f"{top[0] - s * 0.1:.1f},{top[1]:.1f} L{top[0] + s * 0.1:.1f},{top[1]:.1f} "
                    f"Q{ctrl[0] + s * 0.15:.1f},{ctrl[1]:.1f} {base[0] + s * 0.2:.1f},{base[1]:.1f} Z", "#8A6A4A")
        for k in range(16):
            t = k / 16
            y = base[1] + (top[1] - base[1]) * t
            xx = (1 - t) ** 2 * base[0] + 2 * (1 - t) * t * ctrl[0] + t * t * top[0]
            canvas.line(xx - s * 0.16, y, xx + s * 0.16, y + s * 0.05, "#6B5040", max(s * 0.03, 0.5))
        for k in range(11):
            a = -math.pi / 2 + (k - 5) * 0.5 + local.uniform(-0.12, 0.12)
            length = s * local.uniform(2.6, 3.2)
            ex = top[0] + math.cos(a) * length
            ey = top[1] + math.sin(a) * length * 0.5 + length * 0.45 * abs(math.cos(a))
            cx, cy = top[0] + math.cos(a) * length * 0.55, top[1] + math.sin(a) * length * 0.75 - s * 0.2
            colour = local.choice(["#4C6B3A", "#5E7D3E", "#3E5A35", "#6F8F4A"])
            canvas.path(f"M{top[0]:.1f},{top[1]:.1f} Q{cx:.1f},{cy:.1f} {ex:.1f},{ey:.1f}", stroke=colour,
                        stroke_width=f"{max(s * 0.05, 0.8):.1f}")
            for j in range(1, 12):
                t = j / 12
                px = (1 - t) ** 2 * top[0] + 2 * (1 - t) * t * cx + t * t * ex
                py = (1 - t) ** 2 * top[1] + 2 * (1 - t) * t * cy + t * t * ey
                tx = 2 * (1 - t) * (cx - top[0]) + 2 * t * (ex - cx)
                ty = 2 * (1 - t) * (cy - top[1]) + 2 * t * (ey - cy)
                heading = math.atan2(ty, tx)
                leaflet = s * 0.6 * (1 - 0.6 * t)
                for side in (-1, 1):
                    fu.leaf(canvas, px, py, leaflet, heading + side * 1.0 + 0.5, leaflet * 0.12, colour)
    return [Solid(Box(x - 2, x + 2, 0, height + 1, z - 0.3, z + 0.3), draw=draw, shadow=(x - 0.5, x + 0.5, z - 0.5,
                                                                                         z + 0.5))]


def _big_pot(x, z, kind, rng, size=1.0):
    return fu.potted_plant(x, z, kind, rng, size=size, pot=rng.choice([TILE_COTTO, "#B8613F", "#D98E62"]))


def courtyard(canvas, rng, variant):
    v = variant % 4
    light = Light(["morning", "noon", "golden", "morning"][v])
    cam = Camera(vx=rng.uniform(295, 345), vy=rng.uniform(245, 262), focal=rng.uniform(300, 330), eye=1.6)
    W = rng.uniform(11, 13) if v != 2 else rng.uniform(7, 8)
    D = rng.uniform(14, 16)
    left, right = -W / 2 + rng.uniform(-0.8, 0.8), W / 2 + rng.uniform(-0.8, 0.8)
    H = 4.3 + 3.4 * 3
    sky(canvas, light, 0, 0, 640, 360, cam.vy - 60, rng, sun=None, clouds=2)
    walls = _walls(rng, 3)
    near = 1.0
    room = Room(cam, left, right, H, D, near=near)
    ground = rng.choice(["#D8CCB4", "#CFC2A8", "#C9BBA0"])
    if v == 1:
        fa.sampietrini(canvas, cam, left, right, cam.floor_z_at(364), D, "#8C8078", rng, size=0.5)
    else:
        su.tile_floor(cam, canvas, room, [ground], rng, size=1.0, grout=shade(ground, -0.12))
    # back wall and the two side walls, each a Roman building drawn in elevation
    back = _back_plane(cam, left, D)
    floors = 3
    fa.palazzo(canvas, back, rng, light, 0, right - left, floors - 1, walls[0], ground="door" if v != 0 else "none",
               rustic=False, flowers=0.5, bays=4 if v != 2 else 3, balcony_floor=2)
    if v == 0:
        _arcade(canvas, back, light, right - left, walls[0])
    for side, x, colour in (("left", left, walls[1]), ("right", right, walls[2])):
        plane = _side_plane(cam, x, near, D, H)
        fa.palazzo(canvas, plane, rng, light, 0, D - near, floors, shade(colour, -0.05 if side == "left" else -0.12),
                   ground="door" if v == 3 else "none", rustic=v == 0, flowers=0.5, bays=5, balcony_floor=2)
    solids = []
    if v == 0:
        solids += fountain((left + right) / 2, D * 0.62, 1.4)
        for z in (D * 0.35, D * 0.55, D * 0.75):
            solids += _big_pot(left + 0.8, z, "tree", rng, 1.6)
            solids += _big_pot(right - 0.8, z, "tree", rng, 1.6)
    elif v == 1:
        plane = _side_plane(cam, left, near, D, H)
        fa.ivy(canvas, back, rng, right - left - 1.2, 0, 7, 0.8, dense=1.0)
        fa.ivy(canvas, plane, rng, D - 3, 0, 8, 1.2, dense=0.8)
        solids += wellhead((left + right) / 2 + 0.5, D * 0.6)
        solids += palm(left + 2.2, D * 0.7, 6.5, rng)
        for z in (D * 0.4, D * 0.52):
            solids += _big_pot(right - 0.9, z, "geranium", rng, 1.6)
        solids += fu.bench(right - 1.4, right - 0.9, D * 0.62, D * 0.62 + 1.6, "#8A6A4A", "#8A6A4A")
    elif v == 2:
        lp, rp = _side_plane(cam, left, near, D, H), _side_plane(cam, right, near, D, H)
        for k, u in enumerate((D * 0.45, D * 0.62, D * 0.8)):
            fa.laundry(canvas, lp, rp, rng, u, u + rng.uniform(-0.5, 0.5), 4.3 + 3.4 * (k % 2 + 1) + 0.2, sag=0.6)
        solids += _big_pot(left + 0.8, D * 0.55, "palm", rng, 1.8)
        solids += _big_pot(right - 0.8, D * 0.7, "tree", rng, 1.6)
    else:
        solids += fountain((left + right) / 2, D * 0.65, 1.1)
        for z in (D * 0.45, D * 0.85):
            solids += _big_pot(left + 0.8, z, "palm", rng, 1.7)
            solids += _big_pot(right - 0.8, z, "tree", rng, 1.5)
    paint(cam, canvas, solids)
    if v == 2:
        fa_x = cam.p((left + right) / 2 + 1.5, 0, D * 0.55)
        sl.bicycle(canvas, fa_x[0], fa_x[1], cam.scale(D * 0.55), rng.choice(["#C4532F", "#333366"]))
    if v == 3:
        _archway_frame(canvas, rng, light, walls[1])


def _arcade(canvas, plane, light, width, wall):
    """Arches across the ground floor of the back wall, dark under their vaults."""
    n = 5
    bay = width / n
    stone = light.lit(shade(wall, 0.18))
    fa.quad(canvas, plane, 0, 0, width, 4.3, stone)
    for k in range(n):
        u = k * bay + bay * 0.14
        fa.arched(canvas, plane, u, 0, bay * 0.72, 3.8, "#4A3E3A")
        fa.arched(canvas, plane, u + bay * 0.06, 0, bay * 0.6, 3.4, "#5A4C46")
    fa.string_course(canvas, plane, light, 0, width, 4.2, wall)


def _archway_frame(canvas, rng, light, wall):
    """The view from the entrance passage: the dark arch of the androne frames the sunny courtyard."""
    dark = shade(wall, -0.55)
    d = ("M-5,-5 L645,-5 L645,365 L-5,365 Z "
         "M70,365 L70,150 C70,40 570,40 570,150 L570,365 Z")
    canvas.path(d, dark, fill_rule="evenodd")
    canvas.path("M70,365 L70,150 C70,40 570,40 570,150 L570,365 L552,365 L552,152 C552,62 88,62 88,152 L88,365 Z",
                shade(wall, -0.35))
    for k in range(1, 12):  # the joints of the arch's stones
        t = k / 12
        a = math.pi * (1 - t)
        ox, oy = 320 + 250 * math.cos(a), 150 - 82 * math.sin(a) * (1.3 if 0.15 < t < 0.85 else 1.1)
        ix, iy = 320 + 232 * math.cos(a), 152 - 68 * math.sin(a) * (1.3 if 0.15 < t < 0.85 else 1.1)
        canvas.line(ox, oy, ix, iy, shade(wall, -0.5), 1.2)
    for y in (200, 250, 300, 350):
        canvas.line(70, y, 88, y, shade(wall, -0.5), 1.2)
        canvas.line(552, y, 570, y, shade(wall, -0.5), 1.2)
    fill = canvas.linear_gradient([(0, "#000000", 0.0), (1, "#000000", 0.35)], user_space=(0, 300, 0, 365))
    canvas.rect(70, 300, 500, 65, fill)


def _street_side(canvas, cam, rng, light, x, z0, z_end, side, lit_chance):
    """One side of a street: buildings one after another from the far end to the eye, each its own colour."""
    blocks = []
    z = z0
    while z < z_end:
        length = rng.uniform(9, 16)
        blocks.append((z, min(z + length, z_end), rng.randint(3, 4), jitter(rng, rng.choice(FACADE_WALLS), 0.05)))
        z += length
    for z_a, z_b, floors, wall in reversed(blocks):
        h = 4.3 + 3.4 * floors
        plane = _side_plane(cam, x, z_a, z_b, h + 1.0)
        tone = shade(wall, -0.04 if side == "left" else -0.12)
        fa.palazzo(canvas, plane, rng, light, 0, z_b - z_a, floors, tone, ground=rng.choice(["shops", "mixed"]),
                   rustic=rng.random() < 0.4, flowers=0.5, bays=max(2, int((z_b - z_a) / 3.0)),
                   lit_chance=lit_chance, balcony_floor=rng.choice([1, 2]))
    return blocks


def _street_end(canvas, cam, rng, light, x0, x1, z, style):
    """What closes the street: a church with its dome, or a square with an obelisk before the church."""
    s = cam.scale(z)
    base = cam.p((x0 + x1) / 2, 0, z)
    cx = base[0]
    if style == "obelisk":
        far = z + 40
        fs = cam.scale(far)
        fb = cam.p((x0 + x1) / 2, 0, far)
        dome(canvas, light, fb[0], fb[1] - 26 * fs, 28 * fs, rng, style="lead", haze=0.2)
        church_front(canvas, light, fb[0], fb[1], 34 * fs, 24 * fs, rng, haze=0.15)
        for dx in (-22, 22):
            campanile(canvas, light, fb[0] + dx * fs - 3 * fs, fb[1], 6 * fs, 36 * fs, rng, haze=0.15)
        fa.sampietrini(canvas, cam, x0 - 30, x1 + 30, z, far, "#A89C8E", rng, size=1.2)
        ob = cam.p((x0 + x1) / 2, 0, z + 18)
        os_ = cam.scale(z + 18)
        canvas.rect(ob[0] - 2.2 * os_, ob[1] - 3 * os_, 4.4 * os_, 3 * os_, light.lit("#E3D8C3"))
        canvas.poly([(ob[0] - 1.2 * os_, ob[1] - 3 * os_), (ob[0] + 1.2 * os_, ob[1] - 3 * os_),
                     (ob[0] + 0.7 * os_, ob[1] - 24 * os_), (ob[0] - 0.7 * os_, ob[1] - 24 * os_)],
                    light.lit("#D9C9A8"))
        canvas.poly([(ob[0], ob[1] - 3 * os_), (ob[0] + 1.2 * os_, ob[1] - 3 * os_),
                     (ob[0] + 0.7 * os_, ob[1] - 24 * os_), (ob[0], ob[1] - 24 * os_)], shade(light.lit("#D9C9A8"),
                                                                                              -0.12))
        canvas.poly([(ob[0] - 0.7 * os_, ob[1] - 24 * os_), (ob[0] + 0.7 * os_, ob[1] - 24 * os_),
                     (ob[0], ob[1] - 26 * os_)], light.lit("#D9C9A8"))
        canvas.line(ob[0], ob[1] - 26 * os_, ob[0], ob[1] - 28 * os_, "#6B5B4B", max(os_ * 0.3, 0.8))
        return
    dome_z = z + rng.uniform(30, 60)
    ds = cam.scale(dome_z)
    db = cam.p((x0 + x1) / 2 + rng.uniform(-3, 3), 0, dome_z)
    w = 34 * ds
    church_front(canvas, light, db[0], db[1] - 0 * ds, 38 * ds, 26 * ds, rng, haze=0.15)
    dome(canvas, light, db[0], db[1] - 36 * ds, w, rng, style=style, haze=0.18)
    # a low building across the street's end, over which the dome rises
    fa.palazzo(canvas, fa.FlatPlane(cam.p(x0 - 4, 0, z)[0], base[1], s), rng, light, 0, x1 - x0 + 8, 2,
               rng.choice(FACADE_WALLS), ground="shops", bays=3, flowers=0.4)


def street(canvas, rng, variant):
    v = variant % 4
    light = Light(["morning", "golden", "dusk", "noon"][v])
    cam = Camera(vx=rng.uniform(290, 350), vy=rng.uniform(225, 245), focal=rng.uniform(280, 310), eye=1.6)
    half = rng.uniform(3.6, 4.6)
    left, right = -half + rng.uniform(-0.6, 0.6), half + rng.uniform(-0.6, 0.6)
    z_end = rng.uniform(55, 75)
    sky(canvas, light, 0, 0, 640, 360, cam.vy, rng, sun=None, clouds=rng.randint(1, 3))
    _street_end(canvas, cam, rng, light, left, right, z_end, ["lead", "brick", "lead", "obelisk"][v])
    fa.sampietrini(canvas, cam, left, right, cam.floor_z_at(364), z_end, "#8C8078", rng, size=0.6)
    lit = 0.35 if light.night else 0.0
    near = 1.5
    _street_side(canvas, cam, rng, light, left, near, z_end, "left", lit)
    _street_side(canvas, cam, rng, light, right, near, z_end, "right", lit)
    # Street life, far to near: lanterns on the walls, parked scooters, café tables under a parasol.
    items = []
    for z in range(12, int(z_end), 14):
        items.append((z, "lamp", left if (z // 14) % 2 else right))
    for k in range(rng.randint(2, 3)):
        items.append((rng.uniform(9, 30), "scooter", rng.choice([left + 0.6, right - 0.6])))
    cafe_side = rng.choice([left + 1.3, right - 1.3])
    for z in (8.0, 11.0):
        items.append((z, "cafe", cafe_side))
    for k in range(3):
        items.append((rng.uniform(7, 25), "pot", rng.choice([left + 0.4, right - 0.4])))
    if v == 1:
        lp, rp = _side_plane(cam, left, near, z_end, 20), _side_plane(cam, right, near, z_end, 20)
        for zz in (14.0, 24.0):
            fa.laundry(canvas, lp, rp, rng, zz - near, zz - near + rng.uniform(-1, 1), 8.2, sag=0.5)
    for z, kind, x in sorted(items, reverse=True):
        p = cam.p(x, 0, z)
        s = cam.scale(z)
        if kind == "lamp":
            wall_plane = _side_plane(cam, x, near, z_end, 20)
            fa.wall_lantern(canvas, wall_plane, light, z - near, 4.4, lit=light.night)
        elif kind == "scooter":
            sl.scooter(canvas, p[0], p[1], s, rng.choice(["#9FCFC0", "#D8434B", "#F0E6D0", "#7FA9D4", "#E2C290"]),
                       facing=1 if x < 0 else -1)
        elif kind == "cafe":
            sl.cafe_table(canvas, p[0], p[1], s, umbrella=light.lit(rng.choice(["#F4EFE6", "#C4532F", "#4F6B4A"]))
                          if z < 9 else None)
        else:
            sl.potted(canvas, p[0], p[1], s, rng, rng.choice(["lemon", "geranium", "olive"]))
