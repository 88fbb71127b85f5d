"""Furniture and the things on it, built from boxes and round solids in the world, returned as Solids so that a
whole room paints in one depth order.

Orientation: "front" stands against the back wall and faces the eye; "right" stands against the left wall and
faces right; "left" stands against the right wall and faces left; "back" turns its back to the eye. (ox, oz) is
where the piece's back meets the floor at its starting edge.
"""

import math
import random

from .colour import FLOWERS, GREENS, jitter, shade
from .viewpoint import Box, Face, Solid, cylinder, hull
from .svg import soft


# Shapes ----------------------------------------------------------------------------------------------------

def face_ellipse(cam, face, cu, cv, ru, rv, n=28):
    """Canvas points of an ellipse drawn on a face, in fractions of its sides."""
    return cam.pts([face.at(cu + ru * math.cos(2 * math.pi * k / n), cv + rv * math.sin(2 * math.pi * k / n))
                    for k in range(n)])


def leaf(canvas, x, y, length, angle, width, colour, vein=None):
    """A pointed leaf from its stalk at (x, y), pointing at `angle` (radians, 0 = right, -pi/2 = up)."""
    tx, ty = x + length * math.cos(angle), y + length * math.sin(angle)
    nx, ny = -math.sin(angle) * width, math.cos(angle) * width
    mx, my = x + (tx - x) * 0.45, y + (ty - y) * 0.45
    canvas.path(f"M{x:.1f},{y:.1f} Q{mx + nx:.1f},{my + ny:.1f} {tx:.1f},{ty:.1f} "
                f"Q{mx - nx:.1f},{my - ny:.1f} {x:.1f},{y:.1f} Z", colour)
    if vein:
        canvas.line(x, y, x + (tx - x) * 0.8, y + (ty - y) * 0.8, vein, max(width * 0.12, 0.4), opacity=0.6)


def footprint(b):
    return (b.x0, b.x1, b.z0, b.z1)


def placed(orient, ox, oz, u0, u1, d0, d1, y0, y1):
    """A box in a piece's own frame (u along its width, d from its back towards its front) put in the room."""
    if orient == "front":
        return Box(ox + u0, ox + u1, y0, y1, oz - d1, oz - d0)
    if orient == "right":
        return Box(ox + d0, ox + d1, y0, y1, oz + u0, oz + u1)
    if orient == "back":  # facing away from the eye, its back nearest to it
        return Box(ox + u0, ox + u1, y0, y1, oz + d0, oz + d1)
    return Box(ox - d1, ox - d0, y0, y1, oz + u0, oz + u1)


def front_face(orient, b):
    """The face of a placed box that looks the way the piece faces."""
    if orient == "front":
        return b.front
    if orient == "right":
        return b.right
    if orient == "back":
        return Face((b.x0, b.y0, b.z1), (b.x1 - b.x0, 0, 0), (0, b.y1 - b.y0, 0))
    return b.left


def back_plane_face(orient, ox, oz, u0, u1, d, y0, y1):
    """A face parallel to the piece's back, d in front of it: where a pillow or a picture leans."""
    if orient == "front":
        return Face((ox + u0, y0, oz - d), (u1 - u0, 0, 0), (0, y1 - y0, 0))
    if orient == "right":
        return Face((ox + d, y0, oz + u0), (0, 0, u1 - u0), (0, y1 - y0, 0))
    return Face((ox - d, y0, oz + u0), (0, 0, u1 - u0), (0, y1 - y0, 0))


def soft_box(colour, round_=0.45, front_shade=-0.07):
    """A box drawn soft: its outline rounded off, its front a shade darker. For cushions, pillows, mattresses."""
    def draw(cam, canvas, b):
        corners = [(x, y, z) for x in (b.x0, b.x1) for y in (b.y0, b.y1) for z in (b.z0, b.z1)]
        outline = hull(cam.pts(corners))
        canvas.path(soft(outline, round_), shade(colour, 0.07) if b.y1 < cam.eye else colour)
        front = b.front.screen(cam)
        canvas.path(soft(front, round_ * 0.8), shade(colour, front_shade))
    return draw


def soft_solid(b, colour, decorate=None, **kw):
    drawer = soft_box(colour, **kw)
    return Solid(b, draw=lambda cam, canvas: drawer(cam, canvas, b), decorate=decorate)


def duvet_stripes(accent, count=7):
    """Broad stripes across a duvet, over its top and down its front."""
    def decorate(cam, canvas, b):
        for k in range(count):
            if k % 2:
                u0, u1 = 0.05 + 0.9 * k / count, 0.05 + 0.9 * (k + 1) / count
                b.top.sub(u0, u1, 0.04, 0.96).draw(cam, canvas, accent, opacity=0.55)
                b.front.sub(u0, u1, 0.06, 0.94).draw(cam, canvas, accent, opacity=0.55)
    return decorate


def pillow(face, colour, pattern=None, accent=None):
    """A cushion leaning flat in a face: a square with its sides pulled in, sometimes striped or piped."""
    def draw(cam, canvas):
        pts = [face.at(0, 0), face.at(0.5, 0.08), face.at(1, 0), face.at(0.92, 0.5), face.at(1, 1),
               face.at(0.5, 0.92), face.at(0, 1), face.at(0.08, 0.5)]
        canvas.path(soft(cam.pts(pts), 0.35), colour)
        if pattern == "stripe":
            band = face.sub(0.12, 0.88, 0.4, 0.6)
            band.draw(cam, canvas, accent)
        elif pattern == "dot":
            canvas.poly(face_ellipse(cam, face, 0.5, 0.5, 0.18, 0.18, 16), accent)
        elif pattern == "split":
            canvas.poly(cam.pts([face.at(0.1, 0.1), face.at(0.9, 0.9), face.at(0.1, 0.9)]), accent, opacity=0.6)
        canvas.poly(cam.pts([face.at(0.1, 0.12), face.at(0.9, 0.12), face.at(0.85, 0.3), face.at(0.15, 0.3)]),
                    shade(colour, -0.12), opacity=0.5)
    return draw


# Seating -----------------------------------------------------------------------------------------------------

def sofa(orient, ox, oz, width, colour, rng, depth=0.92, pillows=(), seats=None, arm=0.2, legs="#4A3A30"):
    seat_h = 0.45
    back_d = 0.22
    seats = seats or (3 if width > 2.0 else 2 if width > 1.2 else 1)
    whole = placed(orient, ox, oz, 0, width, 0, depth, 0, 0.84)
    solids = [Solid(placed(orient, ox, oz, 0, width, 0, back_d, 0.1, 0.84), colour, shadow=footprint(whole)),
              Solid(placed(orient, ox, oz, arm, width - arm, back_d, depth - 0.02, 0.1, seat_h - 0.13),
                    shade(colour, -0.08))]
    for u in (0.06, width - 0.11):
        solids.append(Solid(placed(orient, ox, oz, u, u + 0.05, depth - 0.12, depth - 0.07, 0, 0.1), legs))
    inner = width - 2 * arm
    for k in range(seats):
        u0 = arm + inner * k / seats + 0.01
        u1 = arm + inner * (k + 1) / seats - 0.01
        solids.append(soft_solid(placed(orient, ox, oz, u0, u1, back_d, depth, seat_h - 0.13, seat_h),
                                 shade(colour, 0.06)))
        solids.append(soft_solid(placed(orient, ox, oz, u0 + 0.02, u1 - 0.02, back_d, back_d + 0.15, seat_h, 0.8),
                                 shade(colour, 0.02), round_=0.5))
    for u in (0, width - arm):
        solids.append(soft_solid(placed(orient, ox, oz, u, u + arm, back_d - 0.02, depth, 0.1, 0.64),
                                 shade(colour, -0.02), round_=0.3, front_shade=-0.1))
    for k, (pcolour, pattern, accent) in enumerate(pillows):
        t = (k + 0.5) / len(pillows)
        size = 0.42
        u = arm + 0.1 + (inner - 0.2 - size) * t
        if len(pillows) == 1:
            u = arm + 0.15
        lean = back_d + 0.2 + 0.01 * k
        face = back_plane_face(orient, ox, oz, u, u + size, lean, seat_h + 0.02, seat_h + 0.02 + size)
        bound = placed(orient, ox, oz, u, u + size, back_d + 0.16, back_d + 0.26, seat_h, seat_h + size)
        solids.append(Solid(bound, draw=pillow(face, pcolour, pattern, accent)))
    return solids


