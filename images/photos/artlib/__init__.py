"""A small flat-illustration library for the demo photos: SVG canvas, colours, perspective, scene parts."""
