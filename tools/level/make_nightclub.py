#!/usr/bin/env python3
"""Builds content/prefabs/Nightclub.json, the nightclub level, from the layout below.

Run from anywhere: python3 tools/level/make_nightclub.py [--check]

The room spans x -18..18 and z -14..14 (metres, +z is north, +y up). The follow camera looks from
the south-west, so the north and east walls are drawn full height and the south and west walls
only as a low skirting (their colliders are full height): the camera never looks through a wall
at the player. Enemies come in through six doors, each with a short closed vestibule outside the
room that holds the spawn points, out of sight of the play area.

Cover is built the way the character motor reads it: a solid obstacle (layer "CoverObject" when
it is low enough to vault onto, so the vault fallback applies) and, for each side a character can
shelter on, a trigger strip 0.8 m deep on the layer "Cover", tagged "Cover", carrying `Cover`,
whose forward axis points from the strip over the obstacle.

--check also verifies that no spawn point is in the camera's view from the player's start, with
the camera set-ups of the level's tuning record (portrait and landscape, both HUD layouts).
"""

import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "prefabs", "Nightclub.json")

ROOM_X = 18.0  # half width, metres
ROOM_Z = 14.0  # half depth
WALL_T = 0.5  # wall thickness
WALL_H = 4.5  # ceiling height
SKIRT_H = 0.8  # drawn height of the near (south and west) walls
STRIP_D = 0.8  # depth of a cover strip
DOOR_W = 2.4
VESTIBULE_D = 3.5

# Where the player starts (the scene's Player instance uses the same point).
PLAYER_START = (0.0, 0.0, -3.0)


def r(v):
    return round(v, 3)


def vec(v):
    return [r(x) for x in v]


def obj(name, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), components=None, children=None,
        tag=None, layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    o["transform"] = {"position": vec(pos), "rotation": vec(rot), "scale": vec(scale)}
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def mesh(material, shape="Box"):
    return {"type": "MeshRenderer", "mesh": shape, "material": material}


HIT = {"type": "HitEffect"}  # on every collider a bullet can strike: the impact marks


def see_through(material):
    """The follow camera turns this solid see-through while it hides a character."""
    with open(os.path.join(ROOT, "content", "materials", material + ".json")) as f:
        colour = json.load(f).get("color", [1, 1, 1, 1])
    return {"type": "OpacityController",
            "transparentVariant": {"color": [colour[0], colour[1], colour[2], 0.3],
                                   "transparent": True}}


def solid(name, centre, size, material, layer=None, yaw=0, shape="Box", clear=False):
    """A drawn box (or cylinder) with a collider the size of what is drawn; with `clear` it turns
    see-through while it hides a character from the camera."""
    comps = [mesh(material, shape)] if material else []
    comps.append({"type": "BoxCollider"})
    comps.append(HIT)
    if clear and material:
        comps.append(see_through(material))
    return obj(name, centre, (0, yaw, 0), size, comps, layer=layer)


def visual(name, centre, size, material, shape="Box", rot=(0, 0, 0)):
    return obj(name, centre, rot, size, [mesh(material, shape)])


# ---------------------------------------------------------------------------------------------
# Cover

SIDES = {
    # side: (strip centre from the body's half extents, strip yaw, which extent is its width)
    "S": (lambda w, d: (0, -d / 2 - STRIP_D / 2), 0, "w"),
    "N": (lambda w, d: (0, d / 2 + STRIP_D / 2), 180, "w"),
    "W": (lambda w, d: (-w / 2 - STRIP_D / 2, 0), 90, "d"),
    "E": (lambda w, d: (w / 2 + STRIP_D / 2, 0), -90, "d"),
}

covers_built = []  # (strip name, world centre, world forward) for the report at the end


def rotate_y(x, z, yaw):
    a = math.radians(yaw)
    # A positive yaw turns right: +z toward +x.
    return (x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a))