def armchair(orient, ox, oz, colour, rng, pillow_colour=None):
    pillows = [(pillow_colour, "dot", shade(pillow_colour, 0.3))] if pillow_colour else []
    return sofa(orient, ox, oz, 0.9, colour, rng, depth=0.85, pillows=pillows, seats=1, arm=0.18)


def chair(orient, ox, oz, colour, seat=None, back="rails"):
    """A dining chair: four legs, a seat, a back of rails or one panel. Its back is at its `back` edge."""
    w, d = 0.44, 0.44
    seat = seat or shade(colour, 0.1)
    leg = 0.04
    solids = []
    for u in (0.02, w - 0.02 - leg):
        solids.append(Solid(placed(orient, ox, oz, u, u + leg, d - 0.06, d - 0.06 + leg, 0, 0.44), colour))
        solids.append(Solid(placed(orient, ox, oz, u, u + leg, 0.02, 0.02 + leg, 0, 0.9), colour))
    solids.append(Solid(placed(orient, ox, oz, 0, w, 0, d, 0.44, 0.48), seat,
                        shadow=footprint(placed(orient, ox, oz, 0, w, 0, d, 0, 0.1))))
    if back == "rails":
        for y in (0.62, 0.8):
            solids.append(Solid(placed(orient, ox, oz, 0.02, w - 0.02, 0.02, 0.05, y, y + 0.07), colour))
    else:
        solids.append(Solid(placed(orient, ox, oz, 0.03, w - 0.03, 0.02, 0.05, 0.56, 0.88), seat))
    return solids


def stool(x, z, colour, seat_colour, h=0.7):
    solids = []
    for dx, dz in ((-0.14, -0.14), (0.11, -0.14), (-0.14, 0.11), (0.11, 0.11)):
        solids.append(Solid(Box(x + dx, x + dx + 0.03, 0, h - 0.05, z + dz, z + dz + 0.03), colour))
    solids.append(Solid(Box(x - 0.18, x + 0.18, h - 0.05, h, z - 0.18, z + 0.18),
                        draw=lambda cam, canvas: cylinder(cam, canvas, x, z, h - 0.05, h, 0.19, 0.19, seat_colour)))
    return solids


# Tables and cabinets ---------------------------------------------------------------------------------------------

def table(x0, x1, z0, z1, height, colour, legs=None, cloth=None, leg=0.06):
    legs = legs or shade(colour, -0.1)
    solids = []
    if cloth:
        def gingham(cam, canvas, b):
            """A checked cloth: bands both ways over the top, bands down the hanging front."""
            accent = shade(cloth, -0.35) if cloth != "#F7F4EE" else "#C4532F"
            n = 8
            for k in range(n):
                if k % 2:
                    b.top.sub(k / n, (k + 1) / n, 0, 1).draw(cam, canvas, accent, opacity=0.35)
                    b.top.sub(0, 1, k / n, (k + 1) / n).draw(cam, canvas, accent, opacity=0.35)
                    b.front.sub(k / n, (k + 1) / n, 0, 1).draw(cam, canvas, accent, opacity=0.35)
            b.front.sub(0, 1, 0, 0.08).draw(cam, canvas, shade(cloth, -0.1))

        solids.append(Solid(Box(x0 - 0.05, x1 + 0.05, height - 0.25, height, z0 - 0.05, z1 + 0.05), cloth,
                            decorate=gingham))
        for u in (x0 + 0.04, x1 - 0.04 - leg):
            for w in (z0 + 0.04,):
                solids.append(Solid(Box(u, u + leg, 0, height - 0.25, w, w + leg), legs))
        return solids
    solids.append(Solid(Box(x0, x1, height - 0.04, height, z0, z1), colour, shadow=(x0, x1, z0, z1)))
    for u in (x0 + 0.04, x1 - 0.04 - leg):
        for w in (z0 + 0.04, z1 - 0.04 - leg):
            solids.append(Solid(Box(u, u + leg, 0, height - 0.04, w, w + leg), legs))
    return solids


def round_table(x, z, r, height, colour, base=None):
    base = base or shade(colour, -0.15)

    def draw(cam, canvas):
        cylinder(cam, canvas, x, z, 0, 0.03, r * 0.45, r * 0.45, base)
        cylinder(cam, canvas, x, z, 0.03, height - 0.04, 0.04, 0.04, base)
        cylinder(cam, canvas, x, z, height - 0.04, height, r, r, colour)

    return [Solid(Box(x - r, x + r, 0, height, z - r, z + r), draw=draw, shadow=(x - r, x + r, z - r, z + r))]


def doors(cam, canvas, face, colour, count, handle="#C8B27A", drawers=0, gap=0.012, knob=True):
    """Doors and drawers on the front of a cabinet: panels a shade apart, a handle each."""
    ul, vl = face.ulen, face.vlen
    line = shade(colour, -0.22)
    drawer_h = 0.2 if drawers else 0.0
    for k in range(count):
        u0, u1 = ul * k / count + gap, ul * (k + 1) / count - gap
        if drawers:
            top = face.sub_m(u0, vl - drawer_h + gap, u1 - u0, drawer_h - 2 * gap)
            top.draw(cam, canvas, shade(colour, 0.03))
            canvas.poly(cam.pts([top.at(0.35, 0.45), top.at(0.65, 0.45), top.at(0.65, 0.58), top.at(0.35, 0.58)]),
                        handle)
        panel = face.sub_m(u0, gap, u1 - u0, vl - drawer_h - 2 * gap)
        panel.draw(cam, canvas, colour)
        inset = panel.sub(0.12, 0.88, 0.08, 0.92)
        for a, b in ((0, 1), (1, 2), (2, 3), (3, 0)):
            p, q = cam.p(*inset.corners()[a]), cam.p(*inset.corners()[b])
            canvas.line(p[0], p[1], q[0], q[1], line, 0.5, opacity=0.55)
        if knob:
            side = 0.8 if k % 2 == 0 and count > 1 else 0.2
            if count == 1:
                side = 0.85
            p = cam.p(*panel.at(side, 0.85 if drawers == 0 and vl > 1.2 else 0.75))
            canvas.circle(p[0], p[1], max(cam.scale(face.at(side, 0.5)[2]) * 0.018, 1.0), handle)


def cabinet(orient, ox, oz, width, depth, y0, y1, colour, rng, doors_n=None, drawers=0, top=None, top_h=0.03,
            handle="#C8B27A", plinth=None):
    """A run of cupboards: carcass, door panels and handles, and a worktop if `top` is given."""
    b = placed(orient, ox, oz, 0, width, 0, depth, y0, y1)
    doors_n = doors_n or max(1, int(round(width / 0.55)))

    def decorate(cam, canvas, box):
        face = front_face(orient, box)
        front = face.sub_m(0, 0.1 if plinth else 0, face.ulen, face.vlen - (0.1 if plinth else 0))
        if plinth:
            face.sub_m(0, 0, face.ulen, 0.1).draw(cam, canvas, plinth)
        visible = (orient == "front") or (orient == "right" and box.x1 < 0) or (orient == "left" and box.x0 > 0)
        if visible:
            doors(cam, canvas, front, colour, doors_n, handle, drawers)
        elif orient == "back":  # an island: panels on the side that faces the room
            near = box.front
            near = near.sub_m(0, 0.1 if plinth else 0, near.ulen, near.vlen - (0.1 if plinth else 0))
            doors(cam, canvas, near, colour, doors_n, handle, 0, knob=False)

    solids = [Solid(b, colour, decorate=decorate, shadow=footprint(b) if y0 < 0.2 else None)]
    if top:
        solids.append(Solid(placed(orient, ox, oz, -0.02, width + 0.02, -0.0, depth + 0.03, y1, y1 + top_h), top))
    return solids


def shelf_unit(orient, ox, oz, width, height, colour, rng, depth=0.32, rows=None, things=True):
    """A bookcase: a frame of shelves full of books, standing or leaning, with a vase or a box here and there."""
    b = placed(orient, ox, oz, 0, width, 0, depth, 0, height)
    rows = rows or max(3, int(height / 0.38))

    def decorate(cam, canvas, box):
        face = front_face(orient, box)
        inner = face.sub_m(0.04, 0.08, face.ulen - 0.08, face.vlen - 0.12)
        inner.draw(cam, canvas, shade(colour, -0.3))
        row_h = inner.vlen / rows
        for r in range(rows):
            shelf = inner.sub_m(0, r * row_h, inner.ulen, 0.03)
            shelf.draw(cam, canvas, colour)
            books(cam, canvas, inner.sub_m(0.02, r * row_h + 0.03, inner.ulen - 0.04, row_h - 0.05), rng, things)

    return [Solid(b, colour, decorate=decorate, shadow=footprint(b))]


