"""Rooms of the demo apartments: living rooms, bedrooms, kitchens, bathrooms, dining corners and studios.

Each builder takes a seeded random source and a variant number (which fixes the composition) and draws one
640 x 360 picture on a canvas.
"""

from . import furniture as fu
from . import surfaces as su
from .colour import FABRICS, INTERIOR_WALLS, TILE_COTTO, WOODS, shade
from .outdoor import Light
from .viewpoint import Camera, Room, paint


def _room(canvas, rng, width=(5.4, 6.2), depth=(6.0, 6.8), height=(2.95, 3.3), eye=(1.15, 1.35), vx=None,
          ratio=(70, 80)):
    """A room and a camera that sees its back wall large, as a photographer with a wide lens would."""
    d = rng.uniform(*depth)
    cam = Camera(vx=vx if vx is not None else rng.uniform(285, 355), vy=rng.uniform(138, 156),
                 focal=d * rng.uniform(*ratio), eye=rng.uniform(*eye))
    w = rng.uniform(*width)
    shift = rng.uniform(-0.3, 0.3)
    room = Room(cam, -w / 2 + shift, w / 2 + shift, rng.uniform(*height), d)
    return cam, room


def _floor(canvas, cam, room, rng, kind, colour=None):
    if kind == "planks":
        su.plank_floor(cam, canvas, room, colour or rng.choice(["#B98A5E", "#A8784F", "#C99B6D", "#8E6546"]), rng,
                       width=rng.uniform(0.14, 0.2))
    elif kind == "cotto":
        su.tile_floor(cam, canvas, room, [colour or TILE_COTTO], rng, size=0.33, grout="#B06A48")
    elif kind == "checker":
        su.tile_floor(cam, canvas, room, colour or ["#EDE6DA", "#8E8A86"], rng, size=0.4, grout="#CFC7BA")
    elif kind == "cement":
        base, accent, second = colour or ("#EDE3D1", "#5C8A8A", "#C4532F")
        su.tile_floor(cam, canvas, room, [base], rng, size=0.4, grout=shade(base, -0.12),
                      motif=su.cement_motif(accent, second))
    else:  # terrazzo: a light floor with flecks
        base = colour or "#E3D8C8"
        su.tile_floor(cam, canvas, room, [base], rng, size=0.6, grout=shade(base, -0.06))


def _sun_patch(cam, canvas, room, wall, z0, z1, y0, y1, light, rng):
    face = su.side_window(cam, canvas, room, wall, z0, z1, y0, y1, light, rng)
    dx = 1.0 if wall == "left" else -1.0
    su.light_patch(cam, canvas, room, face, (dx, -0.9, 0.35))
    return face