def cover_piece(name, centre, size, material, sides, yaw=0, traversable=False, open_ends=True,
                layer=None, extra=None):
    """An obstacle with a cover strip on each of `sides` (S, N, W, E of the unrotated body)."""
    w, h, d = size
    low = h < 1.5
    body_layer = layer or ("CoverObject" if low else None)
    children = [solid("Body", (0, h / 2, 0), size, material, body_layer, clear=True)]
    for side in sides:
        offset, strip_yaw, extent = SIDES[side]
        sx, sz = offset(w, d)
        width = w if extent == "w" else d
        strip = obj(f"{name} {side}", (sx, h / 2, sz), (0, strip_yaw, 0), (1, 1, 1), [
            {"type": "BoxCollider", "isTrigger": True, "size": vec((width, h, STRIP_D))},
            {"type": "Cover", "Traversable": traversable, "IsVault": True,
             "OpenLeft": open_ends, "OpenRight": open_ends},
        ], tag="Cover", layer="Cover")
        children.append(strip)
        wx, wz = rotate_y(sx, sz, yaw)
        fx, fz = rotate_y(0, 1, yaw + strip_yaw)
        covers_built.append((strip["name"], (centre[0] + wx, centre[2] + wz), (fx, fz)))
    children += extra or []
    return obj(name, (centre[0], 0, centre[2]), (0, yaw, 0), (1, 1, 1), [], children)


def build_cover():
    pieces = []
    # The bar counter along the east side: cover from the floor and from behind the bar.
    pieces.append(cover_piece("Bar Counter", (13.5, 0, -1), (1.2, 1.1, 12), "BarWood", "WE",
                              open_ends=True, extra=[
                                  visual("Top", (0, 1.15, 0), (1.4, 0.1, 12.3), "BarTop"),
                                  visual("Neon Strip", (-0.62, 0.12, 0), (0.04, 0.08, 12),
                                         "NeonPink"),
                              ]))
    # Booths along the west wall: two sofas each, sheltering on their outer sides.
    for i, zc in enumerate((-8.0, -2.5, 3.0)):
        for j, dz in enumerate((-1.3, 1.3)):
            side = "S" if dz < 0 else "N"
            pieces.append(cover_piece(f"Booth {i + 1} Sofa {j + 1}", (-16.7, 0, zc + dz),
                                      (2.6, 1.05, 0.8), "Sofa", side, open_ends=True))
    # Lounge sofas south of the dance floor: free-standing, low enough to vault.
    for name, x in (("Lounge Sofa West", -6.5), ("Lounge Sofa East", 6.0)):
        pieces.append(cover_piece(name, (x, 0, -8.0), (2.4, 1.0, 0.9), "Sofa", "SN",
                                  traversable=True))
    # High cocktail tables around the dance floor.
    for i, (x, z) in enumerate(((-7.5, 1.0), (7.5, 1.0), (-7.5, 6.5), (7.5, 6.5), (2.5, -11.0),
                                (-11.5, -11.5))):
        pieces.append(cover_piece(f"Cocktail Table {i + 1}", (x, 0, z), (1.0, 1.1, 1.0),
                                  "TableTop", "SN", traversable=True))
    # Pillars: tall cover on all four faces.
    for i, (x, z) in enumerate(((-10.0, -4.5), (10.0, -4.5), (-10.0, 9.0), (9.0, 9.5))):
        pieces.append(cover_piece(f"Pillar {i + 1}", (x, 0, z), (0.9, WALL_H, 0.9), "Pillar",
                                  "SNWE", extra=[
                                      visual("Neon Ring", (0, 2.6, 0), (0.96, 0.08, 0.96),
                                             "NeonViolet"),
                                  ]))
    # Speaker stacks beside the DJ stage: tall cover facing the floor.
    for name, x, outer in (("Speaker Stack West", -6.4, "W"), ("Speaker Stack East", 6.4, "E")):
        pieces.append(cover_piece(name, (x, 0, 11.8), (1.4, 2.6, 1.2), "Speaker", "S" + outer,
                                  extra=[
                                      visual("Cone Low", (0, 0.7, -0.61), (0.9, 0.9, 0.02),
                                             "SpeakerCone", "Cylinder", (90, 0, 0)),
                                      visual("Cone High", (0, 1.9, -0.61), (0.7, 0.7, 0.02),
                                             "SpeakerCone", "Cylinder", (90, 0, 0)),
                                  ]))
    # Planters and flight cases: low, quick to vault.
    pieces.append(cover_piece("Planter West", (-12.0, 0, -6.5), (3.0, 0.9, 0.7), "Planter", "SN",
                              traversable=True))
    pieces.append(cover_piece("Planter East", (11.0, 0, -10.0), (3.0, 0.9, 0.7), "Planter", "WE",
                              yaw=90, traversable=True))
    for name, x in (("Flight Case West", -4.2), ("Flight Case East", 4.2)):
        pieces.append(cover_piece(name, (x, 0, 8.6), (1.4, 1.0, 0.9), "FlightCase", "SN",
                                  traversable=True))
    # The characters' vault fallback reads the level's cover colliders from here.
    return obj("Cover", components=[{"type": "CoverList"}], children=pieces)


