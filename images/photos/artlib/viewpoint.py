"""One-point perspective: a camera looking straight down +z, faces on axis-aligned planes, boxes and rooms.

World units are metres: x to the right, y up from the floor, z away from the eye. The eye sits at x = 0,
y = eye height, z = 0; every plane parallel to the picture keeps its shape, every line along z runs to the
vanishing point (vx, vy).
"""

import math

from .colour import shade
from .svg import soft


class Camera:
    def __init__(self, vx=320.0, vy=180.0, focal=420.0, eye=1.5):
        self.vx = vx
        self.vy = vy
        self.focal = focal
        self.eye = eye

    def p(self, x, y, z):
        z = max(z, 0.05)
        return (self.vx + self.focal * x / z, self.vy + self.focal * (self.eye - y) / z)

    def pts(self, points):
        return [self.p(*q) for q in points]

    def scale(self, z):
        """Canvas units per metre at depth z."""
        return self.focal / max(z, 0.05)

    def floor_z_at(self, screen_y):
        """Depth at which the floor (y = 0) shows at a canvas row below the horizon."""
        return self.focal * self.eye / max(screen_y - self.vy, 1e-3)

    def poly(self, canvas, points, fill, **style):
        canvas.poly(self.pts(points), fill, **style)

    def circle_pts(self, cx, y, cz, r, n=36):
        return [(cx + r * math.cos(2 * math.pi * i / n), y, cz + r * math.sin(2 * math.pi * i / n)) for i in range(n)]


def hull(points):
    """Convex hull of canvas points (monotone chain), for the outline of round things seen in perspective."""
    pts = sorted(set((round(x, 2), round(y, 2)) for x, y in points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for q in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], q) <= 0:
            lower.pop()
        lower.append(q)
    for q in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], q) <= 0:
            upper.pop()
        upper.append(q)
    return lower[:-1] + upper[:-1]


class Face:
    """A flat rectangle in the world: origin + u * du + v * dv for u, v in [0, 1]."""

    def __init__(self, origin, du, dv):
        self.o = origin
        self.du = du
        self.dv = dv

    @property
    def ulen(self):
        return math.sqrt(sum(d * d for d in self.du))

    @property
    def vlen(self):
        return math.sqrt(sum(d * d for d in self.dv))

    def at(self, u, v):
        return tuple(self.o[i] + u * self.du[i] + v * self.dv[i] for i in range(3))

    def sub(self, u0, u1, v0, v1):
        """A part of the face, in fractions of its sides."""
        o = self.at(u0, v0)
        du = tuple(d * (u1 - u0) for d in self.du)
        dv = tuple(d * (v1 - v0) for d in self.dv)
        return Face(o, du, dv)

    def sub_m(self, u, v, w, h):
        """A part of the face, in metres from its origin."""
        ul, vl = self.ulen, self.vlen
        return self.sub(u / ul, (u + w) / ul, v / vl, (v + h) / vl)

    def corners(self):
        return [self.at(0, 0), self.at(1, 0), self.at(1, 1), self.at(0, 1)]

    def screen(self, cam):
        return cam.pts(self.corners())

    def draw(self, cam, canvas, fill, **style):
        canvas.poly(self.screen(cam), fill, **style)

    def inset(self, margin_u, margin_v=None):
        margin_v = margin_u if margin_v is None else margin_v
        return self.sub_m(margin_u, margin_v, self.ulen - 2 * margin_u, self.vlen - 2 * margin_v)


class Box:
    """An axis-aligned block; draw() paints only the faces the eye can see, each in its own light."""

    def __init__(self, x0, x1, y0, y1, z0, z1):
        self.x0, self.x1 = min(x0, x1), max(x0, x1)
        self.y0, self.y1 = min(y0, y1), max(y0, y1)
        self.z0, self.z1 = min(z0, z1), max(z0, z1)

    @property
    def front(self):
        return Face((self.x0, self.y0, self.z0), (self.x1 - self.x0, 0, 0), (0, self.y1 - self.y0, 0))

    @property
    def top(self):
        return Face((self.x0, self.y1, self.z0), (self.x1 - self.x0, 0, 0), (0, 0, self.z1 - self.z0))

    @property
    def bottom(self):
        return Face((self.x0, self.y0, self.z0), (self.x1 - self.x0, 0, 0), (0, 0, self.z1 - self.z0))

    @property
    def left(self):
        return Face((self.x0, self.y0, self.z0), (0, 0, self.z1 - self.z0), (0, self.y1 - self.y0, 0))

    @property
    def right(self):
        return Face((self.x1, self.y0, self.z0), (0, 0, self.z1 - self.z0), (0, self.y1 - self.y0, 0))

    def visible(self, cam):
        faces = []
        if self.y1 < cam.eye:
            faces.append("top")
        if self.y0 > cam.eye:
            faces.append("bottom")
        if self.x0 > 0:
            faces.append("left")
        if self.x1 < 0:
            faces.append("right")
        faces.append("front")
        return faces

    def draw(self, cam, canvas, colour, light="left", top=None, sides=None, **style):
        tones = {"front": colour, "top": top or shade(colour, 0.14), "bottom": shade(colour, -0.22)}
        lit, unlit = (-0.05, -0.17) if light == "left" else (-0.17, -0.05)
        tones["left"] = sides or shade(colour, lit)
        tones["right"] = sides or shade(colour, unlit)
        for name in self.visible(cam):
            getattr(self, name).draw(cam, canvas, tones[name], **style)
        return self


