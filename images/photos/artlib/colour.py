"""Colour arithmetic and the palettes the scenes draw from."""


def rgb(hex_colour):
    value = hex_colour.lstrip("#")
    return tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))


def hex_of(r, g, b):
    clamp = lambda v: max(0, min(255, int(round(v))))
    return f"#{clamp(r):02X}{clamp(g):02X}{clamp(b):02X}"


def mix(a, b, t):
    """The colour t of the way from a to b."""
    ra, rb = rgb(a), rgb(b)
    return hex_of(*(ra[i] + (rb[i] - ra[i]) * t for i in range(3)))


def shade(colour, amount):
    """amount > 0 lightens towards white, < 0 darkens towards a warm near-black (flat art keeps shadows warm)."""
    if amount >= 0:
        return mix(colour, "#FFFFFF", amount)
    return mix(colour, "#2A1E1A", -amount)


def jitter(rng, colour, amount=0.05):
    """A hand-painted wobble of the same colour."""
    step = rng.uniform(-amount, amount)
    return shade(colour, step)


# The agency's own colours.
TERRACOTTA = "#C4532F"
LABEL_BLUE = "#333366"
CREAM = "#F8F1E4"
CREAM_DARK = "#E9DCC6"

# Roman walls: ochres, terracotta reds, creams, and the odd pale rose or sage.
FACADE_WALLS = ["#D9A45B", "#C97B4A", "#E3C08A", "#B8573A", "#E8D3A9", "#CF8F5A", "#D4A373", "#A9503A",
                "#E6B977", "#D98E62"]
INTERIOR_WALLS = ["#F3EBDD", "#EFE3CF", "#E9E1D3", "#F1E0C8", "#DCE3D8", "#E8D8CB", "#F4EFE6", "#E3D5C0",
                  "#D9E1E4", "#F0D9C4", "#C9D6C4", "#BCCAD6", "#E8C9A8", "#D9B8A8", "#E6D29C", "#C7D3D0"]
SHUTTERS = ["#4F6B4A", "#3F5E50", "#6E4B36", "#5D7266", "#385164", "#7B5A3C"]
TRAVERTINE = "#EDE2CC"
STONE = "#D8CCB4"
WOODS = ["#9C6B43", "#B9875A", "#7E5435", "#C9A27A", "#6B4A34", "#A97C55"]
FABRICS = ["#4F6D8F", "#C4532F", "#7E8F5A", "#D9A441", "#8B4A5C", "#333366", "#5C8A8A", "#C98A6B",
           "#A8A39A", "#2F5D62", "#B5654A", "#E2C290"]
TILE_COTTO = "#C87A52"
GREENS = ["#5E7D3E", "#6F8F4A", "#4C6B3A", "#87A35A", "#3E5A35"]
FLOWERS = ["#D8434B", "#E86A8E", "#F0F0F0", "#E8A33D", "#B53A7A", "#F2C14E"]

# Skies: (top, horizon, sun, light tint that warms or cools what the light falls on, tint strength).
SKIES = {
    "morning": ("#8EC3E6", "#F4E9D4", "#FFF6DC", "#FFF4E0", 0.05),
    "noon": ("#5F9FD6", "#CFE5F3", "#FFFFFF", "#FFFFFF", 0.0),
    "golden": ("#7FA9D4", "#F6D29A", "#FFE3A6", "#FFC27A", 0.12),
    "sunset": ("#5F5E9C", "#F4A470", "#FFD7A0", "#F08A5D", 0.18),
    "dusk": ("#27335E", "#B9787A", "#F6C89A", "#4A4A7A", 0.30),
}
