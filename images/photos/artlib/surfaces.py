"""What covers a room's planes: floors of planks, cotto or cement tiles, wall tiles, stripes, skirting, beams,
and the openings in the walls with the city behind them."""

from .colour import jitter, shade
from .outdoor import pine, roman_building, sky, skyline
from .viewpoint import Box, Face


def _visible_floor(cam, room):
    """The nearest depth at which the floor is still on the canvas: nothing nearer needs drawing."""
    return max(room.near, cam.floor_z_at(364))


def plank_floor(cam, canvas, room, colour, rng, width=0.16, sheen=True):
    z0 = _visible_floor(cam, room)
    clip = canvas.clip_polygon(room.floor.screen(cam))
    with canvas.group(clip=clip):
        room.floor.draw(cam, canvas, colour)
        x = room.left
        seam = shade(colour, -0.22)
        while x < room.right:
            Face((x, 0, z0), (width, 0, 0), (0, 0, room.depth - z0)).draw(cam, canvas, jitter(rng, colour, 0.07))
            z = z0 + rng.uniform(0.1, 1.6)
            while z < room.depth:
                a, b = cam.p(x, 0, z), cam.p(x + width, 0, z)
                canvas.line(a[0], a[1], b[0], b[1], seam, 0.6, opacity=0.7)
                z += rng.uniform(1.3, 2.4)
            a, b = cam.p(x, 0, z0), cam.p(x, 0, room.depth)
            canvas.line(a[0], a[1], b[0], b[1], seam, 0.7, opacity=0.8)
            x += width
        if sheen:
            fill = canvas.linear_gradient([(0, "#FFFFFF", 0.18), (1, "#FFFFFF", 0)],
                                          user_space=(0, cam.p(0, 0, room.depth)[1], 0, 360))
            room.floor.draw(cam, canvas, fill)


def tile_floor(cam, canvas, room, colours, rng, size=0.4, grout=None, motif=None, offset=0.0):
    """Square tiles: one colour with a hand-laid wobble, a checkerboard of two, or cement tiles with a motif."""
    z0 = _visible_floor(cam, room)
    clip = canvas.clip_polygon(room.floor.screen(cam))
    grout = grout or shade(colours[0], -0.25)
    gap = size * 0.04
    with canvas.group(clip=clip):
        room.floor.draw(cam, canvas, grout)
        j = int((z0 - room.near) / size)
        while room.near + j * size < room.depth:
            z = room.near + j * size
            i = 0
            x = room.left - offset
            while x < room.right:
                colour = colours[(i + j) % len(colours)]
                tile = Face((x + gap, 0, z + gap), (size - 2 * gap, 0, 0), (0, 0, size - 2 * gap))
                tile.draw(cam, canvas, jitter(rng, colour, 0.05))
                if motif:
                    motif(cam, canvas, tile, i, j)
                x += size
                i += 1
            j += 1


def cement_motif(accent, second):
    """Cement tiles: a diamond with a dot, four quarter-flowers meeting at the corners of neighbouring tiles."""
    def draw(cam, canvas, tile, i, j):
        canvas.poly(cam.pts([tile.at(0.5, 0.12), tile.at(0.88, 0.5), tile.at(0.5, 0.88), tile.at(0.12, 0.5)]), accent)
        canvas.poly(cam.pts([tile.at(0.5, 0.32), tile.at(0.68, 0.5), tile.at(0.5, 0.68), tile.at(0.32, 0.5)]), second)
        for cu, cv in ((0, 0), (1, 0), (1, 1), (0, 1)):
            du = 0.22 if cu == 0 else -0.22
            dv = 0.22 if cv == 0 else -0.22
            canvas.poly(cam.pts([tile.at(cu, cv), tile.at(cu + du, cv), tile.at(cu, cv + dv)]), second)
    return draw