# ---------------------------------------------------------------------------------------------
# Walls, doors and the spawn points behind them

# (name, wall, position along the wall, spawn points)
DOORS = [
    ("Front Door", "S", -10.0, 2),
    ("Cloakroom Door", "S", 12.5, 2),
    ("Fire Exit", "W", 8.5, 2),
    ("Back Door", "N", -13.0, 1),
    ("Staff Door", "N", 12.0, 2),
    ("Kitchen Door", "E", -11.0, 1),
]


def wall_segments(wall):
    """Spans (a, b) along a wall between its doors."""
    half = ROOM_X if wall in "SN" else ROOM_Z
    cuts = sorted(p for _, w, p, _ in DOORS if w == wall)
    spans, start = [], -half - WALL_T
    for p in cuts:
        spans.append((start, p - DOOR_W / 2))
        start = p + DOOR_W / 2
    spans.append((start, half + WALL_T))
    return spans


def wall_frame(wall):
    """Maps (along, across-outward) to world x, z for a wall; `across` 0 is its inner face."""
    if wall == "S":
        return lambda a, c: (a, -ROOM_Z - c)
    if wall == "N":
        return lambda a, c: (a, ROOM_Z + c)
    if wall == "W":
        return lambda a, c: (-ROOM_X - c, a)
    return lambda a, c: (ROOM_X + c, a)


def wall_box(name, wall, a0, a1, c0, c1, drawn):
    to_world = wall_frame(wall)
    x0, z0 = to_world(a0, c0)
    x1, z1 = to_world(a1, c1)
    centre = ((x0 + x1) / 2, 0, (z0 + z1) / 2)
    sx, sz = abs(x1 - x0), abs(z1 - z0)
    if drawn == "full":
        return solid(name, (centre[0], WALL_H / 2, centre[2]), (sx, WALL_H, sz), "ClubWall")
    if drawn == "skirt":
        # Drawn low; the collider still reaches the ceiling (its size is in the box's own units).
        k = WALL_H / SKIRT_H
        return obj(name, (centre[0], SKIRT_H / 2, centre[2]), (0, 0, 0), (sx, SKIRT_H, sz), [
            mesh("ClubWall"),
            {"type": "BoxCollider", "size": [1, r(k), 1], "center": [0, r((k - 1) / 2), 0]},
            HIT,
        ])
    return obj(name, (centre[0], WALL_H / 2, centre[2]), (0, 0, 0), (sx, WALL_H, sz),
               [{"type": "BoxCollider"}, HIT])


def build_walls():
    walls = []
    for wall in "SNWE":
        drawn = "skirt" if wall in "SW" else "full"
        for i, (a0, a1) in enumerate(wall_segments(wall)):
            walls.append(wall_box(f"Wall {wall}{i + 1}", wall, a0, a1, 0, WALL_T, drawn))
    # Closed vestibules outside each door: their walls are never in view, so not drawn.
    for name, wall, p, _ in DOORS:
        a0, a1 = p - DOOR_W / 2, p + DOOR_W / 2
        c0, c1 = WALL_T, WALL_T + VESTIBULE_D
        walls.append(wall_box(f"{name} Side A", wall, a0 - WALL_T, a0, c0, c1, "none"))
        walls.append(wall_box(f"{name} Side B", wall, a1, a1 + WALL_T, c0, c1, "none"))
        walls.append(wall_box(f"{name} End", wall, a0 - WALL_T, a1 + WALL_T, c1, c1 + WALL_T,
                              "none"))
        if wall in "NE":  # a lit frame over the doors the camera faces
            to_world = wall_frame(wall)
            x, z = to_world(p, -0.02)
            sx, sz = (DOOR_W + 0.3, 0.06) if wall == "N" else (0.06, DOOR_W + 0.3)
            walls.append(visual(f"{name} Sign", (x, 2.75, z), (sx, 0.12, sz), "NeonCyan"))
    return obj("Walls", components=[], children=walls)