BOOK_COLOURS = ["#8B3A3A", "#2F4F6F", "#C9A227", "#3E6B48", "#D9CBB0", "#6B4E71", "#B86A3D", "#2E2E3A", "#9AB0B8",
                "#E8DCC5", "#A64B2A", "#557A95"]


def books(cam, canvas, face, rng, things=True):
    """Spines along a shelf: upright runs, a leaning book, a flat stack, an ornament."""
    u = rng.uniform(0, 0.1)
    ul, vl = face.ulen, face.vlen
    while u < ul - 0.05:
        roll = rng.random()
        if things and roll < 0.1:
            w = 0.14
            if u + w > ul:
                break
            vase = face.sub_m(u + 0.02, 0, w - 0.04, vl * rng.uniform(0.5, 0.8))
            pts = [vase.at(0.2, 0), vase.at(0.8, 0), vase.at(1, 0.5), vase.at(0.7, 1), vase.at(0.3, 1), vase.at(0, 0.5)]
            canvas.path(soft(cam.pts(pts), 0.5), rng.choice(["#E8E0D0", "#5C8A8A", "#C4532F", "#333366"]))
            u += w
            continue
        if roll < 0.2:
            w = rng.uniform(0.14, 0.2)
            if u + w > ul:
                break
            y = 0
            for _ in range(rng.randint(2, 4)):
                h = rng.uniform(0.03, 0.05)
                face.sub_m(u, y, w * rng.uniform(0.85, 1.0), h).draw(cam, canvas, rng.choice(BOOK_COLOURS))
                y += h
            u += w + 0.02
            continue
        run = rng.randint(3, 9)
        for _ in range(run):
            w = rng.uniform(0.018, 0.045)
            if u + w > ul:
                break
            h = vl * rng.uniform(0.62, 0.95)
            colour = rng.choice(BOOK_COLOURS)
            face.sub_m(u, 0, w, h).draw(cam, canvas, colour)
            face.sub_m(u, h * 0.72, w, h * 0.05).draw(cam, canvas, shade(colour, 0.35))
            u += w + 0.003
        u += rng.uniform(0.01, 0.06)


# Lights -----------------------------------------------------------------------------------------------------------

def glow(canvas, x, y, r, colour="#FFE7B0", strength=0.55):
    fill = canvas.radial_gradient([(0, colour, strength), (0.4, colour, strength * 0.4), (1, colour, 0)], x, y, r)
    canvas.circle(x, y, r, fill)


def floor_lamp(x, z, colour, shade_colour="#F2E6CF", height=1.55, lit=True):
    def draw(cam, canvas):
        cylinder(cam, canvas, x, z, 0, 0.03, 0.16, 0.16, colour)
        a, b = cam.p(x, 0.03, z), cam.p(x, height - 0.2, z)
        canvas.line(a[0], a[1], b[0], b[1], colour, max(cam.scale(z) * 0.025, 1.0))
        cylinder(cam, canvas, x, z, height - 0.3, height, 0.24, 0.16, shade_colour)
        if lit:
            p = cam.p(x, height - 0.15, z)
            glow(canvas, p[0], p[1], cam.scale(z) * 0.7, strength=0.35)
    return [Solid(Box(x - 0.24, x + 0.24, 0, height, z - 0.24, z + 0.24), draw=draw,
                  shadow=(x - 0.16, x + 0.16, z - 0.16, z + 0.16))]


def table_lamp(x, y, z, base_colour, shade_colour="#F2E6CF", size=1.0, lit=True):
    h = 0.55 * size

    def draw(cam, canvas):
        cylinder(cam, canvas, x, z, y, y + h * 0.5, 0.06 * size, 0.09 * size, base_colour)
        cylinder(cam, canvas, x, z, y + h * 0.48, y + h, 0.17 * size, 0.12 * size, shade_colour)
        if lit:
            p = cam.p(x, y + h * 0.7, z)
            glow(canvas, p[0], p[1], cam.scale(z) * 0.45 * size, strength=0.45)
    return [Solid(Box(x - 0.17, x + 0.17, y, y + h, z - 0.17, z + 0.17), draw=draw)]


def pendant(x, z, drop, ceiling, colour, kind="dome", lit=True):
    """A lamp hanging on its cord: a dome, a cone or a round globe."""
    y1 = ceiling - drop

    def draw(cam, canvas):
        a, b = cam.p(x, ceiling, z), cam.p(x, y1 + 0.2, z)
        canvas.line(a[0], a[1], b[0], b[1], "#4A4040", max(cam.scale(z) * 0.012, 0.8))
        s = cam.scale(z)
        if kind == "globe":
            p = cam.p(x, y1 + 0.1, z)
            if lit:
                glow(canvas, p[0], p[1], s * 0.7, strength=0.4)
            canvas.circle(p[0], p[1], s * 0.15, colour)
            canvas.circle(p[0] - s * 0.04, p[1] - s * 0.04, s * 0.06, "#FFFFFF", opacity=0.5)
            return
        r0 = 0.22 if kind == "dome" else 0.16
        cylinder(cam, canvas, x, z, y1, y1 + 0.2, r0, 0.05 if kind == "cone" else r0 * 0.6, colour)
        rim = cam.pts(cam.circle_pts(x, y1, z, r0 * 0.92, 24))
        canvas.poly(rim, "#FFF1C9" if lit else shade(colour, -0.3))
        if lit:
            p = cam.p(x, y1 - 0.05, z)
            glow(canvas, p[0], p[1], s * 0.9, strength=0.35)
    return [Solid(Box(x - 0.25, x + 0.25, y1, ceiling, z - 0.25, z + 0.25), draw=draw)]


# Plants ------------------------------------------------------------------------------------------------------------

def potted_plant(x, z, kind, rng, pot="#C4632F", size=1.0, y=0.0, pot_kind="cone"):
    """A plant in a pot on the floor (or on a table at height y): palm, fiddle fig, lemon tree, geraniums, grass."""
    pot_h = 0.32 * size if kind != "herb" else 0.14 * size
    pot_r = 0.2 * size if kind != "herb" else 0.08 * size
    seed = rng.random()

    def draw(cam, canvas):
        local = random.Random(seed)
        s = cam.scale(z)
        if pot_kind == "cone":
            cylinder(cam, canvas, x, z, y, y + pot_h, pot_r * 0.75, pot_r, pot)
            rim = pot_r * 1.06
            cylinder(cam, canvas, x, z, y + pot_h - 0.04 * size, y + pot_h, rim, rim, shade(pot, 0.06))
        else:
            cylinder(cam, canvas, x, z, y, y + pot_h, pot_r, pot_r, pot)
        top = cam.p(x, y + pot_h, z)
        greens = [jitter(local, g, 0.05) for g in GREENS]
        if kind == "palm":
            for k in range(13):
                angle = -math.pi / 2 + local.uniform(-1.25, 1.25)
                length = s * size * local.uniform(0.55, 0.95)
                leaf(canvas, top[0], top[1], length, angle, length * 0.12, local.choice(greens),
                     shade(greens[0], -0.3))
        elif kind == "fiddle":
            stem_top = cam.p(x, y + pot_h + 1.1 * size, z)
            canvas.line(top[0], top[1], stem_top[0], stem_top[1], "#6B5440", max(s * 0.025, 1))
            for k in range(16):
                t = local.uniform(0.15, 1.0)
                sx = top[0] + (stem_top[0] - top[0]) * t
                sy = top[1] + (stem_top[1] - top[1]) * t
                angle = -math.pi / 2 + local.choice([-1, 1]) * local.uniform(0.4, 1.3)
                length = s * size * local.uniform(0.22, 0.32)
                leaf(canvas, sx, sy, length, angle, length * 0.38, local.choice(greens[:3]), shade(greens[1], 0.3))
        elif kind == "tree":
            crown = cam.p(x, y + pot_h + 1.0 * size, z)
            canvas.line(top[0], top[1], crown[0], crown[1] + s * 0.1, "#6B5040", max(s * 0.04, 1.2))
            r = s * 0.42 * size
            for k in range(9):
                a = 2 * math.pi * k / 9
                canvas.circle(crown[0] + math.cos(a) * r * 0.5, crown[1] + math.sin(a) * r * 0.35, r * 0.55,
                              shade(greens[k % 3], -0.12))
            canvas.circle(crown[0], crown[1] - r * 0.1, r * 0.6, greens[1])
            for k in range(8):
                a = local.uniform(0, 2 * math.pi)
                d = local.uniform(0.2, 0.75)
                canvas.circle(crown[0] + math.cos(a) * r * d, crown[1] + math.sin(a) * r * d * 0.7, r * 0.09,
                              "#F2C230")
        elif kind == "geranium":
            r = s * 0.28 * size
            for k in range(10):
                canvas.circle(top[0] + local.uniform(-1, 1) * r, top[1] - local.uniform(0.1, 0.8) * r,
                              r * local.uniform(0.3, 0.45), local.choice(greens))
            flower = local.choice(FLOWERS[:3] + FLOWERS[4:5])
            for k in range(7):
                canvas.circle(top[0] + local.uniform(-1.1, 1.1) * r, top[1] - local.uniform(0.5, 1.25) * r,
                              r * local.uniform(0.14, 0.22), flower)
        elif kind == "herb":
            for k in range(9):
                angle = -math.pi / 2 + local.uniform(-0.9, 0.9)
                leaf(canvas, top[0], top[1], s * 0.14 * size * local.uniform(0.6, 1.0), angle, s * 0.02 * size,
                     local.choice(greens))
        else:  # grass
            for k in range(18):
                angle = -math.pi / 2 + local.uniform(-0.7, 0.7)
                length = s * size * local.uniform(0.45, 0.8)
                leaf(canvas, top[0], top[1], length, angle, length * 0.045, local.choice(greens))

    reach = 0.55 * size
    return [Solid(Box(x - reach, x + reach, y, y + pot_h + 1.4 * size, z - pot_r, z + pot_r), draw=draw,
                  shadow=(x - pot_r, x + pot_r, z - pot_r, z + pot_r) if y == 0 else None)]