def wall_tiles(cam, canvas, face, colour, rng, w=0.2, h=0.1, grout=None, brick=True, jit=0.04):
    """Tiles laid on any face (a back wall or a side wall): metro bricks or a square grid."""
    grout = grout or shade(colour, -0.12)
    face.draw(cam, canvas, grout)
    ul, vl = face.ulen, face.vlen
    rows = max(1, int(round(vl / h)))
    th = vl / rows
    gap = min(w, th) * 0.07
    for r in range(rows):
        u = -(w / 2 if brick and r % 2 else 0)
        while u < ul:
            a, b = max(u, 0), min(u + w, ul)
            if b - a > gap * 2:
                face.sub_m(a + gap, r * th + gap, b - a - 2 * gap, th - 2 * gap).draw(cam, canvas,
                                                                                      jitter(rng, colour, jit))
            u += w


def stripes(cam, canvas, face, colours, width):
    u = 0.0
    k = 0
    while u < face.ulen:
        face.sub_m(u, 0, min(width, face.ulen - u), face.vlen).draw(cam, canvas, colours[k % len(colours)])
        u += width
        k += 1


def skirting(cam, canvas, room, colour, height=0.1):
    room.back_face(room.left, room.right, 0, height).draw(cam, canvas, colour)
    room.wall_face("left", room.near, room.depth, 0, height).draw(cam, canvas, shade(colour, -0.05))
    room.wall_face("right", room.near, room.depth, 0, height).draw(cam, canvas, shade(colour, -0.1))


def cornice(cam, canvas, room, colour, height=0.12):
    h = room.height
    room.back_face(room.left, room.right, h - height, h).draw(cam, canvas, colour)
    room.wall_face("left", room.near, room.depth, h - height, h).draw(cam, canvas, shade(colour, -0.04))
    room.wall_face("right", room.near, room.depth, h - height, h).draw(cam, canvas, shade(colour, -0.08))


def wainscot(cam, canvas, room, colour, height=1.0, walls=("back", "left", "right")):
    rail = shade(colour, 0.12)
    for wall in walls:
        if wall == "back":
            face, tone = room.back_face(room.left, room.right, 0, height), colour
        else:
            face = room.wall_face(wall, room.near, room.depth, 0, height)
            tone = shade(colour, -0.05 if wall == "left" else -0.1)
        face.draw(cam, canvas, tone)
        face.sub(0, 1, 0.93, 1.0).draw(cam, canvas, rail)


def beams(cam, canvas, room, colour, count, depth=0.22, across=True):
    """Exposed ceiling beams: the Roman top-floor ceiling."""
    if across:
        span = room.depth - room.near
        for k in range(count):
            z = room.near + span * (k + 0.7) / count
            Box(room.left, room.right, room.height - depth, room.height, z, z + 0.2).draw(cam, canvas, colour)
    else:
        for k in range(count):
            x = room.left + room.width * (k + 0.5) / count - 0.1
            Box(x, x + 0.2, room.height - depth, room.height, room.near, room.depth).draw(cam, canvas, colour)


def vista(canvas, light, rng, rect, horizon, kind="rooftops", scale=1.0, dome_at=None):
    """What a window shows: rooftops and domes, a street's opposite façade, or garden pines."""
    x0, y0, x1, y1 = rect
    w = x1 - x0
    sky(canvas, light, x0 - 2, y0 - 2, x1 + 2, y1 + 2, horizon, rng, sun=None, clouds=1 if w > 80 else 0)
    if kind == "rooftops":
        skyline(canvas, light, rng, x0 - w * 0.1, x1 + w * 0.1, horizon, max(w / 110, 0.6) * scale, landmarks=1,
                pines=1, bottom=y1 + 5, layers=3, hill=True, dome_at=dome_at)
    elif kind == "facade":
        s = max(w / 40, 1.0) * scale
        x = x0 - w * 0.3
        while x < x1:
            bw = rng.uniform(10, 16) * s
            roman_building(canvas, light, rng, x, bw, y0 + (y1 - y0) * rng.uniform(0.05, 0.25), s, 0.0, y1 + 5,
                           storeys=5)
            x += bw
    else:
        canvas.rect(x0 - 2, horizon - (y1 - y0) * 0.05, w + 4, y1 - horizon + 10, light.haze("#8FA36E", 0.3))
        for _ in range(3):
            pine(canvas, light, rng.uniform(x0, x1), horizon + (y1 - y0) * 0.2, (y1 - y0) * rng.uniform(0.6, 0.9),
                 rng, haze=0.1)