def spawn_points():
    points = []
    for name, wall, p, count in DOORS:
        to_world = wall_frame(wall)
        laterals = [0.0] if count == 1 else [-0.55, 0.55]
        for k, lat in enumerate(laterals):
            x, z = to_world(p + lat, WALL_T + VESTIBULE_D * 0.55)
            points.append(obj(f"{name} {k + 1}", (x, 0, z), tag="EnemySource"))
    return points


def build_floor():
    floors = [obj("Club Floor", (0, -0.5, 0), (0, 0, 0), (2 * ROOM_X + 2 * WALL_T, 1,
                                                          2 * ROOM_Z + 2 * WALL_T),
                  [mesh("NightclubFloor"), {"type": "BoxCollider"}, HIT], layer="Floor")]
    for name, wall, p, _ in DOORS:
        to_world = wall_frame(wall)
        x0, z0 = to_world(p - DOOR_W / 2 - WALL_T, WALL_T)
        x1, z1 = to_world(p + DOOR_W / 2 + WALL_T, WALL_T + VESTIBULE_D + WALL_T)
        floors.append(obj(f"{name} Floor", ((x0 + x1) / 2, -0.5, (z0 + z1) / 2), (0, 0, 0),
                          (abs(x1 - x0), 1, abs(z1 - z0)),
                          [mesh("NightclubFloor"), {"type": "BoxCollider"}, HIT], layer="Floor"))
    surface = obj("Navigation", components=[{
        "type": "NavMeshSurface",
        "layers": ["Default", "Floor", "CoverObject"],
        "agentRadius": 0.3, "agentHeight": 2.0, "cellSize": 0.15}])
    return obj("Floor", components=[], children=floors + [surface])


# ---------------------------------------------------------------------------------------------
# Decor and lights

TILE_COLOURS = ["DanceTilePink", "DanceTileCyan", "DanceTileViolet", "DanceTileAmber"]


