#!/usr/bin/env python3
"""Builds the training scene: content/prefabs/TutorialRoom.json (the room) and
content/scenes/Tutorial.json (the room, the match objects, the HUD with its tutorial part, the
director, the player and the camera).

Run from anywhere: python3 tools/tutorial/make_tutorial.py [--check]

The room is the club's rehearsal back room, built with the nightclub's helpers and materials:
x -10..10, z -9..12 (metres, +z north, +y up), seen from the south-west like the club, so its
north and east walls are drawn full height and the south and west ones as a skirting. The
lessons run from south to north-east: the movement flags around the start, the stop flag, the
low cover ahead of it, the vault over a row of flight cases into a pen on the east side
(its walls close the pen while the vault lesson runs), the shooting targets on the pen's north
wall, the dodge lesson in the same pen (its walls close it on every side), and the enemy's
entrance: a door in the west wall with a vestibule out of sight. A mezzanine over the south-west
corner is the upper storey: the floor switcher hides it while the player is downstairs, so it
never stands between the camera and him.

The scene's match objects (the tuning record, the spawner's rank lists, the pools' containers,
the snapshots) are copied from "Nightclub 1", so both play by the same numbers; the tutorial
fights one enemy at a time, and its spawner spawns only when the director asks.

--check also verifies that the enemy's spawn point is out of the camera's view from where the
player stands when the enemy is called, in portrait and landscape.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "level"))
import make_nightclub as club  # noqa: E402
from make_nightclub import obj, solid, visual, mesh, light, cover_piece, dump  # noqa: E402

ROOT = club.ROOT
ROOM_OUT = os.path.join(ROOT, "content", "prefabs", "TutorialRoom.json")
SCENE_OUT = os.path.join(ROOT, "content", "scenes", "Tutorial.json")
CLUB_SCENE = os.path.join(ROOT, "content", "scenes", "Nightclub 1.json")

X0, X1, Z0, Z1 = -10.0, 10.0, -9.0, 12.0
WALL_T, WALL_H, SKIRT_H = 0.5, 4.5, 0.8
PLAYER_START = (0.0, 0.0, -5.0)
# Where the player stands when the enemy is called: the dodge pen.
PEN = (1.5, 7.5, 6.4, 12.0)  # x0, x1, z0 (the flight cases' north face), z1 (the room's wall)
PEN_CENTRE = ((PEN[0] + PEN[1]) / 2, 0.0, 9.2)
DOOR_Z, DOOR_W, VESTIBULE_D = 7.0, 2.4, 3.5
MEZZ = (-10.0, -3.0, -9.0, -4.0, 3.2)  # x0, x1, z0, z1, floor height

DIRECTOR = "/TutorialManager"


# ---------------------------------------------------------------------------------- markers

def ring(name, pos, size, colour=(0, 1, 0, 1), y=0.03):
    return obj(name, (pos[0], y, pos[2]), (90, 0, 0), components=[{
        "type": "SpriteRenderer", "sprite": "Ring", "color": list(colour),
        "size": [size, size]}])


def movement_flag(i, pos):
    """A spinning banner on a pole with its ring; the trigger catches a player running by."""
    name = f"Flag {i}"
    banner = obj(name, (pos[0], 1.3, pos[2]), (0, 0, 0), (0.7, 0.45, 0.06), [
        mesh("NeonPink"),
        {"type": "BoxCollider", "isTrigger": True, "size": [2.0, 3.4, 20.0]},
        {"type": "FlagDeactivation", "circle": f"/TutorialRoom/Lessons/Move Flags/{name} Ring"},
    ])
    return [banner, ring(f"{name} Ring", pos, 1.6)]


def stop_flag(name, pos, event, times=(0.4, 0.9, 1.4), arrow=True, area=(1.1, 1.1), shift=0.0):
    """Three rings that fill while the player stands inside, then the step `event`; a floating
    marker above shows where to go. `area` is the trigger's width and depth, `shift` moves it
    south of the rings."""
    path = f"/TutorialRoom/Lessons/{name}"
    rings = []
    for k, (ring_name, size) in enumerate((("Inner", 0.7), ("Middle", 1.2), ("Outer", 1.7))):
        r = ring(ring_name, (0, 0, 0), size, (0.5, 0.5, 0.5, 1), y=0.03 + 0.005 * k)
        r["components"].append({"type": "StopCircleToggle"})
        rings.append(r)
    children = rings
    if arrow:
        # A neon diamond floating over the rings, the waypoint the panel sends the player to.
        children.append(obj("Marker", (0, 2.4, 0), (45, 0, 45), (0.32, 0.32, 0.32),
                            components=[mesh("NeonPink")]))
    return obj(name, (pos[0], 0, pos[2]), components=[
        # Above the floor, so the floor's collider never stands in it.
        {"type": "BoxCollider", "isTrigger": True, "size": [area[0], 1.6, area[1]],
         "center": [0, 1.0, -shift]},
        {"type": "StopFlagListener", "innerTimeToStay": times[0], "middleTimeToStay": times[1],
         "outerTimeToStay": times[2], "eventName": event, "mgn": DIRECTOR,
         "inner": f"{path}/Inner", "middle": f"{path}/Middle", "outer": f"{path}/Outer"},
    ], children=children)


FLAG_POINTS = [(-3.0, 0, -3.0), (3.0, 0, -2.0), (0.0, 0, 0.5)]
STOP_POINT = (0.0, 0, 2.6)
COVER = (-1.8, 0, 5.2)  # centre of the low cover, in view from the stop flag
COVER_SIZE = (3.2, 1.0, 0.8)
VAULT_Z = 6.0  # centre line of the flight cases
VAULT_FLAG = (PEN_CENTRE[0], 0, 8.4)


def lessons():
    flags = []
    for i, p in enumerate(FLAG_POINTS):
        flags += movement_flag(i + 1, p)
    move = obj("Move Flags", components=[{"type": "FlagsListener", "mgn": DIRECTOR}],
               children=flags)
    # The cover flag's rings lie in the sheltered strip south of the low cover; its trigger
    # reaches back to where a character walking up takes cover (the motor stops there), and
    # stops short of the cover's body.
    face = COVER[2] - COVER_SIZE[2] / 2
    cover_flag = stop_flag("Cover Flag", (COVER[0], 0, face - 0.45),
                           "CoverTutorialExplanationDone", area=(1.6, 1.8), shift=0.5)
    x0, x1, z0, z1 = PEN
    pen_wall = lambda n, c, s: solid(n, c, s, "ClubWall")
    vault_walls = obj("Vault Walls", components=[], children=[
        pen_wall("West", (x0 - 0.15, 1.1, (z0 - 0.45 + z1) / 2), (0.3, 2.2, z1 - z0 + 0.9)),
        pen_wall("East", (x1 + 0.15, 1.1, (z0 - 0.45 + z1) / 2), (0.3, 2.2, z1 - z0 + 0.9)),
    ])
    ability_walls = obj("Ability Walls", components=[], children=[
        pen_wall("West", (x0 - 0.15, 1.1, (z0 - 0.45 + z1) / 2), (0.3, 2.2, z1 - z0 + 0.9)),
        pen_wall("East", (x1 + 0.15, 1.1, (z0 - 0.45 + z1) / 2), (0.3, 2.2, z1 - z0 + 0.9)),
        pen_wall("South", ((x0 + x1) / 2, 1.1, z0 + 0.15), (x1 - x0, 2.2, 0.3)),
    ])
    return obj("Lessons", components=[], children=[
        move,
        stop_flag("Stop Flag", STOP_POINT, "StopTutorialOutroDone"),
        cover_flag,
        stop_flag("Vault Flag", VAULT_FLAG, "VaulTutorialDone"),
        vault_walls,
        ability_walls,
    ])


# ---------------------------------------------------------------------------------- the room

def walls():
    out = []
    # North and east: full height; the east wall is cut by nothing, the west one by the door.
    out.append(solid("Wall N", (0, WALL_H / 2, Z1 + WALL_T / 2), (X1 - X0 + 2 * WALL_T, WALL_H, WALL_T),
                     "ClubWall"))
    out.append(solid("Wall E", (X1 + WALL_T / 2, WALL_H / 2, (Z0 + Z1) / 2),
                     (WALL_T, WALL_H, Z1 - Z0), "ClubWall"))
    k = WALL_H / SKIRT_H

    def skirt(name, centre, size):
        return obj(name, (centre[0], SKIRT_H / 2, centre[2]), (0, 0, 0), (size[0], SKIRT_H, size[2]), [
            mesh("ClubWall"),
            {"type": "BoxCollider", "size": [1, round(k, 3), 1], "center": [0, round((k - 1) / 2, 3), 0]},
        ])

    out.append(skirt("Wall S", (0, 0, Z0 - WALL_T / 2), (X1 - X0 + 2 * WALL_T, 0, WALL_T)))
    a0, a1 = DOOR_Z - DOOR_W / 2, DOOR_Z + DOOR_W / 2
    out.append(skirt("Wall W1", (X0 - WALL_T / 2, 0, (Z0 + a0) / 2), (WALL_T, 0, a0 - Z0)))
    out.append(skirt("Wall W2", (X0 - WALL_T / 2, 0, (a1 + Z1) / 2), (WALL_T, 0, Z1 - a1)))
    # The vestibule behind the door (never in view: not drawn).
    xv0, xv1 = X0 - WALL_T - VESTIBULE_D, X0 - WALL_T
    hidden = lambda n, c, s: obj(n, c, (0, 0, 0), s, [{"type": "BoxCollider"}])
    out.append(hidden("Vestibule N", ((xv0 + xv1) / 2, WALL_H / 2, a1 + WALL_T / 2),
                      (VESTIBULE_D, WALL_H, WALL_T)))
    out.append(hidden("Vestibule S", ((xv0 + xv1) / 2, WALL_H / 2, a0 - WALL_T / 2),
                      (VESTIBULE_D, WALL_H, WALL_T)))
    out.append(hidden("Vestibule End", (xv0 - WALL_T / 2, WALL_H / 2, DOOR_Z),
                      (WALL_T, WALL_H, DOOR_W + 2 * WALL_T)))
    out.append(visual("Door Sign", (X0 - 0.02, 2.75, DOOR_Z), (0.06, 0.12, DOOR_W + 0.3), "NeonCyan"))
    # Neon along the walls the camera faces.
    out.append(visual("North Neon", (0, 3.3, Z1 - 0.02), (12, 0.12, 0.05), "NeonPink"))
    out.append(visual("East Neon", (X1 - 0.02, 3.3, 1.5), (0.05, 0.12, 12), "NeonViolet"))
    return obj("Walls", components=[], children=out)


def floor():
    ground = obj("Ground Floor", components=[], tag="Floor", children=[
        obj("Floor", (0, -0.5, (Z0 + Z1) / 2), (0, 0, 0), (X1 - X0 + 2 * WALL_T, 1, Z1 - Z0 + 2 * WALL_T),
            [mesh("ClubFloor"), {"type": "BoxCollider"}], layer="Floor"),
        obj("Vestibule Floor", (X0 - WALL_T - VESTIBULE_D / 2, -0.5, DOOR_Z), (0, 0, 0),
            (VESTIBULE_D + WALL_T, 1, DOOR_W + 2 * WALL_T),
            [mesh("ClubFloor"), {"type": "BoxCollider"}], layer="Floor"),
        # A rehearsal stage edge along the north wall, west of the pen.
        solid("Stage", (-4.5, 0.2, 11.0), (9.0, 0.4, 2.0), "Stage"),
        visual("Stage Neon", (-4.5, 0.38, 9.99), (9.0, 0.04, 0.04), "NeonCyan"),
        obj("Storey Trigger", (0, 1.0, (Z0 + Z1) / 2), components=[
            {"type": "BoxCollider", "isTrigger": True, "size": [X1 - X0, 2.0, Z1 - Z0]},
            {"type": "FloorActivation", "upperFloor": "/TutorialRoom/Floors/Mezzanine"}]),
    ])
    x0, x1, z0, z1, h = MEZZ
    mezz = obj("Mezzanine", components=[], tag="Floor", children=[
        # On "Ignore Raycast" like the club's ceiling: the camera's rays and the navigation bake
        # pass it by.
        obj("Deck", ((x0 + x1) / 2, h - 0.15, (z0 + z1) / 2), (0, 0, 0), (x1 - x0, 0.3, z1 - z0),
            [mesh("Stage"), {"type": "BoxCollider"}], layer="Ignore Raycast"),
        visual("Rail", ((x0 + x1) / 2, h + 0.5, z1 - 0.05), (x1 - x0, 0.08, 0.08), "Chrome"),
        visual("Rail Neon", ((x0 + x1) / 2, h - 0.32, z1 - 0.02), (x1 - x0, 0.06, 0.04), "NeonAmber"),
        visual("Sofa", ((x0 + x1) / 2, h + 0.4, z0 + 0.8), (4, 0.8, 0.8), "Sofa"),
        obj("Storey Trigger", ((x0 + x1) / 2, h + 1.0, (z0 + z1) / 2), components=[
            {"type": "BoxCollider", "isTrigger": True, "size": [x1 - x0, 2.0, z1 - z0]},
            {"type": "FloorActivation", "lowerFloor": "/TutorialRoom/Floors/Ground Floor"}]),
    ])
    posts = [solid(f"Post {i + 1}", (x, (h - 0.3) / 2, z1 - 0.3), (0.3, h - 0.3, 0.3), "Pillar",
                   layer="Ignore Raycast")
             for i, x in enumerate((x0 + 0.5, x1 - 0.3))]
    mezz["children"] += posts
    surface = obj("Navigation", components=[{
        "type": "NavMeshSurface", "layers": ["Default", "Floor", "CoverObject"],
        "agentRadius": 0.3, "agentHeight": 2.0, "cellSize": 0.15}])
    return [ground, mezz, surface]


def cover():
    pieces = [
        cover_piece("Low Cover", COVER, COVER_SIZE, "Sofa", "SN", traversable=True),
    ]
    # The row of flight cases the player vaults into the pen.
    x0, x1 = PEN[0], PEN[1]
    pieces.append(cover_piece("Flight Cases", ((x0 + x1) / 2, 0, VAULT_Z), (x1 - x0, 1.0, 0.8),
                              "FlightCase", "SN", traversable=True))
    return obj("Cover", components=[{"type": "CoverList"}], children=pieces)


def targets():
    """Practice targets on the pen's north wall: what the shooting lessons aim at."""
    out = []
    for i, x in enumerate((PEN[0] + 1.0, PEN_CENTRE[0], PEN[1] - 1.0)):
        out.append(obj(f"Target {i + 1}", (x, 1.5, Z1 - 0.08), components=[], children=[
            visual("Board", (0, 0, 0), (0.9, 1.3, 0.04), "Crate"),
            visual("Ring", (0, 0.15, -0.03), (0.5, 0.5, 0.02), "NeonPink", "Cylinder", (90, 0, 0)),
            visual("Bull", (0, 0.15, -0.04), (0.18, 0.18, 0.02), "NeonAmber", "Cylinder", (90, 0, 0)),
        ]))
    return obj("Targets", components=[], children=out)