def vase_flowers(x, y, z, rng, colour="#E8E0D0", flowers=None, size=1.0):
    seed = rng.random()

    def draw(cam, canvas):
        local = random.Random(seed)
        cylinder(cam, canvas, x, z, y, y + 0.2 * size, 0.05 * size, 0.07 * size, colour)
        top = cam.p(x, y + 0.2 * size, z)
        s = cam.scale(z) * size
        for k in range(7):
            a = -math.pi / 2 + local.uniform(-0.9, 0.9)
            leaf(canvas, top[0], top[1], s * 0.22, a, s * 0.03, local.choice(GREENS))
        for k in range(6):
            a = -math.pi / 2 + local.uniform(-0.8, 0.8)
            d = s * local.uniform(0.18, 0.3)
            canvas.circle(top[0] + math.cos(a) * d, top[1] + math.sin(a) * d, s * 0.045,
                          local.choice(flowers or FLOWERS))
    return [Solid(Box(x - 0.1, x + 0.1, y, y + 0.5 * size, z - 0.07, z + 0.07), draw=draw)]


def bowl_fruit(x, y, z, rng, bowl="#E8E0D0", fruit=("#F2C230", "#E8A33D", "#C4532F")):
    seed = rng.random()

    def draw(cam, canvas):
        local = random.Random(seed)
        s = cam.scale(z)
        c = cam.p(x, y + 0.06, z)
        for k in range(5):
            canvas.circle(c[0] + (k - 2) * s * 0.045 + local.uniform(-1, 1), c[1] - s * local.uniform(0.01, 0.06),
                          s * 0.045, local.choice(fruit))
        cylinder(cam, canvas, x, z, y, y + 0.08, 0.07, 0.15, bowl)
    return [Solid(Box(x - 0.15, x + 0.15, y, y + 0.14, z - 0.15, z + 0.15), draw=draw)]


def book_stack(x, y, z, rng, count=3):
    solids = []
    h = y
    for k in range(count):
        w = rng.uniform(0.2, 0.28)
        d = rng.uniform(0.15, 0.2)
        dx = rng.uniform(-0.02, 0.02)
        t = rng.uniform(0.03, 0.05)
        solids.append(Solid(Box(x - w / 2 + dx, x + w / 2 + dx, h, h + t, z - d / 2, z + d / 2),
                            rng.choice(BOOK_COLOURS)))
        h += t
    return solids


# Flat things on walls and floors ------------------------------------------------------------------------------------

def rug(cam, canvas, x0, x1, z0, z1, colour, accent, rng, style="border"):
    face = Face((x0, 0.004, z0), (x1 - x0, 0, 0), (0, 0, z1 - z0))
    face.draw(cam, canvas, colour)
    if style == "border":
        for m, tone in ((0.06, accent), (0.1, colour), (0.14, shade(accent, 0.25)), (0.17, colour)):
            face.sub(m, 1 - m, m * 1.3, 1 - m * 1.3).draw(cam, canvas, tone)
        centre = face.sub(0.35, 0.65, 0.3, 0.7)
        canvas.poly(cam.pts([centre.at(0.5, 0), centre.at(1, 0.5), centre.at(0.5, 1), centre.at(0, 0.5)]), accent)
    elif style == "stripes":
        n = 9
        for k in range(n):
            if k % 2:
                face.sub(0, 1, k / n, (k + 1) / n).draw(cam, canvas, accent if k % 4 == 1 else shade(colour, -0.12))
    else:  # kilim diamonds
        face.sub(0.04, 0.96, 0.04, 0.96).draw(cam, canvas, shade(colour, 0.08))
        n = 5
        for k in range(n):
            c = (k + 0.5) / n
            d = face.sub(c - 0.08, c + 0.08, 0.25, 0.75)
            canvas.poly(cam.pts([d.at(0.5, 0), d.at(1, 0.5), d.at(0.5, 1), d.at(0, 0.5)]), accent if k % 2 else
                        shade(accent, 0.3))
    # Fringes at the near end.
    for k in range(int((x1 - x0) / 0.05)):
        p = cam.p(x0 + 0.03 + k * 0.05, 0.004, z0)
        q = cam.p(x0 + 0.03 + k * 0.05, 0.004, z0 - 0.05)
        canvas.line(p[0], p[1], q[0], q[1], shade(colour, 0.3), 0.6)


def picture(cam, canvas, face, art, rng, frame="#3B3030", mat="#F7F2E8"):
    """A framed picture hanging flat on a wall face."""
    face.draw(cam, canvas, frame)
    inner = face.inset(face.ulen * 0.05, face.vlen * 0.05)
    inner.draw(cam, canvas, mat)
    art_face = inner.inset(inner.ulen * 0.1, inner.vlen * 0.1)
    ART[art](cam, canvas, art_face, rng)


def _art_landscape(cam, canvas, f, rng):
    f.draw(cam, canvas, "#BFD6E2")
    f.sub(0, 1, 0, 0.45).draw(cam, canvas, "#9DB27A")
    canvas.poly(cam.pts([f.at(0, 0.45), f.at(0.3, 0.62), f.at(0.6, 0.5), f.at(1, 0.66), f.at(1, 0.45)]), "#7E9963")
    canvas.poly(face_ellipse(cam, f, 0.75, 0.78, 0.08, 0.11, 16), "#F3C969")
    canvas.poly(cam.pts([f.at(0.18, 0.45), f.at(0.22, 0.45), f.at(0.21, 0.75)]), "#4F6A3F")


def _art_abstract(cam, canvas, f, rng):
    f.draw(cam, canvas, rng.choice(["#EFE6D6", "#E9DCC6", "#F4EDE1"]))
    a, b, c = rng.sample(["#C4532F", "#333366", "#D9A441", "#5C8A8A", "#8B4A5C", "#7E8F5A"], 3)
    f.sub(0.08, 0.55, 0.1, 0.62).draw(cam, canvas, a)
    canvas.poly(face_ellipse(cam, f, 0.62, 0.62, 0.26, 0.26, 24), b, opacity=0.85)
    f.sub(0.3, 0.92, 0.72, 0.82).draw(cam, canvas, c)


def _art_arch(cam, canvas, f, rng):
    """An old print of a Roman arch: cream paper, sepia ink."""
    f.draw(cam, canvas, "#EFE3C8")
    ink = "#7A5B3E"
    f.sub(0.15, 0.85, 0.12, 0.2).draw(cam, canvas, ink)
    f.sub(0.2, 0.35, 0.2, 0.75).draw(cam, canvas, ink)
    f.sub(0.65, 0.8, 0.2, 0.75).draw(cam, canvas, ink)
    f.sub(0.15, 0.85, 0.75, 0.88).draw(cam, canvas, ink)
    pts = [f.at(0.35, 0.2)] + [f.at(0.5 + 0.15 * math.cos(math.pi - math.pi * k / 12),
                                     0.52 + 0.22 * math.sin(math.pi * k / 12)) for k in range(13)] + [f.at(0.65, 0.2)]
    canvas.poly(cam.pts(pts[:-1] + [f.at(0.65, 0.75), f.at(0.35, 0.75)]), ink)
    canvas.poly(cam.pts(pts), "#EFE3C8")