def living_room(canvas, rng, variant):
    light = Light(rng.choice(["morning", "noon", "golden"]))
    cam, room = _room(canvas, rng)
    wall = rng.choice(INTERIOR_WALLS)
    floor_kind = ["planks", "cotto", "planks", "terrazzo"][variant % 4]
    room.draw_shell(canvas, wall, "#000000")
    _floor(canvas, cam, room, rng, floor_kind)
    su.skirting(cam, canvas, room, shade(wall, -0.15))
    su.cornice(cam, canvas, room, shade(wall, 0.12))
    sofa_colour = rng.choice(FABRICS)
    accents = [c for c in FABRICS if c != sofa_colour]
    rng.shuffle(accents)
    pillows = [(accents[0], "stripe", shade(accents[0], 0.35)), (accents[1], None, None),
               (accents[2], "dot", shade(accents[2], 0.4))]
    D = room.depth
    solids = []
    if variant % 4 == 0:
        # Sofa on the back wall under a row of prints; a window on the left wall throws a patch of sun.
        _sun_patch(cam, canvas, room, "left", D - 3.2, D - 1.9, 0.85, 2.6, light, rng)
        cx = room.left + room.width * 0.55
        for k, art in enumerate(rng.sample(list(fu.ART), 3)):
            fu.picture(cam, canvas, room.back_face(cx - 1.2 + k * 0.85, cx - 0.6 + k * 0.85, 1.45, 2.15), art, rng)
        fu.rug(cam, canvas, cx - 1.3, cx + 1.3, D - 3.2, D - 1.0, rng.choice(["#E6D8C0", "#C9B79C"]),
               rng.choice(["#C4532F", "#333366"]), rng, "border")
        solids += fu.sofa("front", cx - 1.15, D, 2.3, sofa_colour, rng, pillows=pillows)
        solids += fu.table(cx - 0.55, cx + 0.55, D - 2.5, D - 1.9, 0.42, rng.choice(WOODS))
        solids += fu.book_stack(cx - 0.2, 0.42, D - 2.2, rng)
        solids += fu.vase_flowers(cx + 0.25, 0.42, D - 2.2, rng)
        solids += fu.floor_lamp(room.right - 0.45, D - 0.5, "#3B3030")
        solids += fu.potted_plant(room.left + 0.45, D - 0.45, "fiddle", rng, size=1.0)
        solids += fu.armchair("left", room.right, D - 3.3, rng.choice(accents[3:]), rng, accents[0])
    elif variant % 4 == 1:
        # Two French windows onto the rooftops, a sideboard between them, seating facing across the room.
        su.beams(cam, canvas, room, rng.choice(WOODS[2:]), 5)
        xm = room.left + room.width * 0.5
        for x0 in (xm - 1.75, xm + 0.65):
            win = su.BackWindow(room, x0, x0 + 1.1, 0.0, 2.45)
            win.draw(cam, canvas, light, rng, wall, shutters=rng.choice(["#E8E1D6", "#7E5435"]), panes=2,
                     open_leaves=x0 > xm, dome_at=0.5)
            su.curtain(cam, canvas, room, x0 - 0.3, x0 - 0.02, 2.75, 0.02, "#F7F3EA", rng, sheer=True)
            su.curtain(cam, canvas, room, x0 + 1.12, x0 + 1.4, 2.75, 0.02, "#F7F3EA", rng, sheer=True)
        fu.picture(cam, canvas, room.back_face(xm - 0.35, xm + 0.35, 1.35, 2.2), "portrait", rng, frame="#B8934A")
        solids += fu.cabinet("front", xm - 0.45, D, 0.9, 0.4, 0.1, 0.85, rng.choice(WOODS), rng, doors_n=2,
                             top=shade(rng.choice(WOODS), -0.1))
        solids += fu.vase_flowers(xm + 0.15, 0.88, D - 0.2, rng)
        fu.rug(cam, canvas, xm - 1.5, xm + 1.5, D - 3.8, D - 1.4, "#D9C6A5", "#8B4A5C", rng, "kilim")
        solids += fu.sofa("right", room.left, D - 3.9, 2.2, sofa_colour, rng, pillows=pillows[:2])
        solids += fu.armchair("left", room.right, D - 3.4, accents[3], rng, accents[1])
        solids += fu.round_table(xm, D - 2.6, 0.45, 0.45, rng.choice(WOODS))
        solids += fu.bowl_fruit(xm, 0.45, D - 2.6, rng)
        solids += fu.potted_plant(room.right - 0.4, D - 0.45, "palm", rng, size=1.1)
    elif variant % 4 == 2:
        # A reading room: bookcases on both sides of a window, two armchairs and a lamp between them.
        xm = room.left + room.width * 0.5
        win = su.BackWindow(room, xm - 0.65, xm + 0.65, 0.9, 2.5)
        win.draw(cam, canvas, light, rng, wall, kind=rng.choice(["rooftops", "facade"]), shutters="#E8E1D6")
        su.curtain_rod(cam, canvas, room, xm - 1.0, xm + 1.0, 2.75)
        curtain = rng.choice(["#8B4A5C", "#2F5D62", "#C98A6B"])
        su.curtain(cam, canvas, room, xm - 1.0, xm - 0.6, 2.72, 0.03, curtain, rng)
        su.curtain(cam, canvas, room, xm + 0.6, xm + 1.0, 2.72, 0.03, curtain, rng)
        shelf = rng.choice(["#F0EADF", "#6B4A34", "#C9A27A"])
        solids += fu.shelf_unit("front", room.left + 0.05, D, xm - 1.15 - room.left, 2.6, shelf, rng)
        solids += fu.shelf_unit("front", xm + 1.1, D, room.right - xm - 1.15, 2.6, shelf, rng)
        fu.rug(cam, canvas, xm - 1.4, xm + 1.4, D - 3.0, D - 0.9, "#9C4A3A", "#E2C290", rng, "border")
        solids += fu.armchair("right", room.left + 0.4, D - 2.9, sofa_colour, rng, accents[0])
        solids += fu.armchair("left", room.right - 0.4, D - 2.9, sofa_colour, rng, accents[1])
        solids += fu.floor_lamp(xm - 0.25, D - 1.3, "#B8934A")
        solids += fu.round_table(xm + 0.3, D - 2.4, 0.28, 0.55, rng.choice(WOODS))
        solids += fu.book_stack(xm + 0.3, 0.55, D - 2.4, rng, 2)
    else:
        # A fireplace wall with a mirror; the sofa along the right wall; sun from the left.
        su.beams(cam, canvas, room, rng.choice(WOODS[2:]), 3, across=False)
        _sun_patch(cam, canvas, room, "left", D - 2.6, D - 1.2, 0.8, 2.5, light, rng)
        xm = room.left + room.width * 0.42
        fu.mirror(cam, canvas, room.back_face(xm - 0.5, xm + 0.5, 1.35, 2.4), frame="#C9A75A")
        solids += fu.fireplace(xm, D, 1.6, rng=rng)
        for dx in (-0.55, 0.55):
            solids += fu.vase_flowers(xm + dx, 1.16, D - 0.15, rng, colour="#F0EADF", size=0.8)
        fu.rug(cam, canvas, xm - 1.3, xm + 1.3, D - 3.3, D - 1.1, "#E9DCC6", "#5C8A8A", rng, "stripes")
        solids += fu.sofa("left", room.right, D - 3.7, 2.2, sofa_colour, rng, pillows=pillows)
        solids += fu.table(xm - 0.5, xm + 0.5, D - 2.6, D - 2.0, 0.4, rng.choice(WOODS))
        solids += fu.bowl_fruit(xm, 0.4, D - 2.3, rng)
        solids += fu.potted_plant(room.left + 0.5, D - 0.5, "tree", rng, size=0.9)
        solids += fu.floor_lamp(room.right - 0.4, D - 0.4, "#3B3030")
    paint(cam, canvas, solids)