def decor():
    return obj("Decor", components=[], children=[
        solid("Speaker West", (-8.8, 1.2, 10.9), (1.2, 2.4, 1.0), "Speaker"),
        solid("Speaker East", (8.8, 1.2, 0.0), (1.0, 2.4, 1.2), "Speaker"),
        solid("Amp Rack", (9.2, 0.6, -5.0), (1.0, 1.2, 2.0), "FlightCase"),
        solid("Stool", (-7.5, 0.4, 1.0), (0.5, 0.8, 0.5), "Stool", shape="Cylinder"),
    ])


def lights():
    return obj("Lights", components=[], children=[
        obj("Room Wash", (0, 10, 0), (58, 35, 0), components=[{
            "type": "Light", "lightType": "Directional", "color": [0.75, 0.72, 0.95, 1],
            "intensity": 0.95}]),
        # Brighter than the club: the lessons must read at a glance.
        obj("Ambience", components=[{
            "type": "RenderSettings", "ambientColor": [0.58, 0.52, 0.68, 1], "fog": True,
            "fogColor": [0.03, 0.02, 0.05, 1], "fogStart": 26, "fogEnd": 50}]),
        light("Start Warm", (0, 3.8, -4.0), [1, 0.8, 0.6], 1.4, 11),
        light("Cover Pink", (COVER[0], 3.8, 4.0), [1, 0.45, 0.85], 1.5, 10),
        light("Pen Cyan", (PEN_CENTRE[0], 3.8, 9.0), [0.5, 0.85, 1], 1.5, 10),
        light("Door Violet", (-7.5, 3.8, 7.0), [0.75, 0.55, 1], 1.3, 10),
    ])