class BackWindow:
    """A window (or a French door when it starts at the floor) in the back wall, with its reveal and view."""

    def __init__(self, room, x0, x1, y0, y1, thickness=0.32):
        self.room = room
        self.x0, self.x1, self.y0, self.y1 = x0, x1, y0, y1
        self.t = thickness

    def glass_rect(self, cam):
        a = cam.p(self.x0, self.y1, self.room.depth + self.t)
        b = cam.p(self.x1, self.y0, self.room.depth + self.t)
        return a[0], a[1], b[0], b[1]

    def draw(self, cam, canvas, light, rng, wall, frame="#F3EEE4", kind="rooftops", shutters=None, panes=2,
             open_leaves=False, scale=1.0, dome_at=None):
        D, t = self.room.depth, self.t
        x0, x1, y0, y1 = self.x0, self.x1, self.y0, self.y1
        gx0, gy0, gx1, gy1 = self.glass_rect(cam)
        clip = canvas.clip_rect(gx0, gy0, gx1 - gx0, gy1 - gy0)
        # A window above or below the eye still shows the roofs opposite: keep their line inside the glass.
        horizon = min(max(cam.vy, gy0 + (gy1 - gy0) * 0.5), gy0 + (gy1 - gy0) * 0.78)
        with canvas.group(clip=clip):
            vista(canvas, light, rng, (gx0, gy0, gx1, gy1), horizon, kind, scale, dome_at)
            if y0 <= 0.01:  # a French window: the balcony outside, its tiles and its railing
                self._balcony(cam, canvas, light)
        reveal = shade(wall, -0.08)
        if 0 > x0:
            Face((x0, y0, D), (0, 0, t), (0, y1 - y0, 0)).draw(cam, canvas, shade(reveal, 0.04))
        if 0 < x1:
            Face((x1, y0, D), (0, 0, t), (0, y1 - y0, 0)).draw(cam, canvas, shade(reveal, -0.06))
        if cam.eye > y0 and y0 > 0.01:
            Face((x0, y0, D), (x1 - x0, 0, 0), (0, 0, t)).draw(cam, canvas, "#E8E1D6")
        if cam.eye < y1:
            Face((x0, y1, D), (x1 - x0, 0, 0), (0, 0, t)).draw(cam, canvas, shade(reveal, -0.1))
        self._frame(cam, canvas, frame, panes, open_leaves)
        if shutters:
            self._shutters(cam, canvas, shutters)
        if y0 > 0.01:  # a marble sill
            Box(x0 - 0.06, x1 + 0.06, y0 - 0.05, y0, D - 0.06, D).draw(cam, canvas, "#EDE6DA")

    def _balcony(self, cam, canvas, light):
        z0 = self.room.depth + self.t
        z1 = z0 + 0.9
        Face((self.x0 - 1, 0, z0), (self.x1 - self.x0 + 2, 0, 0), (0, 0, z1 - z0)).draw(cam, canvas,
                                                                                       light.lit("#C87A52"))
        Face((self.x0 - 1, 0, z1), (self.x1 - self.x0 + 2, 0, 0), (0, 0.12, 0)).draw(cam, canvas, light.lit("#B8A58A"))
        iron = "#2E2B2B"
        s = cam.scale(z1)
        a, b = cam.p(self.x0 - 1, 1.0, z1), cam.p(self.x1 + 1, 1.0, z1)
        canvas.line(a[0], a[1], b[0], b[1], iron, max(s * 0.05, 1.0))
        a, b = cam.p(self.x0 - 1, 0.15, z1), cam.p(self.x1 + 1, 0.15, z1)
        canvas.line(a[0], a[1], b[0], b[1], iron, max(s * 0.03, 0.8))
        x = self.x0 - 1
        while x < self.x1 + 1:
            p, q = cam.p(x, 0.12, z1), cam.p(x, 1.0, z1)
            canvas.line(p[0], p[1], q[0], q[1], iron, max(s * 0.02, 0.6))
            x += 0.12
        for k in range(2):  # geraniums in pots on the balcony
            px = self.x0 + (self.x1 - self.x0) * (0.2 + 0.6 * k)
            p = cam.p(px, 0.0, z1 - 0.2)
            r = s * 0.16
            canvas.poly([(p[0] - r, p[1] - r * 1.4), (p[0] + r, p[1] - r * 1.4), (p[0] + r * 0.75, p[1]),
                         (p[0] - r * 0.75, p[1])], light.lit("#C4632F"))
            for j in range(7):
                canvas.circle(p[0] + r * (j - 3) * 0.3, p[1] - r * (1.6 + 0.5 * (j % 3)), r * 0.45,
                              light.lit(["#4C6B3A", "#5E7D3E", "#D8434B"][j % 3]))

    def _frame(self, cam, canvas, frame, panes, open_leaves):
        z = self.room.depth + self.t * 0.55
        x0, x1, y0, y1 = self.x0, self.x1, self.y0, self.y1
        bar = 0.06
        face = Face((x0, y0, z), (x1 - x0, 0, 0), (0, y1 - y0, 0))
        if open_leaves:
            # Both leaves swung into the room against the reveals: only their edges show.
            Face((x0, y0, self.room.depth + 0.02), (0, 0, self.t * 0.5), (0, y1 - y0, 0)).draw(cam, canvas,
                                                                                              shade(frame, -0.1))
            Face((x1, y0, self.room.depth + 0.02), (0, 0, self.t * 0.5), (0, y1 - y0, 0)).draw(cam, canvas,
                                                                                              shade(frame, -0.15))
            face.sub_m(0, face.vlen - bar, face.ulen, bar).draw(cam, canvas, frame)
            return
        glare = face.sub(0.08, 0.5, 0.3, 0.95)
        canvas.poly(cam.pts([glare.at(0, 0.35), glare.at(0.35, 1), glare.at(0.55, 1), glare.at(0.2, 0.35)]),
                    "#FFFFFF", opacity=0.14)
        for u0, u1, v0, v1 in ((0, bar, 0, face.vlen), (face.ulen - bar, face.ulen, 0, face.vlen),
                               (0, face.ulen, 0, bar * 1.4), (0, face.ulen, face.vlen - bar, face.vlen)):
            face.sub_m(u0, v0, u1 - u0, v1 - v0).draw(cam, canvas, frame)
        for k in range(1, panes):
            u = face.ulen * k / panes
            face.sub_m(u - bar * 0.6, 0, bar * 1.2, face.vlen).draw(cam, canvas, frame)
        rows = 3 if face.vlen > 1.8 else 2
        for k in range(1, rows):
            v = face.vlen * k / rows
            face.sub_m(0, v - bar * 0.3, face.ulen, bar * 0.6).draw(cam, canvas, shade(frame, -0.04))

    def _shutters(self, cam, canvas, colour):
        """Wooden inner shutters folded back against the reveals."""
        D = self.room.depth
        x0, x1, y0, y1 = self.x0, self.x1, self.y0, self.y1
        for x, sign in ((x0, -1), (x1, 1)):
            leaf = Face((x, y0, D), (sign * 0.32, 0, -0.0), (0, y1 - y0, 0))
            leaf.draw(cam, canvas, shade(colour, -0.04 if sign < 0 else -0.1))
            for k in range(1, 3):
                leaf.sub(0.15, 0.85, k / 3 - 0.28, k / 3 - 0.05).draw(cam, canvas, shade(colour, -0.16))


