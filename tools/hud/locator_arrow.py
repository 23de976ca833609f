"""The off-screen enemy marker's arrow: content/sprites/hud/locator_arrow.png.

A filled arrowhead pointing right (+x), white inside a black rim: the marker tints it with the
enemy's rank colour (the tint multiplies, so the rim stays black and the arrow reads on a bright
wall as on the dark floor). The whole shape, rim included, lies inside the circle the square
sprite's rect encloses, so the marker can turn it to any angle without it leaving its square
(the band the aiming frame keeps clear of the controls).
"""

import math

SIZE = 64
RIM = 0.07  # the black rim's width, as a share of the sprite's side
# The arrowhead, corners counter-clockwise in (u, v), v up: tip, upper barb, notch, lower barb.
ARROW = [(0.90, 0.5), (0.24, 0.82), (0.42, 0.5), (0.24, 0.18)]


def _inside(u, v, polygon):
    hit = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > v) != (y1 > v) and u < x0 + (v - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def _edge_distance(u, v, polygon):
    best = math.inf
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(u - x0 - t * dx, v - y0 - t * dy))
    return best


def write_sprite(path, write_png, samples=4):
    """Writes the arrow with `write_png(path, width, height, pixels)`, edges anti-aliased."""
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            covered = white = 0
            for sy in range(samples):
                for sx in range(samples):
                    u = (x + (sx + 0.5) / samples) / SIZE
                    v = 1 - (y + (sy + 0.5) / samples) / SIZE
                    if _inside(u, v, ARROW):
                        covered += 1
                        white += 1 if _edge_distance(u, v, ARROW) >= RIM * 0.5 else 0
                    elif _edge_distance(u, v, ARROW) <= RIM:
                        covered += 1
            grey = round(255 * white / covered) if covered else 0
            row.append((grey, grey, grey, round(255 * covered / (samples * samples))))
        rows.append(row)
    write_png(path, SIZE, SIZE, rows)