def _art_botanical(cam, canvas, f, rng):
    f.draw(cam, canvas, "#F4EEE2")
    stem_a, stem_b = cam.p(*f.at(0.5, 0.1)), cam.p(*f.at(0.5, 0.85))
    canvas.line(stem_a[0], stem_a[1], stem_b[0], stem_b[1], "#5E7D3E", 0.8)
    span = abs(stem_b[1] - stem_a[1])
    for k in range(5):
        p = cam.p(*f.at(0.5, 0.25 + k * 0.13))
        for side in (-1, 1):
            leaf(canvas, p[0], p[1], span * 0.28, -math.pi / 2 + side * 0.9, span * 0.06, "#6F8F4A")


def _art_sea(cam, canvas, f, rng):
    f.draw(cam, canvas, "#F1E4CE")
    f.sub(0, 1, 0, 0.4).draw(cam, canvas, "#3F6E8C")
    f.sub(0, 1, 0.33, 0.4).draw(cam, canvas, "#6E9AB3")
    canvas.poly(face_ellipse(cam, f, 0.5, 0.6, 0.16, 0.2, 20), "#D9A441")


def _art_portrait(cam, canvas, f, rng):
    f.draw(cam, canvas, "#5A4636")
    canvas.poly(face_ellipse(cam, f, 0.5, 0.62, 0.17, 0.17, 20), "#D8B48E")
    canvas.poly(cam.pts([f.at(0.2, 0), f.at(0.8, 0), f.at(0.7, 0.38), f.at(0.3, 0.38)]), "#7A2E2E")


ART = {"landscape": _art_landscape, "abstract": _art_abstract, "arch": _art_arch, "botanical": _art_botanical,
       "sea": _art_sea, "portrait": _art_portrait}


def mirror(cam, canvas, face, frame="#C9A75A", round_=False):
    if round_:
        canvas.poly(face_ellipse(cam, face, 0.5, 0.5, 0.5, 0.5, 40), frame)
        canvas.poly(face_ellipse(cam, face, 0.5, 0.5, 0.44, 0.44, 40), "#C9D6DC")
        canvas.poly(cam.pts([face.at(0.25, 0.35), face.at(0.4, 0.75), face.at(0.5, 0.75), face.at(0.35, 0.35)]),
                    "#FFFFFF", opacity=0.35)
        return
    face.draw(cam, canvas, frame)
    inner = face.inset(face.ulen * 0.06, face.vlen * 0.05)
    inner.draw(cam, canvas, "#C9D6DC")
    canvas.poly(cam.pts([inner.at(0.1, 0.3), inner.at(0.35, 0.95), inner.at(0.5, 0.95), inner.at(0.25, 0.3)]),
                "#FFFFFF", opacity=0.3)


def fireplace(x, zb, width, stone="#EDE6DA", rng=None, lit=True):
    """A marble chimney-piece against the back wall, its hearth dark or glowing."""
    depth = 0.3
    solids = [Solid(Box(x - width / 2, x + width / 2, 0, 1.1, zb - depth, zb), stone,
                    shadow=(x - width / 2, x + width / 2, zb - depth, zb))]

    def opening(cam, canvas):
        face = Box(x - width / 2, x + width / 2, 0, 1.1, zb - depth, zb).front
        hole = face.sub(0.22, 0.78, 0.0, 0.62)
        hole.draw(cam, canvas, "#2D2524")
        inner = hole.sub(0.08, 0.92, 0, 0.9)
        inner.draw(cam, canvas, "#3A302D")
        if lit:
            base = cam.p(*hole.at(0.5, 0.1))
            s = cam.scale(zb - depth)
            glow(canvas, base[0], base[1] - s * 0.1, s * 0.6, "#FFB347", 0.7)
            for k, (dx, h) in enumerate(((-0.12, 0.28), (0.0, 0.4), (0.12, 0.26))):
                canvas.path(f"M{base[0] + (dx - 0.07) * s:.1f},{base[1]:.1f} Q{base[0] + dx * s:.1f},"
                            f"{base[1] - h * s * 1.4:.1f} {base[0] + (dx + 0.07) * s:.1f},{base[1]:.1f} Z",
                            "#F28C28" if k != 1 else "#F6C453")
        for k in range(3):
            log = hole.sub(0.2 + k * 0.2, 0.42 + k * 0.2, 0.04, 0.12)
            log.draw(cam, canvas, "#6B4A34")
        face.sub(0, 1, 0.9, 1.0).draw(cam, canvas, shade(stone, 0.05))

    solids.append(Solid(Box(x - width / 2, x + width / 2, 0, 1.1, zb - depth - 0.001, zb - depth), draw=opening))
    solids.append(Solid(Box(x - width / 2 - 0.08, x + width / 2 + 0.08, 1.1, 1.16, zb - depth - 0.06, zb), stone))
    return solids


# Beds and bedroom pieces -------------------------------------------------------------------------------------------

def bed(x, zb, width, frame, linen, duvet, rng, headboard=None, throw=None, cushions=(), length=2.05,
        head_style="panel", stripes=None):
    """A bed against the back wall: headboard, frame, mattress, a duvet turned back, pillows, a throw at the foot."""
    x0, x1 = x - width / 2, x + width / 2
    z_foot = zb - length
    headboard = headboard or frame
    solids = []

    def head_decor(cam, canvas, b):
        face = b.front
        if head_style == "panel":
            face.sub(0.06, 0.94, 0.35, 0.92).draw(cam, canvas, shade(headboard, 0.08))
        elif head_style == "tufted":
            for i in range(1, 8):
                for j in range(2):
                    p = cam.p(*face.at(i / 8, 0.62 + j * 0.18))
                    canvas.circle(p[0], p[1], max(cam.scale(zb) * 0.012, 0.7), shade(headboard, -0.25))
        elif head_style == "rails":
            for i in range(1, 7):
                face.sub(i / 7 - 0.02, i / 7 + 0.02, 0.3, 0.95).draw(cam, canvas, shade(headboard, -0.15))

    hb_top = 1.2 if head_style != "rails" else 1.05
    solids.append(Solid(Box(x0 - 0.04, x1 + 0.04, 0, hb_top, zb - 0.07, zb), headboard, decorate=head_decor))
    solids.append(Solid(Box(x0, x1, 0.08, 0.32, z_foot, zb - 0.07), frame, shadow=(x0, x1, z_foot, zb)))
    fold = 0.62
    solids.append(soft_solid(Box(x0 + 0.02, x1 - 0.02, 0.32, 0.52, zb - fold, zb - 0.08), linen, round_=0.25))
    duvet_from = z_foot + 0.45 if throw else z_foot
    solids.append(soft_solid(Box(x0 - 0.05, x1 + 0.05, 0.24, 0.58, duvet_from, zb - fold - 0.16), duvet, round_=0.2,
                             front_shade=-0.1, decorate=duvet_stripes(stripes) if stripes else None))
    solids.append(soft_solid(Box(x0 - 0.05, x1 + 0.05, 0.24, 0.6, zb - fold - 0.16, zb - fold), shade(linen, 0.02),
                             round_=0.3, front_shade=-0.06))
    if throw:
        solids.append(Solid(Box(x0 - 0.07, x1 + 0.07, 0.22, 0.6, z_foot - 0.02, z_foot + 0.45), throw,
                            decorate=lambda cam, canvas, b: b.top.sub(0, 1, 0.25, 0.4).draw(
                                cam, canvas, shade(throw, 0.3))))
    n = 2 if width > 1.2 else 1
    for k in range(n):
        u0 = x0 + 0.06 + (width - 0.12) * k / n
        u1 = x0 + 0.06 + (width - 0.12) * (k + 1) / n - 0.04
        solids.append(soft_solid(Box(u0, u1, 0.52, 0.7, zb - 0.5, zb - 0.1), "#FBF8F2", round_=0.6))
    for k, (colour, pattern, accent) in enumerate(cushions):
        size = 0.38
        t = (k + 0.5) / len(cushions)
        u = x0 + 0.15 + (width - 0.3 - size) * t
        face = Face((u, 0.55, zb - 0.58 - 0.01 * k), (size, 0, 0), (0, size, 0))
        solids.append(Solid(Box(u, u + size, 0.55, 0.55 + size, zb - 0.62 - 0.01 * k, zb - 0.54 - 0.01 * k),
                            draw=pillow(face, colour, pattern, accent)))
    return solids


