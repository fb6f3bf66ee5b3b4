#!/usr/bin/env python3
"""Draws the two programs' icons and writes them as .ico files.

Each icon is a stack of simple shapes in a unit square, rasterised with 4 x 4
supersampling at 16, 32 and 48 pixels (32-bit BMP images inside the ICO).

    python3 platform/win32/tools/draw_program_icons.py
"""
import math
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parents[3]
SIZES = (16, 32, 48)
SAMPLES = 4


def rounded_square(margin, radius):
    def inside(x, y):
        lo, hi = margin + radius, 1 - margin - radius
        dx = max(lo - x, 0, x - hi)
        dy = max(lo - y, 0, y - hi)
        return x >= margin and x <= 1 - margin and y >= margin and y <= 1 - margin and dx * dx + dy * dy <= radius * radius
    return inside


def rect(left, top, right, bottom):
    return lambda x, y: left <= x <= right and top <= y <= bottom


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def half_ellipse(cx, cy, rx, ry):
    """The upper half of an ellipse centred at (cx, cy): shoulders."""
    return lambda x, y: y <= cy and ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def page_with_corner(left, top, right, bottom, fold):
    def inside(x, y):
        return left <= x <= right and top <= y <= bottom and (x - (right - fold)) + (top + fold - y) <= fold
    return inside


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    def inside(x, y):
        s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside


BLUE = (38, 92, 170, 255)
TEAL = (18, 128, 120, 255)
WHITE = (255, 255, 255, 255)
PALE = (214, 226, 240, 255)
DARK = (40, 50, 60, 255)

# Velmora: a person beside the lines of a list, on blue.
VELMORA = [
    (rounded_square(0.03, 0.16), BLUE),
    (circle(0.33, 0.36, 0.13), WHITE),
    (half_ellipse(0.33, 0.80, 0.23, 0.26), WHITE),
    (rect(0.60, 0.28, 0.86, 0.36), PALE),
    (rect(0.60, 0.48, 0.86, 0.56), PALE),
    (rect(0.60, 0.68, 0.86, 0.76), PALE),
]

# Quindle: a page with a folded corner and two address lines, on teal.
QUINDLE = [
    (rounded_square(0.03, 0.16), TEAL),
    (page_with_corner(0.24, 0.14, 0.76, 0.86, 0.18), WHITE),
    (triangle((0.58, 0.14), (0.58, 0.32), (0.76, 0.32)), PALE),
    (rect(0.32, 0.46, 0.68, 0.53), DARK),
    (rect(0.32, 0.64, 0.68, 0.71), DARK),
]


def render(shapes, size):
    """Rows of (b, g, r, a) bytes, bottom row first as BMP wants them."""
    rows = []
    for py in reversed(range(size)):
        row = bytearray()
        for px in range(size):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    colour = (0, 0, 0, 0)
                    for inside, fill in shapes:
                        if inside(x, y):
                            colour = fill
                    for i in range(4):
                        total[i] += colour[i] * colour[3] / 255 if i < 3 else colour[3]
            count = SAMPLES * SAMPLES
            alpha = total[3] / count
            r, g, b = ((total[i] / count) * 255 / alpha if alpha else 0 for i in range(3))
            row += bytes((round(b), round(g), round(r), round(alpha)))
        rows.append(bytes(row))
    return rows


def bmp_image(shapes, size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(render(shapes, size))
    mask_row = ((size + 31) // 32) * 4
    return header + pixels + bytes(mask_row * size)  # AND mask: all opaque, alpha decides


def write_icon(path, shapes):
    images = [bmp_image(shapes, size) for size in SIZES]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        data += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    data += b"".join(images)
    path.write_bytes(data)
    print(f"{path.relative_to(ROOT)}: {len(data)} bytes")


if __name__ == "__main__":
    write_icon(ROOT / "velmora/app/resources/velmora.ico", VELMORA)
    write_icon(ROOT / "quindle/app/resources/quindle.ico", QUINDLE)