def box(cam, canvas, x0, x1, y0, y1, z0, z1, colour, **kw):
    return Box(x0, x1, y0, y1, z0, z1).draw(cam, canvas, colour, **kw)


def cylinder(cam, canvas, cx, cz, y0, y1, r0, r1, colour, top=None, n=36):
    """A round column or a frustum (pots, shades, stools), with a flat two-tone shade across it."""
    bottom = cam.pts(cam.circle_pts(cx, y0, cz, r0, n))
    upper = cam.pts(cam.circle_pts(cx, y1, cz, r1, n))
    outline = hull(bottom + upper)
    xs = [x for x, _ in outline]
    fill = canvas.linear_gradient([(0, shade(colour, 0.06)), (0.58, shade(colour, 0.06)), (0.58, shade(colour, -0.12)),
                                   (1, shade(colour, -0.2))], user_space=(min(xs), 0, max(xs), 0))
    canvas.poly(outline, fill)
    if y1 < cam.eye:
        canvas.poly(upper, top or shade(colour, 0.16))
    elif y0 > cam.eye:
        canvas.poly(bottom, shade(colour, -0.25))
    return outline


class Room:
    """The inside of a box-shaped room: floor, ceiling, side walls and back wall, as faces to decorate."""

    def __init__(self, cam, left, right, height, depth, near=0.25):
        self.cam = cam
        self.left = left
        self.right = right
        self.height = height
        self.depth = depth
        self.near = near

    @property
    def width(self):
        return self.right - self.left

    @property
    def back(self):
        return Face((self.left, 0, self.depth), (self.width, 0, 0), (0, self.height, 0))

    @property
    def floor(self):
        return Face((self.left, 0, self.near), (self.width, 0, 0), (0, 0, self.depth - self.near))

    @property
    def ceiling(self):
        return Face((self.left, self.height, self.near), (self.width, 0, 0), (0, 0, self.depth - self.near))

    @property
    def left_wall(self):
        return Face((self.left, 0, self.near), (0, 0, self.depth - self.near), (0, self.height, 0))

    @property
    def right_wall(self):
        return Face((self.right, 0, self.near), (0, 0, self.depth - self.near), (0, self.height, 0))

    def wall_face(self, wall, z0, z1, y0, y1):
        """A rectangle on a side wall between two depths and two heights."""
        x = self.left if wall == "left" else self.right
        return Face((x, y0, z0), (0, 0, z1 - z0), (0, y1 - y0, 0))

    def back_face(self, x0, x1, y0, y1, lift=0.0):
        return Face((x0, y0, self.depth - lift), (x1 - x0, 0, 0), (0, y1 - y0, 0))

    def draw_vault(self, canvas, wall, vault, spring, rise, strips=18, ribs=3):
        """A shallow barrel vault springing from the side walls at `spring`: the Roman ground-floor ceiling."""
        cam = self.cam
        cx = (self.left + self.right) / 2
        r = self.width / 2

        def at(t, z):
            return (cx + r * math.cos(t), spring + rise * math.sin(t), z)

        canvas.rect(-10, -10, 660, 380, vault)
        for k in range(strips):
            t0, t1 = math.pi * k / strips, math.pi * (k + 1) / strips
            tone = shade(vault, 0.1 * math.cos((t0 + t1) / 2 - 0.5) - 0.06)
            canvas.poly(cam.pts([at(t0, self.near), at(t1, self.near), at(t1, self.depth), at(t0, self.depth)]), tone)
        for k in range(ribs):
            z = self.depth - (self.depth - self.near) * (k + 1) / (ribs + 1)
            arc = cam.pts([at(math.pi * i / 40, z) for i in range(41)])
            canvas.polyline(arc, shade(vault, -0.12), max(cam.scale(z) * 0.05, 1.0))
        self.wall_face("left", self.near, self.depth, 0, spring).draw(cam, canvas, shade(wall, -0.05))
        self.wall_face("right", self.near, self.depth, 0, spring).draw(cam, canvas, shade(wall, -0.11))
        arch = [at(math.pi * k / 40, self.depth) for k in range(41)]
        back = [(self.right, 0, self.depth)] + arch + [(self.left, 0, self.depth)]
        canvas.poly(cam.pts(back), wall)
        canvas.polyline(cam.pts(arch), shade(wall, -0.1), max(cam.scale(self.depth) * 0.04, 1.0))
        return arch

    def draw_shell(self, canvas, wall, floor, ceiling=None, back=None, left=None, right=None):
        cam = self.cam
        self.ceiling.draw(cam, canvas, ceiling or shade(wall, 0.1))
        self.left_wall.draw(cam, canvas, left or shade(wall, -0.05))
        self.right_wall.draw(cam, canvas, right or shade(wall, -0.11))
        self.back.draw(cam, canvas, back or wall)
        self.floor.draw(cam, canvas, floor)