def nightstand(x, zb, colour, rng, lamp=True, lamp_base="#C4532F", width=0.48):
    solids = cabinet("front", x - width / 2, zb, width, 0.4, 0.12, 0.55, colour, rng, doors_n=1, drawers=1)
    for dx in (0.03, width - 0.07):
        solids.append(Solid(Box(x - width / 2 + dx, x - width / 2 + dx + 0.04, 0, 0.12, zb - 0.37, zb - 0.33),
                            shade(colour, -0.2)))
    if lamp:
        solids += table_lamp(x - 0.05, 0.55, zb - 0.2, lamp_base, size=0.85)
    solids += book_stack(x + 0.12, 0.55, zb - 0.16, rng, 2)
    return solids


def wardrobe(orient, ox, oz, width, height, colour, rng, mirror_door=False):
    b = placed(orient, ox, oz, 0, width, 0, 0.6, 0.05, height)

    def decorate(cam, canvas, box):
        face = front_face(orient, box)
        visible = (orient == "front") or (orient == "right" and box.x1 < 0) or (orient == "left" and box.x0 > 0)
        if not visible:
            return
        doors(cam, canvas, face, colour, 2, "#C8B27A")
        if mirror_door:
            mirror(cam, canvas, face.sub(0.56, 0.94, 0.12, 0.88), frame=shade(colour, -0.1))
        face.sub(0, 1, 0.96, 1).draw(cam, canvas, shade(colour, 0.1))

    plinth = placed(orient, ox, oz, 0.02, width - 0.02, 0.02, 0.58, 0, 0.05)
    return [Solid(plinth, shade(colour, -0.3), shadow=footprint(plinth)), Solid(b, colour, decorate=decorate)]


def bench(x0, x1, z0, z1, colour, cushion):
    solids = table(x0, x1, z0, z1, 0.42, colour, leg=0.05)
    solids.append(soft_solid(Box(x0 + 0.02, x1 - 0.02, 0.42, 0.48, z0 + 0.02, z1 - 0.02), cushion, round_=0.4))
    return solids


# Kitchens -------------------------------------------------------------------------------------------------------

def hob(cam, canvas, top_face, u0, u1):
    """Four burners on a worktop (top_face: u along the run, v from front to back)."""
    plate = top_face.sub(u0, u1, 0.15, 0.85)
    plate.draw(cam, canvas, "#2E2B2B")
    for cu, cv, r in ((0.28, 0.3, 0.16), (0.72, 0.3, 0.12), (0.28, 0.72, 0.12), (0.72, 0.72, 0.16)):
        canvas.poly(face_ellipse(cam, plate, cu, cv, r, r, 20), "#4A4545")
        canvas.poly(face_ellipse(cam, plate, cu, cv, r * 0.45, r * 0.45, 16), "#1F1C1C")


def sink(cam, canvas, top_face, u0, u1, tap_height=0.3):
    basin = top_face.sub(u0, u1, 0.2, 0.8)
    basin.draw(cam, canvas, "#B9BEC2")
    basin.sub(0.08, 0.92, 0.12, 0.88).draw(cam, canvas, "#8E959B")
    base = cam.p(*top_face.at((u0 + u1) / 2, 0.9))
    s = cam.scale(top_face.at((u0 + u1) / 2, 0.9)[2])
    top = (base[0], base[1] - s * tap_height)
    canvas.path(f"M{base[0]:.1f},{base[1]:.1f} L{top[0]:.1f},{top[1]:.1f} Q{top[0]:.1f},{top[1] - s * 0.08:.1f} "
                f"{top[0] + s * 0.12:.1f},{top[1] - s * 0.02:.1f} L{top[0] + s * 0.14:.1f},{top[1] + s * 0.06:.1f}",
                stroke="#9AA0A6", stroke_width=f"{max(s * 0.03, 1):.1f}", stroke_linecap="round")


def kitchen_run(orient, ox, oz, length, colour, worktop, rng, hob_at=None, sink_at=None, oven_at=None,
                handle="#C8B27A"):
    """Base cupboards along a wall with a worktop, a hob, a sink and an oven where asked (in metres along it)."""
    solids = cabinet(orient, ox, oz, length, 0.6, 0.0, 0.88, colour, rng, doors_n=max(1, int(round(length / 0.6))),
                     drawers=1, handle=handle, plinth=shade(colour, -0.35))
    top_box = placed(orient, ox, oz, -0.02, length + 0.02, 0.0, 0.63, 0.88, 0.92)

    def decorate(cam, canvas, b):
        # The worktop as a face: u along the run, v from the front edge (0) to the wall (1).
        if orient == "front":
            top = b.top
        elif orient == "right":
            top = Face((b.x1, b.y1, b.z0), (0, 0, b.z1 - b.z0), (-(b.x1 - b.x0), 0, 0))
        else:
            top = Face((b.x0, b.y1, b.z0), (0, 0, b.z1 - b.z0), (b.x1 - b.x0, 0, 0))
        L = length + 0.04
        if hob_at is not None:
            hob(cam, canvas, top, (hob_at + 0.02) / L, (hob_at + 0.62) / L)
        if sink_at is not None:
            sink(cam, canvas, top, (sink_at + 0.02) / L, (sink_at + 0.72) / L)
        if oven_at is not None:
            front = front_face(orient, placed(orient, ox, oz, oven_at + 0.02, oven_at + 0.58, 0, 0.6, 0.12, 0.66))
            front.draw(cam, canvas, "#3A3636")
            front.sub(0.1, 0.9, 0.12, 0.72).draw(cam, canvas, "#1F1C1C")
            front.sub(0.15, 0.85, 0.8, 0.86).draw(cam, canvas, "#B9BEC2")

    solids.append(Solid(top_box, worktop, decorate=decorate))
    return solids


def wall_cupboards(ox, oz, length, colour, rng, y0=1.5, y1=2.2, handle="#C8B27A", glass=False):
    b = Box(ox, ox + length, y0, y1, oz - 0.35, oz)

    def decorate(cam, canvas, box):
        doors(cam, canvas, box.front, colour, max(1, int(round(length / 0.5))), handle)
        if glass:
            n = max(1, int(round(length / 0.5)))
            for k in range(n):
                pane = box.front.sub(k / n + 0.2 / n, (k + 1) / n - 0.2 / n, 0.15, 0.85)
                pane.draw(cam, canvas, "#CFDCE0")
                for j in range(3):
                    cup = pane.sub(0.15 + j * 0.27, 0.35 + j * 0.27, 0.05, 0.3)
                    canvas.poly(cup.screen(cam), "#F7F4EE")

    return [Solid(b, colour, decorate=decorate)]


def open_shelf(ox, oz, length, y, colour, rng, things=("jar", "plate", "jar", "pot", "plate", "plant")):
    """A plank on brackets with jars, upright plates, a copper pot and a herb."""
    solids = [Solid(Box(ox, ox + length, y - 0.04, y, oz - 0.28, oz), colour)]
    u = 0.08
    picks = list(things)
    rng.shuffle(picks)
    for kind in picks:
        if u > length - 0.15:
            break
        x = ox + u
        if kind == "jar":
            c = rng.choice(["#E8DCC5", "#C9D6DC", "#D9A441", "#F2E6CF"])
            h = rng.uniform(0.14, 0.24)

            def draw(cam, canvas, x=x, c=c, h=h):
                cylinder(cam, canvas, x + 0.05, oz - 0.12, y, y + h, 0.05, 0.05, c)
                cylinder(cam, canvas, x + 0.05, oz - 0.12, y + h, y + h + 0.03, 0.052, 0.052, "#6B4A34")
            solids.append(Solid(Box(x, x + 0.1, y, y + h + 0.03, oz - 0.17, oz - 0.07), draw=draw))
            u += 0.15
        elif kind == "plate":
            c = rng.choice(["#F7F4EE", "#5C8A8A", "#C4532F", "#333366"])

            def draw(cam, canvas, x=x, c=c):
                face = Face((x, y, oz - 0.05), (0.26, 0, 0), (0, 0.26, 0))
                canvas.poly(face_ellipse(cam, face, 0.5, 0.5, 0.5, 0.5, 24), c)
                canvas.poly(face_ellipse(cam, face, 0.5, 0.5, 0.3, 0.3, 20), shade(c, 0.15))
            solids.append(Solid(Box(x, x + 0.26, y, y + 0.26, oz - 0.06, oz - 0.04), draw=draw))
            u += 0.3
        elif kind == "pot":
            def draw(cam, canvas, x=x):
                cylinder(cam, canvas, x + 0.1, oz - 0.13, y, y + 0.12, 0.1, 0.1, "#B8733F")
            solids.append(Solid(Box(x, x + 0.2, y, y + 0.12, oz - 0.23, oz - 0.03), draw=draw))
            u += 0.26
        else:
            solids += potted_plant(x + 0.07, oz - 0.12, "herb", rng, pot="#D98E62", size=1.2, y=y)
            u += 0.18
    return solids