def build_decor():
    decor = []
    # Dance floor: 1.6 m squares, x -4.8..4.8, z 0..8 (large squares keep the draw count low).
    tiles = []
    for i in range(6):
        for j in range(5):
            colour = TILE_COLOURS[(i * 3 + j * 2 + (i * j) % 3) % len(TILE_COLOURS)]
            tiles.append(visual(f"Tile {i}-{j}", (-4.0 + i * 1.6, 0.01, 0.8 + j * 1.6),
                                (1.54, 0.02, 1.54), colour))
    decor.append(obj("Dance Floor", components=[], children=tiles))
    # DJ stage against the north wall (solid: nobody walks up on it).
    decor.append(obj("DJ Stage", components=[], children=[
        solid("Platform", (0, 0.3, 12.1), (10, 0.6, 3.8), "Stage"),
        visual("Edge Neon", (0, 0.58, 10.19), (10, 0.05, 0.04), "NeonCyan"),
        solid("DJ Desk", (0, 1.15, 11.8), (3.2, 1.1, 0.9), "DJDesk", clear=True),
        visual("Desk Neon", (0, 1.0, 11.33), (3.0, 0.06, 0.04), "NeonPink"),
        visual("Turntable L", (-0.8, 1.72, 11.8), (0.6, 0.03, 0.6), "Chrome", "Cylinder"),
        visual("Turntable R", (0.8, 1.72, 11.8), (0.6, 0.03, 0.6), "Chrome", "Cylinder"),
        visual("Back Neon 1", (0, 3.2, 13.95), (7, 0.14, 0.05), "NeonPink"),
        visual("Back Neon 2", (0, 3.6, 13.95), (5, 0.14, 0.05), "NeonViolet"),
    ]))
    # Behind the bar: the bottle wall and its glow.
    decor.append(obj("Back Bar", components=[], children=[
        solid("Shelves", (17.6, 1.4, -1), (0.8, 2.8, 12), "BarTop"),
        visual("Shelf Neon Low", (17.18, 1.0, -1), (0.04, 0.06, 11.6), "NeonCyan"),
        visual("Shelf Neon High", (17.18, 2.0, -1), (0.04, 0.06, 11.6), "NeonAmber"),
    ] + [visual(f"Stool {k + 1}", (12.3, 0.4, -6 + k * 2.4), (0.5, 0.4, 0.5), "Stool",
                "Cylinder") for k in range(5)]))
    # Booth tables (between the booth sofas) and the lounge coffee tables: below cover height.
    for i, zc in enumerate((-8.0, -2.5, 3.0)):
        decor.append(solid(f"Booth {i + 1} Table", (-16.9, 0.38, zc), (1.0, 0.75, 1.0),
                           "TableTop", shape="Cylinder"))
    decor.append(solid("Coffee Table West", (-6.5, 0.25, -9.6), (1.2, 0.5, 0.7), "TableTop"))
    decor.append(solid("Coffee Table East", (6.0, 0.25, -9.6), (1.2, 0.5, 0.7), "TableTop"))
    # Disco ball over the dance floor.
    decor.append(obj("Disco Ball", (0, 3.9, 4.0), (0, 0, 0), (0.7, 0.7, 0.7),
                     [mesh("Chrome", "Sphere"), {"type": "Rotate"}], [
                         obj("Sparkles", rot=(-90, 0, 0), components=[{
                             "type": "ParticleSystem", "maxParticles": 96, "emissionRate": 30,
                             "burst": 20, "lifetime": 1.6, "speed": 1.6, "spread": 180,
                             "size": 0.12, "endSize": 0.04, "color": [1, 0.8, 1, 1],
                             "endColor": [0.4, 0.6, 1, 0], "gravity": 0.15, "additive": True}]),
                     ]))
    return obj("Decor", components=[], children=decor)


def light(name, pos, colour, intensity, rng):
    return obj(name, pos, components=[{"type": "Light", "color": colour + [1], "intensity": intensity,
                                       "range": rng}])


def build_lights():
    lights = [
        obj("Club Wash", (0, 10, 0), (58, 35, 0), components=[{
            "type": "Light", "lightType": "Directional", "color": [0.6, 0.6, 0.9, 1],
            "intensity": 0.8}]),
        obj("Ambience", components=[{
            "type": "RenderSettings", "ambientColor": [0.42, 0.36, 0.52, 1], "fog": True,
            "fogColor": [0.03, 0.02, 0.05, 1], "fogStart": 24, "fogEnd": 50}]),
        # At most eight point lights: the renderer shades with the first eight.
        light("Dance Pink", (-3.0, 3.8, 3.0), [1, 0.35, 0.8], 1.5, 12),
        light("Dance Cyan", (3.0, 3.8, 3.0), [0.3, 0.8, 1], 1.4, 12),
        light("Stage Amber", (0, 4.0, 10.5), [1, 0.7, 0.35], 1.3, 10),
        light("Bar Warm", (12.5, 3.8, -1.0), [1, 0.75, 0.5], 1.4, 13),
        light("Booth Magenta", (-13.5, 3.8, -2.5), [0.9, 0.4, 1], 1.4, 13),
        light("Lounge West", (-6.0, 3.8, -8.0), [0.75, 0.8, 1], 1.4, 12),
        light("Lounge East", (6.0, 3.8, -8.0), [0.75, 0.8, 1], 1.4, 12),
        light("North East Violet", (10.0, 3.8, 8.0), [0.65, 0.45, 1], 1.3, 12),
    ]
    return obj("Lights", components=[], children=lights)


