"""An SVG canvas that collects shapes in painter's order, with groups, gradients and clip paths."""

from contextlib import contextmanager


def num(value):
    """Short, stable number text: one decimal, no trailing zero."""
    text = f"{value:.1f}"
    if text.endswith(".0"):
        text = text[:-2]
    return "0" if text == "-0" else text


def points_text(points):
    return " ".join(f"{num(x)},{num(y)}" for x, y in points)


def attrs_text(attrs):
    parts = []
    for key, value in attrs.items():
        if value is None:
            continue
        if isinstance(value, float):
            value = num(value)
        parts.append(f'{key.replace("_", "-")}="{value}"')
    return " ".join(parts)


def soft(points, round_=0.5):
    """A path through a polygon with its corners rounded off: cushions, pillows, leaves."""
    n = len(points)
    if n < 3:
        return ""
    mids = [((points[i][0] + points[(i + 1) % n][0]) / 2, (points[i][1] + points[(i + 1) % n][1]) / 2)
            for i in range(n)]
    parts = []
    for i in range(n):
        corner = points[(i + 1) % n]
        a = mids[i]
        b = mids[(i + 1) % n]
        a2 = (corner[0] + (a[0] - corner[0]) * round_, corner[1] + (a[1] - corner[1]) * round_)
        b2 = (corner[0] + (b[0] - corner[0]) * round_, corner[1] + (b[1] - corner[1]) * round_)
        if i == 0:
            parts.append(f"M{a[0]:.1f},{a[1]:.1f}")
        parts.append(f"L{a2[0]:.1f},{a2[1]:.1f} Q{corner[0]:.1f},{corner[1]:.1f} {b2[0]:.1f},{b2[1]:.1f}")
    return " ".join(parts) + " Z"


class Canvas:
    def __init__(self, width=640, height=360):
        self.width = width
        self.height = height
        self.defs = []
        self.stack = [[]]
        self.next_id = 0

    def new_id(self, prefix):
        self.next_id += 1
        return f"{prefix}{self.next_id}"

    def emit(self, text):
        self.stack[-1].append(text)

    def element(self, tag, **attrs):
        self.emit(f"<{tag} {attrs_text(attrs)}/>")

    # Shapes. Style keywords pass through as SVG attributes (stroke_width -> stroke-width).
    def poly(self, points, fill, **style):
        if len(points) < 3:
            return
        self.element("polygon", points=points_text(points), fill=fill, **style)

    def polyline(self, points, stroke, width=1.0, **style):
        self.element("polyline", points=points_text(points), fill="none", stroke=stroke,
                     stroke_width=float(width), stroke_linecap="round", stroke_linejoin="round", **style)

    def rect(self, x, y, w, h, fill, rx=None, **style):
        self.element("rect", x=float(x), y=float(y), width=float(max(w, 0)), height=float(max(h, 0)),
                     rx=None if rx is None else float(rx), fill=fill, **style)

    def circle(self, cx, cy, r, fill, **style):
        self.element("circle", cx=float(cx), cy=float(cy), r=float(max(r, 0)), fill=fill, **style)

    def ellipse(self, cx, cy, rx, ry, fill, **style):
        self.element("ellipse", cx=float(cx), cy=float(cy), rx=float(max(rx, 0)), ry=float(max(ry, 0)),
                     fill=fill, **style)

    def line(self, x1, y1, x2, y2, stroke, width=1.0, **style):
        self.element("line", x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), stroke=stroke,
                     stroke_width=float(width), stroke_linecap=style.pop("stroke_linecap", "round"), **style)

    def path(self, d, fill="none", **style):
        self.element("path", d=d, fill=fill, **style)

    # Paint servers and clipping.
    def linear_gradient(self, stops, x1=0.0, y1=0.0, x2=0.0, y2=1.0, user_space=None):
        """stops: [(offset, colour) or (offset, colour, opacity)]. user_space: (x1, y1, x2, y2) in canvas units."""
        gid = self.new_id("g")
        if user_space:
            x1, y1, x2, y2 = user_space
            units = ' gradientUnits="userSpaceOnUse"'
        else:
            units = ""
        body = "".join(self.stop_text(stop) for stop in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" '
                         f'y2="{num(y2)}"{units}>{body}</linearGradient>')
        return f"url(#{gid})"

    def radial_gradient(self, stops, cx, cy, r):
        gid = self.new_id("r")
        body = "".join(self.stop_text(stop) for stop in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" '
                         f'gradientUnits="userSpaceOnUse">{body}</radialGradient>')
        return f"url(#{gid})"

    @staticmethod
    def stop_text(stop):
        offset, colour = stop[0], stop[1]
        opacity = f' stop-opacity="{num(stop[2])}"' if len(stop) > 2 else ""
        return f'<stop offset="{num(offset)}" stop-color="{colour}"{opacity}/>'

    def clip_polygon(self, points):
        cid = self.new_id("c")
        self.defs.append(f'<clipPath id="{cid}"><polygon points="{points_text(points)}"/></clipPath>')
        return f"url(#{cid})"

    def clip_rect(self, x, y, w, h, rx=0.0):
        cid = self.new_id("c")
        self.defs.append(f'<clipPath id="{cid}"><rect x="{num(x)}" y="{num(y)}" width="{num(w)}" '
                         f'height="{num(h)}" rx="{num(rx)}"/></clipPath>')
        return f"url(#{cid})"

    def clip_path_d(self, d):
        cid = self.new_id("c")
        self.defs.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath>')
        return f"url(#{cid})"

    @contextmanager
    def group(self, clip=None, opacity=None, transform=None):
        self.stack.append([])
        try:
            yield self
        finally:
            body = "".join(self.stack.pop())
            attrs = attrs_text({"clip-path": clip, "opacity": None if opacity is None else float(opacity),
                                "transform": transform})
            self.emit(f"<g {attrs}>{body}</g>" if attrs else body)

    def lens(self, strength=0.2):
        """A last wash over the picture: warmer light from above and corners that fall away, as through a lens."""
        warm = self.linear_gradient([(0, "#FFF3DC", 0.1), (1, "#FFF3DC", 0)], user_space=(0, 0, 0, self.height))
        self.rect(0, 0, self.width, self.height, warm)
        fall = self.radial_gradient([(0.55, "#2A1E1A", 0), (1, "#2A1E1A", strength)], self.width / 2,
                                    self.height * 0.47, self.width * 0.625)
        self.rect(0, 0, self.width, self.height, fall)

    def to_svg(self):
        assert len(self.stack) == 1, "a group was left open"
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
                f'viewBox="0 0 {self.width} {self.height}">')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        body = "\n".join(self.stack[0])
        return f"{head}\n{defs}\n{body}\n</svg>\n"