def hood(x, zb, width, colour, y0=1.6, height=1.0):
    """A chimney hood: a sloped canopy over the hob and its flue up to the ceiling."""
    solids = [Solid(Box(x - width / 2, x + width / 2, y0, y0 + 0.18, zb - 0.5, zb), colour),
              Solid(Box(x - width * 0.18, x + width * 0.18, y0 + 0.18, y0 + height, zb - 0.28, zb), colour)]

    def canopy(cam, canvas):
        pts = cam.pts([(x - width / 2, y0 + 0.18, zb - 0.5), (x + width / 2, y0 + 0.18, zb - 0.5),
                       (x + width * 0.18, y0 + 0.5, zb - 0.28), (x - width * 0.18, y0 + 0.5, zb - 0.28)])
        canvas.poly(pts, shade(colour, -0.08))
    solids.append(Solid(Box(x - width / 2, x + width / 2, y0 + 0.18, y0 + 0.5, zb - 0.5, zb - 0.28), draw=canopy))
    return solids


def fridge(orient, ox, oz, colour, height=1.85, retro=True):
    b = placed(orient, ox, oz, 0, 0.7, 0, 0.68, 0.02, height)

    def decorate(cam, canvas, box):
        face = front_face(orient, box)
        face.sub(0.03, 0.97, 0.66, 0.67).draw(cam, canvas, shade(colour, -0.2))
        for v0, v1 in ((0.7, 0.9), (0.3, 0.6)):
            face.sub(0.86, 0.9, v0, v1).draw(cam, canvas, "#B9BEC2" if not retro else "#D9CBB0")
        face.sub(0, 1, 0.985, 1).draw(cam, canvas, shade(colour, 0.12))

    return [Solid(b, colour, decorate=decorate, shadow=footprint(b))]


def coffee_pot(x, y, z):
    """The stovetop coffee pot, waiting on the hob."""
    def draw(cam, canvas):
        s = cam.scale(z)
        p = cam.p(x, y, z)
        w = s * 0.09
        canvas.poly([(p[0] - w * 0.8, p[1]), (p[0] + w * 0.8, p[1]), (p[0] + w * 0.55, p[1] - s * 0.09),
                     (p[0] - w * 0.55, p[1] - s * 0.09)], "#A7ADB2")
        canvas.poly([(p[0] - w * 0.55, p[1] - s * 0.1), (p[0] + w * 0.55, p[1] - s * 0.1),
                     (p[0] + w * 0.8, p[1] - s * 0.2), (p[0] - w * 0.7, p[1] - s * 0.2)], "#BFC5CA")
        canvas.poly([(p[0] - w * 0.75, p[1] - s * 0.2), (p[0] + w * 0.75, p[1] - s * 0.2),
                     (p[0], p[1] - s * 0.25)], "#8E959B")
        canvas.line(p[0] + w * 0.8, p[1] - s * 0.18, p[0] + w * 1.3, p[1] - s * 0.1, "#2E2B2B", max(s * 0.02, 1))
        canvas.poly([(p[0] - w * 0.7, p[1] - s * 0.19), (p[0] - w * 1.05, p[1] - s * 0.21), (p[0] - w * 0.72,
                     p[1] - s * 0.16)], "#BFC5CA")
    return [Solid(Box(x - 0.1, x + 0.1, y, y + 0.25, z - 0.08, z + 0.08), draw=draw)]


def hanging_pans(cam, canvas, x0, x1, y, z, rng):
    a, b = cam.p(x0, y, z), cam.p(x1, y, z)
    s = cam.scale(z)
    canvas.line(a[0], a[1], b[0], b[1], "#6B5B4B", max(s * 0.02, 1))
    n = max(2, int((x1 - x0) / 0.25))
    for k in range(n):
        px = a[0] + (b[0] - a[0]) * (k + 0.5) / n
        r = s * rng.uniform(0.07, 0.1)
        canvas.line(px, a[1], px, a[1] + s * 0.12, "#6B5B4B", max(s * 0.012, 0.6))
        kind = rng.random()
        colour = rng.choice(["#B8733F", "#C98A4F", "#3B3636"])
        if kind < 0.6:
            canvas.circle(px, a[1] + s * 0.12 + r, r, colour)
            canvas.circle(px, a[1] + s * 0.12 + r, r * 0.7, shade(colour, 0.12))
        else:
            canvas.rect(px - s * 0.015, a[1] + s * 0.1, s * 0.03, s * 0.22, "#8A6A4A")
            canvas.ellipse(px, a[1] + s * 0.34, s * 0.04, s * 0.06, "#8A6A4A")


# Bathrooms -----------------------------------------------------------------------------------------------------------

def bathtub(x0, x1, zb, colour="#F7F5F0", rng=None, depth=0.75, height=0.58, panel=None, taps="#B9BEC2"):
    """A built-in bath along the back wall: its panel, its rim and the water-filled well seen from above."""
    b = Box(x0, x1, 0, height, zb - depth, zb)

    def decorate(cam, canvas, box):
        if panel:
            box.front.sub(0, 1, 0, 0.92).draw(cam, canvas, panel)
        well = box.top.sub(0.05, 0.95, 0.12, 0.85)
        canvas.path(soft(well.screen(cam), 0.6), "#DCE6EA")
        canvas.path(soft(well.sub(0.05, 0.95, 0.05, 0.7).screen(cam), 0.6), "#BFD3DB")
        p = cam.p(*box.top.at(0.5, 0.95))
        s = cam.scale(zb)
        canvas.line(p[0], p[1], p[0], p[1] - s * 0.18, taps, max(s * 0.03, 1))
        canvas.line(p[0], p[1] - s * 0.18, p[0] + s * 0.08, p[1] - s * 0.12, taps, max(s * 0.03, 1))
        for dx in (-0.12, 0.12):
            canvas.circle(p[0] + dx * s, p[1] - s * 0.08, s * 0.03, taps)

    return [Solid(b, colour, decorate=decorate, shadow=(x0, x1, zb - depth, zb))]


def clawfoot_tub(x, z, colour="#F7F5F0", outside="#333366", feet="#C9A75A"):
    """A free-standing roll-top bath seen from its side."""
    def draw(cam, canvas):
        s = cam.scale(z)
        p = cam.p(x, 0, z)
        w, h = s * 1.6, s * 0.6
        for dx in (-0.62, 0.62):
            canvas.rect(p[0] + dx * w * 0.5 - s * 0.04, p[1] - s * 0.12, s * 0.08, s * 0.12, feet, rx=s * 0.02)
        body = (f"M{p[0] - w / 2:.1f},{p[1] - h:.1f} L{p[0] + w / 2:.1f},{p[1] - h:.1f} "
                f"C{p[0] + w * 0.48:.1f},{p[1] - h * 0.3:.1f} {p[0] + w * 0.35:.1f},{p[1] - s * 0.1:.1f} "
                f"{p[0] + w * 0.25:.1f},{p[1] - s * 0.1:.1f} L{p[0] - w * 0.25:.1f},{p[1] - s * 0.1:.1f} "
                f"C{p[0] - w * 0.35:.1f},{p[1] - s * 0.1:.1f} {p[0] - w * 0.48:.1f},{p[1] - h * 0.3:.1f} "
                f"{p[0] - w / 2:.1f},{p[1] - h:.1f} Z")
        canvas.path(body, outside)
        canvas.rect(p[0] - w / 2 - s * 0.02, p[1] - h - s * 0.05, w + s * 0.04, s * 0.07, colour, rx=s * 0.035)
        canvas.ellipse(p[0], p[1] - h - s * 0.02, w * 0.46, s * 0.04, "#DCE6EA")
        canvas.line(p[0] + w * 0.38, p[1] - h - s * 0.05, p[0] + w * 0.38, p[1] - h - s * 0.25, "#B9BEC2",
                    max(s * 0.03, 1))
        canvas.line(p[0] + w * 0.38, p[1] - h - s * 0.25, p[0] + w * 0.3, p[1] - h - s * 0.2, "#B9BEC2",
                    max(s * 0.03, 1))
    return [Solid(Box(x - 0.8, x + 0.8, 0, 0.65, z - 0.38, z + 0.38), draw=draw, shadow=(x - 0.8, x + 0.8, z - 0.3,
                                                                                         z + 0.3))]