LINENS = ["#F7F4EE", "#EFE8DC", "#F3EFE6"]
DUVETS = ["#C9D5DA", "#E2C290", "#B5654A", "#7E8F5A", "#D9B8A8", "#4F6D8F", "#E9DCC6", "#A8A39A"]


def bedroom(canvas, rng, variant):
    light = Light(rng.choice(["morning", "golden", "noon"]))
    cam, room = _room(canvas, rng, width=(4.4, 5.0), depth=(5.6, 6.2), eye=(1.1, 1.25), ratio=(76, 84))
    wall = rng.choice(INTERIOR_WALLS)
    room.draw_shell(canvas, wall, "#000000")
    D = room.depth
    wood = rng.choice(WOODS)
    duvet = rng.choice(DUVETS)
    accents = [c for c in FABRICS if c != duvet]
    rng.shuffle(accents)
    cushions = [(accents[0], "stripe", shade(accents[0], 0.35)), (accents[1], None, None)]
    solids = []
    v = variant % 4
    _floor(canvas, cam, room, rng, ["planks", "cotto", "planks", "cement"][v],
           colour=("#EDE3D1", "#8FA38C", "#D9B8A8") if v == 3 else None)
    su.skirting(cam, canvas, room, shade(wall, -0.15))
    if v == 0:
        xm = room.left + room.width * 0.5
        feature = rng.choice(["#C98A6B", "#8FA38C", "#6E86A0", "#D9B26F"])
        room.back_face(xm - 1.6, xm + 1.6, 0, 2.35).draw(cam, canvas, feature)
        fu.picture(cam, canvas, room.back_face(xm - 0.55, xm + 0.55, 1.45, 2.05), rng.choice(["landscape", "sea"]),
                   rng, frame="#F3EEE4")
        _sun_patch(cam, canvas, room, "left", D - 3.0, D - 1.8, 0.8, 2.5, light, rng)
        fu.rug(cam, canvas, xm - 1.4, xm + 1.4, D - 3.2, D - 1.2, "#EDE3D1", accents[2], rng, "stripes")
        solids += fu.bed(xm, D, 1.65, wood, rng.choice(LINENS), duvet, rng, throw=accents[2], cushions=cushions)
        solids += fu.nightstand(xm - 1.15, D, shade(wood, 0.1), rng, lamp_base=accents[3])
        solids += fu.nightstand(xm + 1.15, D, shade(wood, 0.1), rng, lamp_base=accents[3])
        solids += fu.bench(xm - 0.7, xm + 0.7, D - 2.65, D - 2.25, wood, accents[1])
    elif v == 1:
        xb = room.left + room.width * 0.38
        su.wainscot(cam, canvas, room, shade(wall, -0.06), 1.0)
        win = su.BackWindow(room, room.right - 1.55, room.right - 0.45, 0.0, 2.4)
        win.draw(cam, canvas, light, rng, wall, open_leaves=True, shutters="#E8E1D6")
        su.curtain_rod(cam, canvas, room, room.right - 1.85, room.right - 0.15, 2.65)
        su.curtain(cam, canvas, room, room.right - 1.85, room.right - 1.5, 2.62, 0.03, "#F7F3EA", rng, sheer=True)
        su.curtain(cam, canvas, room, room.right - 0.5, room.right - 0.15, 2.62, 0.03, "#F7F3EA", rng, sheer=True)
        for k, art in enumerate(["botanical", "botanical"]):
            fu.picture(cam, canvas, room.back_face(xb - 0.6 + k * 0.75, xb - 0.15 + k * 0.75, 1.5, 2.1), art, rng,
                       frame="#B8934A")
        head = rng.choice(["#5C6E8A", "#8B4A5C", "#C9B79C", "#2F5D62"])
        solids += fu.bed(xb, D, 1.6, shade(head, -0.1), rng.choice(LINENS), duvet, rng, headboard=head,
                         head_style="tufted", cushions=cushions + [(accents[2], "dot", shade(accents[2], 0.4))])
        solids += fu.nightstand(xb - 1.1, D, rng.choice(WOODS), rng, lamp_base="#F0EADF")
        solids += fu.potted_plant(room.right - 0.35, D - 1.3, "palm", rng, size=0.9)
        solids += fu.wardrobe("right", room.left, D - 2.9, 1.3, 2.3, rng.choice(["#F0EADF", wood]), rng,
                              mirror_door=True)
    elif v == 2:
        # Attic room with two single beds under the beams, a small high window between them.
        su.beams(cam, canvas, room, rng.choice(WOODS[2:]), 4)
        xm = room.left + room.width * 0.5
        win = su.BackWindow(room, xm - 0.45, xm + 0.45, 1.25, 2.3)
        win.draw(cam, canvas, light, rng, wall, panes=2, dome_at=0.6)
        for dx in (-1.05, 1.05):
            solids += fu.bed(xm + dx, D, 0.95, wood, rng.choice(LINENS), "#F4EFE6", rng, head_style="rails",
                             cushions=[(accents[0 if dx < 0 else 1], "dot", shade(accents[0 if dx < 0 else 1], 0.4))],
                             stripes=accents[2])
        solids += fu.nightstand(xm, D, shade(wood, 0.12), rng, lamp_base=accents[3])
        solids += fu.potted_plant(room.right - 0.4, D - 0.4, "fiddle", rng, size=0.9)
        fu.picture(cam, canvas, room.wall_face("left", D - 2.6, D - 1.5, 1.25, 1.95), "landscape", rng,
                   frame="#F3EEE4")
        fu.picture(cam, canvas, room.wall_face("right", D - 2.9, D - 2.2, 1.3, 2.0), "botanical", rng,
                   frame="#B8934A")
        solids += fu.pendant(xm, D - 1.6, 0.8, room.height, rng.choice(["#F0EADF", "#333366"]), "cone")
        fu.rug(cam, canvas, xm - 0.5, xm + 0.5, D - 2.9, D - 1.0, accents[3], "#F0EADF", rng, "kilim")
    else:
        xb = room.left + room.width * 0.36
        su.stripes(cam, canvas, room.back_face(room.left, room.right, 0.1, room.height - 0.05),
                   [wall, shade(wall, -0.06)], 0.18)
        win = su.BackWindow(room, room.right - 1.35, room.right - 0.35, 0.9, 2.45)
        win.draw(cam, canvas, light, rng, wall, kind=rng.choice(["rooftops", "facade"]), shutters="#6B4A34")
        fu.picture(cam, canvas, room.back_face(xb - 0.45, xb + 0.45, 1.5, 2.2), "arch", rng, frame="#3B3030")
        solids += fu.bed(xb, D, 1.6, wood, rng.choice(LINENS), duvet, rng, head_style="panel", cushions=cushions,
                         throw=accents[2])
        solids += fu.nightstand(xb - 1.1, D, shade(wood, 0.1), rng, lamp_base=accents[3])
        solids += fu.nightstand(xb + 1.1, D, shade(wood, 0.1), rng, lamp_base=accents[3])
        solids += fu.cabinet("left", room.right, D - 3.4, 1.2, 0.5, 0.1, 0.85, shade(wood, 0.05), rng, doors_n=3,
                             drawers=1, top=shade(wood, -0.1))
        solids += fu.vase_flowers(room.right - 0.25, 0.88, D - 2.9, rng, size=0.9)
    paint(cam, canvas, solids)