class Solid:
    """Something to paint in depth order: a bounding box and either a colour for the box or a draw function."""

    def __init__(self, box, colour=None, draw=None, decorate=None, shadow=None, **style):
        self.box = box
        self.colour = colour
        self.draw_fn = draw
        self.decorate = decorate
        self.shadow = shadow  # (x0, x1, z0, z1) on the floor, darkened under the piece
        self.style = style

    def paint(self, cam, canvas):
        if self.draw_fn:
            self.draw_fn(cam, canvas)
        else:
            self.box.draw(cam, canvas, self.colour, **self.style)
        if self.decorate:
            self.decorate(cam, canvas, self.box)

    def distance(self):
        b = self.box
        cx, cy, cz = (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, (b.z0 + b.z1) / 2
        return cx * cx + cy * cy + cz * cz


def _first_behind(a, b, eye, eps=1e-6):
    """-1 when a must be painted before b, 1 for after, 0 when neither hides the other along an axis."""
    A, B = a.box, b.box
    if A.z0 >= B.z1 - eps:
        return -1
    if B.z0 >= A.z1 - eps:
        return 1
    for (a0, a1, b0, b1, eye_at) in ((A.x0, A.x1, B.x0, B.x1, 0.0), (A.y0, A.y1, B.y0, B.y1, eye)):
        if a1 <= b0 + eps:  # a below/left of b along this axis
            if eye_at < a1:
                return 1
            if eye_at > b0:
                return -1
        elif b1 <= a0 + eps:
            if eye_at < b1:
                return -1
            if eye_at > a0:
                return 1
    return 0


def paint(cam, canvas, solids):
    """Paints solids so that nearer ones cover farther ones: a topological order over the pairs that decide."""
    n = len(solids)
    after = [set() for _ in range(n)]
    needs = [0] * n
    for i in range(n):
        for j in range(i + 1, n):
            rule = _first_behind(solids[i], solids[j], cam.eye)
            if rule < 0:
                after[i].add(j)
            elif rule > 0:
                after[j].add(i)
    for i in range(n):
        for j in after[i]:
            needs[j] += 1
    for solid in solids:
        if solid.shadow:
            floor_shadow(cam, canvas, *solid.shadow)
    done = [False] * n
    for _ in range(n):
        ready = [i for i in range(n) if not done[i] and needs[i] == 0]
        if not ready:  # a cycle: fall back on plain distance for what is left
            ready = [i for i in range(n) if not done[i]]
        i = max(ready, key=lambda k: (solids[k].distance(), -k))
        done[i] = True
        for j in after[i]:
            needs[j] -= 1
        solids[i].paint(cam, canvas)


def floor_shadow(cam, canvas, x0, x1, z0, z1, opacity=0.16, spread=0.06):
    """A soft dark footprint that sets a piece down on the floor."""
    pts = cam.pts([(x0 - spread, 0.002, z0 - spread), (x1 + spread, 0.002, z0 - spread),
                   (x1 + spread, 0.002, z1 + spread), (x0 - spread, 0.002, z1 + spread)])
    canvas.path(soft(pts, 0.6), "#3A2A20", opacity=opacity)