def vanity(orient, ox, oz, width, colour, top, rng, basin="vessel"):
    """A washstand: a cupboard with a counter and a basin (a bowl on top or set in), and a mixer tap."""
    solids = cabinet(orient, ox, oz, width, 0.5, 0.15, 0.82, colour, rng, doors_n=2 if width > 0.8 else 1,
                     top=top, top_h=0.04)
    cx = width / 2
    b = placed(orient, ox, oz, cx - 0.22, cx + 0.22, 0.05, 0.45, 0.86, 1.0)
    bx, bz = (b.x0 + b.x1) / 2, (b.z0 + b.z1) / 2

    def draw(cam, canvas):
        if basin == "vessel":
            cylinder(cam, canvas, bx, bz, 0.86, 0.99, 0.12, 0.2, "#FBF9F5")
            canvas.poly(cam.pts(cam.circle_pts(bx, 0.99, bz, 0.17, 24)), "#DCE3E6")
        else:
            canvas.poly(cam.pts(cam.circle_pts(bx, 0.862, bz, 0.19, 24)), "#DCE3E6")
        tap = placed(orient, ox, oz, cx - 0.02, cx + 0.02, 0.02, 0.06, 0.86, 1.15)
        p = cam.p((tap.x0 + tap.x1) / 2, 0.86, (tap.z0 + tap.z1) / 2)
        q = cam.p((tap.x0 + tap.x1) / 2, 1.15, (tap.z0 + tap.z1) / 2)
        s = cam.scale(bz)
        canvas.line(p[0], p[1], q[0], q[1], "#9AA0A6", max(s * 0.025, 1))
        r = cam.p(bx, 1.12, bz)
        canvas.line(q[0], q[1], r[0], r[1], "#9AA0A6", max(s * 0.025, 1))
    solids.append(Solid(b, draw=draw))
    return solids


def shower(x0, x1, z0, zb, cam_side="left", glass="#CFE3EA"):
    """A walk-in shower in a back corner: a glass screen on its open side, a rain head and its pipe."""
    def draw(cam, canvas):
        s = cam.scale(zb)
        head = cam.p((x0 + x1) / 2, 2.15, zb - 0.35)
        pipe_top = cam.p((x0 + x1) / 2, 2.15, zb)
        canvas.line(pipe_top[0], pipe_top[1], head[0], head[1], "#9AA0A6", max(s * 0.025, 1))
        wall = cam.p((x0 + x1) / 2, 1.2, zb)
        canvas.line(wall[0], wall[1], pipe_top[0], pipe_top[1], "#9AA0A6", max(s * 0.025, 1))
        canvas.poly(cam.pts(cam.circle_pts((x0 + x1) / 2, 2.13, zb - 0.35, 0.14, 20)), "#B9BEC2")
        for k in range(6):
            dx = (k - 2.5) * 0.04
            a = cam.p((x0 + x1) / 2 + dx, 2.05, zb - 0.35)
            b = cam.p((x0 + x1) / 2 + dx * 1.6, 1.2, zb - 0.35 - 0.02 * k)
            canvas.line(a[0], a[1], b[0], b[1], "#FFFFFF", 0.6, opacity=0.5)
        screen = Face((x0, 0.02, z0), (0, 0, zb - z0), (0, 2.0, 0)) if cam_side == "right" else \
            Face((x0, 0.02, z0), (x1 - x0, 0, 0), (0, 2.0, 0))
        canvas.poly(screen.screen(cam), glass, opacity=0.35)
        canvas.poly(cam.pts([screen.at(0.15, 0.55), screen.at(0.35, 0.95), screen.at(0.45, 0.95),
                             screen.at(0.25, 0.55)]), "#FFFFFF", opacity=0.35)
        for edge in ((0, 0, 0, 1), (1, 0, 1, 1), (0, 1, 1, 1)):
            p, q = cam.p(*screen.at(edge[0], edge[1])), cam.p(*screen.at(edge[2], edge[3]))
            canvas.line(p[0], p[1], q[0], q[1], "#9AA0A6", max(s * 0.02, 0.8))
    return [Solid(Box(x0, x1, 0, 2.2, z0, zb), draw=draw)]


def towel_rail(cam, canvas, face, colours, rng):
    """Towels folded over a rail on a wall face."""
    a, b = cam.p(*face.at(0, 1)), cam.p(*face.at(1, 1))
    canvas.line(a[0], a[1], b[0], b[1], "#9AA0A6", 1.5)
    n = len(colours)
    for k, colour in enumerate(colours):
        towel = face.sub(k / n + 0.04, (k + 1) / n - 0.04, 0.0, 1.0)
        towel.draw(cam, canvas, colour)
        towel.sub(0, 1, 0.12, 0.2).draw(cam, canvas, shade(colour, 0.3))
        towel.sub(0, 1, 0.85, 1.0).draw(cam, canvas, shade(colour, -0.1))


def towel_stack(x, y, z, colours):
    solids = []
    h = y
    for colour in colours:
        solids.append(soft_solid(Box(x - 0.2, x + 0.2, h, h + 0.08, z - 0.15, z + 0.15), colour, round_=0.5))
        h += 0.08
    return solids


def wall_lamp(cam, canvas, face, u, v, colour="#F2E6CF"):
    p = cam.p(*face.at(u, v))
    s = cam.scale(face.at(u, v)[2])
    glow(canvas, p[0], p[1], s * 0.5, strength=0.45)
    canvas.rect(p[0] - s * 0.06, p[1] - s * 0.12, s * 0.12, s * 0.2, colour, rx=s * 0.05)
    canvas.rect(p[0] - s * 0.02, p[1] + s * 0.07, s * 0.04, s * 0.05, "#9AA0A6")


def desk(orient, ox, oz, width, colour, rng, lamp_colour="#333366"):
    """A writing desk with a drawer, a lamp, books and a notebook."""
    solids = table(*_span(placed(orient, ox, oz, 0, width, 0, 0.6, 0, 0.76)), 0.76, colour)
    b = placed(orient, ox, oz, 0.1, width - 0.1, 0.02, 0.55, 0.6, 0.72)

    def drawer(cam, canvas, box):
        if orient == "front":
            front_face(orient, box).sub(0.42, 0.58, 0.4, 0.6).draw(cam, canvas, "#C8B27A")

    solids.append(Solid(b, shade(colour, -0.04), decorate=drawer))
    lamp = placed(orient, ox, oz, width - 0.3, width - 0.2, 0.15, 0.25, 0.76, 0.8)
    solids += table_lamp((lamp.x0 + lamp.x1) / 2, 0.76, (lamp.z0 + lamp.z1) / 2, lamp_colour, size=0.8)
    stack = placed(orient, ox, oz, 0.2, 0.4, 0.1, 0.3, 0.76, 0.8)
    solids += book_stack((stack.x0 + stack.x1) / 2, 0.76, (stack.z0 + stack.z1) / 2, rng, 3)
    return solids


def _span(b):
    return b.x0, b.x1, b.z0, b.z1


def chandelier(x, z, ceiling, drop, colour="#C9A75A", arms=6):
    y = ceiling - drop

    def draw(cam, canvas):
        s = cam.scale(z)
        top, hub = cam.p(x, ceiling, z), cam.p(x, y, z)
        canvas.line(top[0], top[1], hub[0], hub[1], colour, max(s * 0.015, 0.8))
        glow(canvas, hub[0], hub[1], s * 1.1, strength=0.3)
        pts = cam.pts(cam.circle_pts(x, y, z, 0.4, arms))
        for px, py in sorted(pts, key=lambda q: q[1]):
            canvas.line(hub[0], hub[1], px, py, colour, max(s * 0.02, 0.8))
            canvas.rect(px - s * 0.02, py - s * 0.12, s * 0.04, s * 0.12, "#F7F4EE")
            canvas.circle(px, py - s * 0.15, s * 0.03, "#FFE7B0")
        canvas.circle(hub[0], hub[1], s * 0.05, colour)
    return [Solid(Box(x - 0.45, x + 0.45, y - 0.1, ceiling, z - 0.45, z + 0.45), draw=draw)]