def curtain(cam, canvas, room, x0, x1, top, bottom, colour, rng, sheer=False, lift=0.12):
    """A curtain hanging in folds in front of the back wall, its hem gently waved."""
    z = room.depth - lift
    a = cam.p(x0, top, z)
    b = cam.p(x1, bottom, z)
    w = b[0] - a[0]
    folds = max(3, int(abs(x1 - x0) / 0.12))
    hem = []
    for k in range(folds + 1):
        fx = a[0] + w * k / folds
        hem.append((fx, b[1] + (2.0 if k % 2 else -1.0) * w / folds * 0.3))
    pts = [(a[0], a[1])] + [(a[0] + w, a[1])] + list(reversed(hem))
    opacity = 0.55 if sheer else None
    canvas.poly(pts, colour, opacity=opacity)
    for k in range(folds):
        if k % 2:
            fx = a[0] + w * k / folds
            canvas.poly([(fx, a[1]), (fx + w / folds, a[1]), hem[k + 1], hem[k]], shade(colour, -0.1),
                        opacity=0.5 if sheer else 0.8)
    rod_a = cam.p(x0 - 0.1, top + 0.03, z)
    rod_b = cam.p(x1 + 0.1, top + 0.03, z)
    return rod_a, rod_b


def curtain_rod(cam, canvas, room, x0, x1, y, colour="#6B5444"):
    z = room.depth - 0.12
    a, b = cam.p(x0, y, z), cam.p(x1, y, z)
    canvas.line(a[0], a[1], b[0], b[1], colour, max(cam.scale(z) * 0.03, 1.2))
    for p in (a, b):
        canvas.circle(p[0], p[1], max(cam.scale(z) * 0.035, 1.6), colour)