def spawn_point():
    return obj("Spawn Points", components=[], children=[
        obj("West Door", (X0 - WALL_T - VESTIBULE_D * 0.55, 0, DOOR_Z), tag="EnemySource")])


def room():
    ceiling = obj("Ceiling", (0, WALL_H + 0.25, (Z0 + Z1) / 2), (0, 0, 0),
                  (X1 - X0 + 2 * WALL_T + 2 * VESTIBULE_D + 2, 0.5, Z1 - Z0 + 2 * WALL_T + 2),
                  [{"type": "BoxCollider"}], layer="Ignore Raycast")
    return obj("TutorialRoom", components=[], children=[
        obj("Floors", components=[], children=floor()), walls(), ceiling, cover(), targets(),
        decor(), lights(), spawn_point(), lessons()])


# ---------------------------------------------------------------------------------- the scene

LAYOUTS = ["PortraitHUD", "PortraitFlippedHUD", "PortraitInvertedHUD",
           "PortraitInvertedFlippedHUD", "LandscapeHUD", "LandscapeFlippedHUD",
           "LandscapeInvertedHUD", "LandscapeInvertedFlippedHUD"]


def match_objects():
    """The club's match objects, with the tutorial's changes."""
    club_scene = json.load(open(CLUB_SCENE))
    by_name = {o.get("name", o.get("prefab")): o for o in club_scene["objects"]}
    manager = json.loads(json.dumps(by_name["GameManager"]))
    comps = []
    for c in manager["components"]:
        # The spawner spawns only when the director calls it: nothing opens it on a delay.
        if c["type"] == "PrototypeEnemyDelay":
            continue
        if c["type"] == "GameplayStats":
            c["maxEnemiesSpawned"] = 1
            c["totalEnemyCount"] = 1
        comps.append(c)
    manager["components"] = comps
    # Every other plain object of the club (the relay, the settings, the pools' containers, the
    # snapshots), in the club's order; prefab instances are the club's own level and HUD.
    others = [o for o in club_scene["objects"]
              if "prefab" not in o and o.get("name") not in ("GameManager", "EventSystem")]
    return [manager] + others