def build_ceiling():
    # Solid, but on "Ignore Raycast": rays cast on the default raycast layers (from the camera
    # above it, for one) pass through it, and the navigation bake, which leaves that layer out,
    # makes no walkable roof of it.
    return obj("Ceiling", (0, WALL_H + 0.25, 0), (0, 0, 0),
               (2 * ROOM_X + 2 * WALL_T + 2 * VESTIBULE_D + 2, 0.5,
                2 * ROOM_Z + 2 * WALL_T + 2 * VESTIBULE_D + 2),
               [{"type": "BoxCollider"}], layer="Ignore Raycast")


def build():
    covers_built.clear()
    spawn = obj("Spawn Points", components=[], children=spawn_points())
    return obj("Nightclub", components=[], children=[
        build_floor(), build_walls(), build_ceiling(), build_cover(), build_lights(), spawn,
        build_decor()])


# ---------------------------------------------------------------------------------------------
# The view check: the spawner switches off spawn points whose viewport x and y lie in [0, 1]
# (depth not tested), so none may project there from the player's start.

def normalize(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def viewport(point, player, offset, yaw, fov, aspect):
    cam = tuple(p + o for p, o in zip(player, offset))
    f = normalize(tuple(p - c for p, c in zip(player, cam)))
    fx, fz = rotate_y(f[0], f[2], yaw)
    f = (fx, f[1], fz)
    right = normalize(cross((0, 1, 0), f))
    up = cross(f, right)
    d = tuple(p - c for p, c in zip(point, cam))
    w = dot(d, f)
    t = math.tan(math.radians(fov) / 2)
    return (dot(d, right) / (w * t * aspect) + 1) / 2, (dot(d, up) / (w * t) + 1) / 2


def camera_setups(stats, inverted=True):
    """The follow camera's views from a GameplayStats record, as (label, offset, yaw, aspect):
    portrait and landscape, each also at the inverted HUD's angle unless `inverted` is False."""
    setups = [("portrait", stats["portraitCameraOffset"], stats["portraitRotation"], 540 / 960)]
    if inverted:
        setups.append(("portrait inverted", stats["portraitCameraOffset"],
                       stats["portraitInvertedRotation"], 540 / 960))
    setups.append(("landscape", stats["landscapeCameraOffset"], stats["landscapeRotation"],
                   960 / 540))
    if inverted:
        setups.append(("landscape inverted", stats["landscapeCameraOffset"],
                       stats["landscapeInvertedRotation"], 960 / 540))
    return setups


def out_of_view(points, player, stats, setups):
    """True when none of `points` ((name, position) pairs) projects into the viewport of the
    camera behind `player` in any of `setups`; prints each one that does."""
    ok = True
    for label, offset, yaw, aspect in setups:
        for name, pos in points:
            vx, vy = viewport(pos, player, offset, yaw, stats["cameraFOV"], aspect)
            if 0 <= vx <= 1 and 0 <= vy <= 1:
                ok = False
                print(f"{label}: {name} in view at ({vx:.2f}, {vy:.2f})")
    return ok


def check(level):
    scene = json.load(open(os.path.join(ROOT, "content", "scenes", "Nightclub 1.json")))
    stats = next(c for o in scene["objects"] if o.get("name") == "GameManager"
                 for c in o["components"] if c["type"] == "GameplayStats")
    spawn = next(c for c in level["children"] if c["name"] == "Spawn Points")["children"]
    ok = out_of_view([(f"spawn point {p['name']}", p["transform"]["position"]) for p in spawn],
                     PLAYER_START, stats, camera_setups(stats))
    print(f"{len(spawn)} spawn points, {len(covers_built)} cover strips;"
          f" view check {'passed' if ok else 'FAILED'}")
    return ok


def dump(value, indent=0):
    """JSON with one object per line where it fits, so a diff of the level reads well."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= 100 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + dump(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dump(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def main():
    level = build()
    with open(OUT, "w") as f:
        f.write(dump(level) + "\n")
    print(f"wrote {os.path.relpath(OUT, ROOT)}")
    if "--check" in sys.argv and not check(level):
        sys.exit(1)


if __name__ == "__main__":
    main()