def _dining_set(x, z, length, depth, wood, chair_colour, rng, cloth=None, seats="both", back="rails"):
    """A table with chairs round it: behind it facing the eye, in front of it turned away, at its ends."""
    solids = fu.table(x - length / 2, x + length / 2, z - depth / 2, z + depth / 2, 0.76, wood, cloth=cloth)
    n = max(1, int(length / 0.7))
    for k in range(n):
        cx = x - length / 2 + length * (k + 0.5) / n - 0.22
        solids += fu.chair("front", cx, z + depth / 2 + 0.3, chair_colour, back=back)
        if seats == "both":
            solids += fu.chair("back", cx, z - depth / 2 - 0.3, chair_colour, back=back)
    solids += fu.chair("right", x - length / 2 - 0.75, z - 0.22, chair_colour, back=back)
    solids += fu.chair("left", x + length / 2 + 0.75, z - 0.22, chair_colour, back=back)
    return solids


CABINETS = ["#F0EADF", "#8FA38C", "#5C6E8A", "#E2D3B5", "#B5654A", "#6E8A8A", "#EDE6DA"]
WORKTOPS = ["#B9875A", "#EDE6DA", "#3B3636", "#D8CCB4", "#9C6B43"]


def kitchen(canvas, rng, variant):
    light = Light(rng.choice(["morning", "noon", "golden"]))
    cam, room = _room(canvas, rng, width=(4.4, 5.2), depth=(5.4, 6.2), eye=(1.2, 1.35), ratio=(68, 76))
    wall = rng.choice(INTERIOR_WALLS)
    room.draw_shell(canvas, wall, "#000000")
    D = room.depth
    v = variant % 4
    cab = rng.choice(CABINETS if v != 1 else CABINETS[1:6])
    top = rng.choice(WORKTOPS)
    wood = rng.choice(WOODS)
    solids = []
    _floor(canvas, cam, room, rng, ["checker", "cement", "cotto", "planks"][v],
           colour=("#EDE3D1", "#5C8A8A", "#E2C290") if v == 1 else None)
    su.skirting(cam, canvas, room, shade(wall, -0.15))
    if v == 0:
        x0 = room.left + 0.05
        length = room.width * 0.72
        su.wall_tiles(cam, canvas, room.back_face(x0, x0 + length, 0.92, 1.5), rng.choice(["#F4F1EA", "#CFE0DD",
                                                                                          "#E9DCC6"]), rng)
        sink_at = length * 0.18
        win = su.BackWindow(room, x0 + sink_at - 0.15, x0 + sink_at + 0.85, 1.05, 2.3)
        win.draw(cam, canvas, light, rng, wall, shutters="#E8E1D6")
        solids += fu.kitchen_run("front", x0, D, length, cab, top, rng, sink_at=sink_at, hob_at=length * 0.68,
                                 oven_at=length * 0.68)
        solids += fu.hood(x0 + length * 0.68 + 0.32, D, 0.8, shade(cab, -0.05))
        solids += fu.open_shelf(x0 + length * 0.45, D, 0.9, 1.75, wood, rng)
        solids += fu.coffee_pot(x0 + length * 0.68 + 0.2, 0.92, D - 0.42)
        solids += fu.potted_plant(x0 + sink_at + 0.55, D - 0.12, "herb", rng, size=1.3, y=1.05)
        solids += fu.fridge("front", x0 + length + 0.05, D, rng.choice(["#E9E4DA", "#CFE0DD", "#F2D7C0"]))
        tx = room.right - 1.0
        solids += fu.table(tx - 0.45, tx + 0.45, D - 2.9, D - 1.9, 0.76, wood)
        solids += fu.chair("right", tx - 1.05, D - 2.62, rng.choice(WOODS))
        solids += fu.chair("front", tx - 0.22, D - 1.55, rng.choice(WOODS))
        solids += fu.bowl_fruit(tx, 0.76, D - 2.5, rng)
        solids += fu.pendant(tx, D - 2.4, 1.05, room.height, "#333366", "dome")
    elif v == 1:
        # L-shaped: a run on the left wall, another under the window, an island in the middle.
        su.wall_tiles(cam, canvas, room.back_face(room.left, room.left + 2.8, 0.92, 1.6), "#F4F1EA", rng, w=0.15,
                      h=0.15, brick=False)
        su.wall_tiles(cam, canvas, room.wall_face("left", D - 3.2, D, 0.92, 1.6), "#F4F1EA", rng, w=0.15, h=0.15,
                      brick=False)
        win = su.BackWindow(room, room.left + 1.0, room.left + 2.2, 1.05, 2.35)
        win.draw(cam, canvas, light, rng, wall, shutters="#6B4A34", dome_at=0.4)
        solids += fu.kitchen_run("front", room.left + 0.6, D, 2.3, cab, top, rng, sink_at=0.5)
        solids += fu.kitchen_run("right", room.left, D - 3.2, 2.6, cab, top, rng, hob_at=1.0, oven_at=1.0)
        solids += fu.wall_cupboards(room.left + 2.95, D, 1.2, cab, rng, glass=True)
        solids += fu.cabinet("front", room.left + 2.95, D, 1.2, 0.6, 0.0, 0.88, cab, rng, top=top,
                             plinth=shade(cab, -0.35), drawers=1)
        xi = room.left + room.width * 0.55
        solids += fu.cabinet("back", xi - 0.8, D - 2.5, 1.6, 0.75, 0.0, 0.9, shade(cab, -0.1), rng, top=top)
        solids += fu.bowl_fruit(xi - 0.3, 0.93, D - 2.1, rng)
        solids += fu.vase_flowers(xi + 0.4, 0.93, D - 2.1, rng)
        for dx in (-0.45, 0.45):
            solids += fu.stool(xi + dx, D - 2.75, "#3B3030", rng.choice(["#C4532F", "#333366", "#D9A441"]), h=0.62)
        for dx in (-0.45, 0.45):
            solids += fu.pendant(xi + dx, D - 2.1, 1.15, room.height, "#E8E1D6", "globe")
    elif v == 2:
        # A farmhouse kitchen: beams, a long run under hanging pans, a table with a cloth.
        su.beams(cam, canvas, room, rng.choice(WOODS[2:]), 4)
        x0 = room.left + 0.35
        length = room.width * 0.62
        su.wall_tiles(cam, canvas, room.back_face(x0, x0 + length, 0.92, 1.55), "#F4F1EA", rng, w=0.13, h=0.13,
                      brick=False)
        fu.hanging_pans(cam, canvas, x0 + 0.2, x0 + length * 0.55, 1.75, D - 0.05, rng)
        solids += fu.kitchen_run("front", x0, D, length, cab, top, rng, hob_at=length * 0.62, sink_at=length * 0.15,
                                 oven_at=length * 0.62)
        solids += fu.hood(x0 + length * 0.62 + 0.32, D, 0.95, "#EDE6DA", y0=1.65, height=room.height - 1.65)
        solids += fu.open_shelf(x0 + length * 0.78 + 0.4, D, 0.9, 1.6, wood, rng)
        solids += fu.fridge("front", x0 + length + 0.1, D, rng.choice(["#CFE0DD", "#F2D7C0", "#E8D3A9"]))
        _sun_patch(cam, canvas, room, "right", D - 3.4, D - 2.2, 0.9, 2.4, light, rng)
        xm = room.left + room.width * 0.42
        solids += fu.table(xm - 0.65, xm + 0.65, D - 2.3, D - 1.55, 0.76, wood,
                           cloth=rng.choice(["#F7F4EE", "#E2C290", "#D9B8A8"]))
        solids += fu.chair("front", xm - 0.5, D - 1.25, rng.choice(WOODS))
        solids += fu.chair("front", xm + 0.1, D - 1.25, rng.choice(WOODS))
        solids += fu.chair("right", xm - 1.4, D - 2.15, rng.choice(WOODS))
        solids += fu.bowl_fruit(xm - 0.3, 0.76, D - 1.95, rng)
        solids += fu.vase_flowers(xm + 0.35, 0.76, D - 1.95, rng)
    else:
        # A kitchenette along the right wall; a bistro table by the balcony door.
        win = su.BackWindow(room, room.left + 0.7, room.left + 1.8, 0.0, 2.4)
        win.draw(cam, canvas, light, rng, wall, open_leaves=True, shutters="#E8E1D6", dome_at=0.55)
        su.wall_tiles(cam, canvas, room.wall_face("right", D - 3.0, D, 0.92, 1.5), rng.choice(["#CFE0DD", "#F2D7C0"]),
                      rng)
        solids += fu.kitchen_run("left", room.right, D - 3.0, 3.0, cab, top, rng, hob_at=0.6, sink_at=1.9,
                                 oven_at=0.6)
        solids += fu.fridge("front", room.right - 0.7, D, "#E9E4DA")
        fu.picture(cam, canvas, room.back_face(room.left + 2.1, room.left + 2.7, 1.3, 2.1), "botanical", rng,
                   frame="#B8934A")
        tx = room.left + 1.3
        solids += fu.round_table(tx, D - 1.9, 0.4, 0.75, rng.choice(["#F0EADF", wood]))
        solids += fu.chair("right", tx - 0.9, D - 2.12, rng.choice(WOODS), back="rails")
        solids += fu.chair("left", tx + 0.9, D - 2.12, rng.choice(WOODS), back="rails")
        solids += fu.vase_flowers(tx, 0.75, D - 1.9, rng, size=0.9)
        solids += fu.potted_plant(room.left + 0.35, D - 0.4, "tree", rng, size=0.9)
        solids += fu.pendant(tx, D - 1.9, 1.0, room.height, "#C4532F", "cone")
    paint(cam, canvas, solids)