def hud():
    out = [{"prefab": f"HUD/{name}", "active": False,
            "children": [{"prefab": f"HUD/Tutorial/{name}"}]} for name in LAYOUTS]
    out.append({"prefab": "HUD/QuickstartPanel", "active": False})
    out.append({"name": "EventSystem", "components": [{"type": "EventSystem"}]})
    return out


def director():
    room_path = "/TutorialRoom/Lessons"
    return {"name": "TutorialManager", "transform": {"position": list(PLAYER_START)},
            "components": [
                {"type": "TutorialManager", "gameManager": "/GameManager",
                 "enemyControls": "/GameManager", "moveFlags": f"{room_path}/Move Flags",
                 "stopFlag": f"{room_path}/Stop Flag", "coverFlag": f"{room_path}/Cover Flag",
                 "vaultFlag": f"{room_path}/Vault Flag",
                 "vaultWalls": f"{room_path}/Vault Walls",
                 "abilityWalls": f"{room_path}/Ability Walls"},
                {"type": "TutorialBulletListener"},
            ]}


def scene():
    return {"objects": match_objects() + hud() + [
        {"prefab": "TutorialRoom"},
        {"prefab": "Player", "transform": {"position": list(PLAYER_START)}},
        {"prefab": "FollowCamera"},
        director(),
    ]}


# ---------------------------------------------------------------------------------- check

def check(scene_data):
    stats = next(c for c in scene_data["objects"][0]["components"] if c["type"] == "GameplayStats")
    point = spawn_point()["children"][0]["transform"]["position"]
    # The tutorial always runs with the standard HUD, so the inverted angles never show.
    ok = club.out_of_view([("the enemy's spawn point", point)], PEN_CENTRE, stats,
                          club.camera_setups(stats, inverted=False))
    print(f"view check {'passed' if ok else 'FAILED'}")
    return ok


def main():
    data = scene()
    with open(ROOM_OUT, "w") as f:
        f.write(dump(room()) + "\n")
    with open(SCENE_OUT, "w") as f:
        f.write(dump(data) + "\n")
    print(f"wrote {os.path.relpath(ROOM_OUT, ROOT)} and {os.path.relpath(SCENE_OUT, ROOT)}")
    if "--check" in sys.argv and not check(data):
        sys.exit(1)


if __name__ == "__main__":
    main()