def side_window(cam, canvas, room, wall, z0, z1, y0, y1, light, rng, frame="#F3EEE4"):
    """A window in a side wall, seen at a slant: sky and a glimpse of a wall outside, its frame, its light."""
    face = room.wall_face(wall, z0, z1, y0, y1)
    pts = face.screen(cam)
    clip = canvas.clip_polygon(pts)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    with canvas.group(clip=clip):
        fill = canvas.linear_gradient([(0, light.top), (1, light.horizon)], user_space=(0, min(ys), 0, max(ys)))
        canvas.poly(pts, fill)
        far = face.sub(-0.2, 1.2, -0.5, 0.55)
        across = light.haze(rng.choice(["#D9A45B", "#C97B4A", "#E3C08A", "#CF8F5A"]), 0.2)
        canvas.poly(far.screen(cam), across)
        for i in range(4):
            for j in range(2):
                pane = far.sub(0.08 + i * 0.26, 0.2 + i * 0.26, 0.62 - j * 0.4, 0.86 - j * 0.4)
                canvas.poly(pane.screen(cam), light.window_dark)
                canvas.poly(pane.sub(-0.45, 0.0, 0, 1).screen(cam), light.lit("#4F6B4A"))
    bar = 0.07
    for u0, u1, v0, v1 in ((0, bar, 0, 1), (1 - bar, 1, 0, 1), (0, 1, 0, bar), (0, 1, 1 - bar, 1),
                           (0.47, 0.53, 0, 1), (0, 1, 0.6, 0.63)):
        face.sub(u0, u1, v0, v1).draw(cam, canvas, frame)
    x = room.left if wall == "left" else room.right
    sign = 1 if wall == "left" else -1
    Face((x, y0 - 0.04, z0 - 0.05), (sign * 0.08, 0, 0), (0, 0, z1 - z0 + 0.1)).draw(cam, canvas, "#EDE6DA")
    return face


def light_patch(cam, canvas, room, face, sun, opacity=0.3):
    """The sunlit shape a window casts on the floor, for a sun shining along `sun` = (dx, dy, dz), dy < 0."""
    dx, dy, dz = sun
    corners = face.corners()
    floor_pts = []
    for (x, y, z) in corners:
        t = -y / dy
        floor_pts.append((x + t * dx, 0.0, z + t * dz))
    clip = canvas.clip_polygon(room.floor.screen(cam))
    with canvas.group(clip=clip):
        canvas.poly(cam.pts(floor_pts), "#FFF6E0", opacity=opacity)