BATH_TILES = ["#F4F1EA", "#CFE0DD", "#9FBFB8", "#E9DCC6", "#7FA7A0", "#B8CBD6", "#E8D3C3", "#5C8A8A", "#C98A6B"]
TOWELS = ["#F7F4EE", "#C4532F", "#333366", "#E2C290", "#9FBFB8", "#D9B8A8"]


def bathroom(canvas, rng, variant):
    light = Light(rng.choice(["morning", "noon"]))
    cam, room = _room(canvas, rng, width=(3.4, 3.9), depth=(4.0, 4.5), height=(2.9, 3.1), eye=(1.25, 1.4),
                      ratio=(92, 100), vx=rng.uniform(240, 275) if variant % 4 == 0 else None)
    wall = rng.choice(["#F4EFE6", "#EFE3CF", "#E3EAE6", "#F1E0C8"])
    room.draw_shell(canvas, wall, "#000000")
    D = room.depth
    v = variant % 4
    tile = rng.choice(BATH_TILES)
    towels = rng.sample(TOWELS, 3)
    wood = rng.choice(WOODS)
    solids = []
    _floor(canvas, cam, room, rng, ["checker", "terrazzo", "planks", "cement"][v],
           colour={0: ["#F4F1EA", "#333366"], 3: ("#F4F1EA", "#9FBFB8", "#C98A6B")}.get(v))
    if v == 0:
        for face in (room.back_face(room.left, room.right, 0, 1.4), room.wall_face("left", room.near, D, 0, 1.4),
                     room.wall_face("right", room.near, D, 0, 1.4)):
            su.wall_tiles(cam, canvas, face, tile, rng)
        for face in (room.back_face(room.left, room.right, 1.4, 1.46),):
            face.draw(cam, canvas, shade(tile, -0.2))
        win = su.BackWindow(room, room.left + 0.7, room.left + 1.5, 1.55, 2.45, thickness=0.35)
        win.draw(cam, canvas, light, rng, wall, panes=1)
        solids += fu.bathtub(room.left, room.left + 1.7, D, panel=tile)
        solids += fu.vanity("left", room.right, D - 1.9, 0.9, wood, "#EDE6DA", rng)
        fu.mirror(cam, canvas, room.wall_face("right", D - 1.7, D - 1.2, 1.35, 2.0), frame="#C9A75A")
        fu.towel_rail(cam, canvas, room.back_face(room.right - 1.2, room.right - 0.3, 0.85, 1.3), towels[:2], rng)
        solids += fu.potted_plant(room.left + 1.95, D - 0.3, "palm", rng, size=0.7, pot="#F0EADF", pot_kind="cyl")
        fu.rug(cam, canvas, room.left + 0.3, room.left + 1.3, D - 1.4, D - 0.85, towels[2], shade(towels[2], 0.3),
               rng, "stripes")
    elif v == 1:
        su.wall_tiles(cam, canvas, room.back_face(room.left, room.right, 0, 2.2), tile, rng, w=0.1, h=0.1,
                      brick=False, jit=0.08)
        su.wall_tiles(cam, canvas, room.wall_face("right", D - 1.3, D, 0, 2.2), tile, rng, w=0.1, h=0.1,
                      brick=False, jit=0.08)
        xv = room.left + 0.3
        fu.mirror(cam, canvas, room.back_face(xv + 0.15, xv + 0.95, 1.3, 2.1), frame="#B8934A", round_=True)
        fu.wall_lamp(cam, canvas, room.back_face(xv, xv + 1.1, 1.0, 2.2), 0.0, 0.72)
        fu.wall_lamp(cam, canvas, room.back_face(xv, xv + 1.1, 1.0, 2.2), 1.0, 0.72)
        solids += fu.vanity("front", xv, D, 1.1, wood, "#EDE6DA", rng)
        solids += fu.shower(room.right - 1.2, room.right, D - 1.3, D)
        fu.towel_rail(cam, canvas, room.wall_face("left", D - 1.6, D - 0.8, 0.8, 1.3), towels[:2], rng)
        solids += fu.potted_plant(room.right - 1.5, D - 0.3, "grass", rng, size=0.9, pot="#EDE6DA", pot_kind="cyl")
    elif v == 2:
        su.wainscot(cam, canvas, room, rng.choice(["#5C6E8A", "#8FA38C", "#E9DCC6"]), 1.1)
        xm = room.left + room.width * 0.5
        win = su.BackWindow(room, xm - 0.55, xm + 0.55, 1.15, 2.5)
        win.draw(cam, canvas, light, rng, wall, shutters="#E8E1D6", dome_at=0.45)
        su.curtain_rod(cam, canvas, room, xm - 0.9, xm + 0.9, 2.7)
        su.curtain(cam, canvas, room, xm - 0.9, xm - 0.5, 2.68, 0.2, "#F7F3EA", rng, sheer=True)
        su.curtain(cam, canvas, room, xm + 0.5, xm + 0.9, 2.68, 0.2, "#F7F3EA", rng, sheer=True)
        solids += fu.clawfoot_tub(xm, D - 0.9, outside=rng.choice(["#333366", "#C4532F", "#2F5D62", "#F0EADF"]))
        solids += fu.stool(room.right - 0.75, D - 1.6, wood, wood, h=0.45)
        solids += fu.towel_stack(room.right - 0.75, 0.45, D - 1.6, towels[:2])
        solids += fu.potted_plant(room.left + 0.4, D - 0.4, "fiddle", rng, size=0.8)
        fu.rug(cam, canvas, xm - 0.55, xm + 0.55, D - 1.85, D - 1.4, towels[2], shade(towels[2], 0.3), rng, "stripes")
    else:
        su.wall_tiles(cam, canvas, room.back_face(room.left, room.right, 0, 1.2), tile, rng, w=0.2, h=0.1)
        room.back_face(room.left, room.right, 1.2, 1.25).draw(cam, canvas, shade(tile, -0.2))
        su.wall_tiles(cam, canvas, room.wall_face("left", D - 1.1, D, 0, 2.1), tile, rng, w=0.2, h=0.1)
        xv = room.left + 1.2
        for k in range(2):
            fu.mirror(cam, canvas, room.back_face(xv + 0.12 + k * 0.75, xv + 0.62 + k * 0.75, 1.4, 1.9),
                      frame="#B8934A", round_=True)
        solids += fu.vanity("front", xv, D, 1.5, rng.choice(["#F0EADF", "#5C6E8A", wood]), "#EDE6DA", rng,
                            basin="vessel")
        solids += fu.shower(room.left, room.left + 1.0, D - 1.1, D)
        fu.towel_rail(cam, canvas, room.wall_face("right", D - 1.4, D - 0.6, 0.85, 1.35), towels, rng)
        solids += fu.potted_plant(room.right - 0.3, D - 0.3, "herb", rng, size=1.6, pot="#EDE6DA", pot_kind="cyl",
                                  y=0.0)
    su.skirting(cam, canvas, room, shade(wall, -0.12), 0.04) if v in (2,) else None
    paint(cam, canvas, solids)


def studio(canvas, rng, variant):
    """Dining rooms, a vaulted room, a study and an open-plan studio flat."""
    light = Light(rng.choice(["morning", "golden", "noon"]))
    v = variant % 4
    if v == 1:
        cam, room = _room(canvas, rng, width=(4.6, 5.0), depth=(6.6, 7.0), eye=(1.2, 1.3), ratio=(64, 68))
    else:
        cam, room = _room(canvas, rng, width=(5.0, 5.8), depth=(6.0, 6.6), eye=(1.2, 1.35), ratio=(72, 80))
    wall = rng.choice(INTERIOR_WALLS)
    D = room.depth
    wood = rng.choice(WOODS)
    fabrics = FABRICS[:]
    rng.shuffle(fabrics)
    solids = []
    if v == 1:
        wall = rng.choice(["#F4EFE6", "#F1E6D6", "#EFE8DC"])
        spring = 2.1
        room.height = spring + 1.1
        room.draw_vault(canvas, wall, shade(wall, 0.02), spring, 1.1)
    else:
        room.draw_shell(canvas, wall, "#000000")
    _floor(canvas, cam, room, rng, ["planks", "cotto", "planks", "terrazzo"][v])
    su.skirting(cam, canvas, room, shade(wall, -0.15))
    xm = room.left + room.width * 0.5
    if v == 0:
        fu.picture(cam, canvas, room.back_face(xm - 0.9, xm + 0.9, 1.3, 2.35), rng.choice(["landscape", "sea"]), rng,
                   frame="#B8934A")
        _sun_patch(cam, canvas, room, "left", D - 3.4, D - 2.2, 0.1, 2.5, light, rng)
        solids += fu.cabinet("front", xm - 1.0, D, 2.0, 0.45, 0.12, 0.85, wood, rng, doors_n=4, drawers=1,
                             top=shade(wood, -0.1))
        solids += fu.book_stack(xm - 0.7, 0.88, D - 0.22, rng, 3)
        solids += fu.bowl_fruit(xm + 0.7, 0.88, D - 0.22, rng)
        solids += fu.vase_flowers(xm, 0.88, D - 0.22, rng)
        solids += _dining_set(xm, D - 2.4, 1.9, 0.9, shade(wood, -0.1), rng.choice(WOODS), rng, seats="far",
                              back="panel")
        solids += fu.bowl_fruit(xm, 0.76, D - 2.4, rng)
        solids += fu.chandelier(xm, D - 2.4, room.height, 1.0)
        solids += fu.potted_plant(room.right - 0.45, D - 0.5, "palm", rng, size=1.1)
    elif v == 1:
        win = su.BackWindow(room, xm - 0.6, xm + 0.6, 0.9, 2.4, thickness=0.5)
        win.draw(cam, canvas, light, rng, wall, shutters="#7E5435", dome_at=0.5)
        for dx in (-1.7, 1.1):
            solids += fu.cabinet("front", xm + dx, D, 0.6, 0.4, 0.12, 0.9, rng.choice(WOODS), rng, doors_n=1,
                                 drawers=1, top="#EDE6DA")
        solids += fu.vase_flowers(xm - 1.4, 0.94, D - 0.2, rng)
        solids += fu.potted_plant(xm + 1.4, D - 0.2, "herb", rng, size=1.6, y=0.94)
        solids += fu.table(xm - 0.9, xm + 0.9, D - 2.9, D - 2.0, 0.76, wood)
        for dx in (-0.6, 0.15):
            solids += fu.chair("front", xm + dx, D - 1.65, rng.choice(WOODS), seat=rng.choice(fabrics[:3]))
        solids += fu.bowl_fruit(xm - 0.2, 0.76, D - 2.45, rng)
        solids += fu.vase_flowers(xm + 0.5, 0.76, D - 2.45, rng, colour="#C4632F")
        solids += fu.pendant(xm, D - 2.45, 1.2, room.height, "#C4532F", "dome")
        solids += fu.potted_plant(room.left + 0.45, D - 1.2, "tree", rng, size=1.0)
        solids += fu.potted_plant(room.right - 0.45, D - 1.2, "tree", rng, size=1.0)
    elif v == 2:
        # A study: the desk under the window, books on the right wall, a reading chair with its lamp.
        win = su.BackWindow(room, xm - 0.7, xm + 0.7, 0.95, 2.5)
        win.draw(cam, canvas, light, rng, wall, kind=rng.choice(["rooftops", "garden"]), shutters="#E8E1D6")
        fu.picture(cam, canvas, room.back_face(xm + 1.0, xm + 1.5, 1.4, 2.0), "arch", rng)
        fu.picture(cam, canvas, room.back_face(xm - 1.5, xm - 1.0, 1.5, 2.1), "botanical", rng, frame="#B8934A")
        solids += fu.desk("front", xm - 0.7, D, 1.4, wood, rng, lamp_colour=fabrics[0])
        solids += fu.chair("back", xm - 0.22, D - 1.05, shade(wood, -0.1), back="panel", seat=fabrics[1])
        solids += fu.shelf_unit("left", room.right, D - 3.2, 2.0, 2.4, rng.choice(["#F0EADF", wood]), rng)
        fu.rug(cam, canvas, xm - 1.2, xm + 1.0, D - 3.4, D - 1.6, "#D9C6A5", fabrics[2], rng, "kilim")
        solids += fu.armchair("right", room.left + 0.1, D - 3.2, fabrics[3], rng, fabrics[4])
        solids += fu.floor_lamp(room.left + 0.5, D - 2.0, "#3B3030")
        solids += fu.potted_plant(room.left + 0.45, D - 0.45, "fiddle", rng, size=1.0)
    else:
        # An open studio: beams, a kitchenette on the back wall, the sofa on the right wall, a small table.
        su.beams(cam, canvas, room, rng.choice(WOODS[2:]), 3, across=False)
        cab = rng.choice(CABINETS)
        x0 = room.left + 0.05
        su.wall_tiles(cam, canvas, room.back_face(x0, x0 + 2.4, 0.92, 1.5), "#F4F1EA", rng)
        solids += fu.kitchen_run("front", x0, D, 2.4, cab, rng.choice(WORKTOPS), rng, hob_at=1.6, sink_at=0.3)
        solids += fu.open_shelf(x0 + 0.2, D, 1.8, 1.75, wood, rng)
        win = su.BackWindow(room, x0 + 2.8, x0 + 3.8, 0.95, 2.4)
        win.draw(cam, canvas, light, rng, wall, shutters="#7E5435", kind="facade")
        solids += fu.potted_plant(x0 + 3.1, D - 0.12, "geranium", rng, size=0.7, y=0.95)
        solids += fu.sofa("left", room.right, D - 3.8, 2.1, fabrics[0], rng,
                          pillows=[(fabrics[1], "stripe", shade(fabrics[1], 0.35)), (fabrics[2], None, None)])
        fu.rug(cam, canvas, xm - 0.6, room.right - 1.1, D - 3.6, D - 1.9, "#E9DCC6", fabrics[3], rng, "border")
        solids += fu.table(xm + 0.05, xm + 0.85, D - 3.1, D - 2.5, 0.42, wood)
        solids += fu.book_stack(xm + 0.45, 0.42, D - 2.8, rng, 2)
        solids += fu.round_table(room.left + 1.1, D - 2.3, 0.38, 0.75, "#F0EADF")
        solids += fu.chair("right", room.left + 0.25, D - 2.52, rng.choice(WOODS))
        solids += fu.pendant(room.left + 1.1, D - 2.3, 1.2, room.height, fabrics[4], "cone")
        solids += fu.potted_plant(room.right - 0.4, D - 0.4, "palm", rng, size=1.1)
    paint(cam, canvas, solids)
