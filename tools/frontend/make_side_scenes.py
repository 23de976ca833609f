#!/usr/bin/env python3
"""Writes the two side scenes of the main menu:

    content/scenes/Safehouse.json         a small back room of the club to look around in
    content/scenes/CalibrationScene.json  a target board that shows where a tap lands

    python3 tools/frontend/make_side_scenes.py      # from anywhere

Both are built the way the nightclub is (tools/level/make_nightclub.py: boxes, cylinders and
spheres with the club's materials, coloured point lights), with a canvas in the HUD's look
(tools/hud/make_hud.py): a title, a hint and a back button that fades back to the main menu.
The object named after each scene carries its component and the scene's FadingScene.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "level"))
sys.path.insert(0, os.path.join(HERE, "..", "hud"))
import make_hud as hud  # noqa: E402
from make_frontend import placed  # noqa: E402
from make_nightclub import light, obj, solid, visual  # noqa: E402

SCENES = os.path.join(hud.ROOT, "content", "scenes")


# ---------------------------------------------------------------- shared parts

def camera(pos, rot, extra=None):
    return obj("Main Camera", pos, rot, tag="MainCamera", components=[
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 60,
         "backgroundColor": [0.03, 0.02, 0.05, 1]}] + (extra or []),
        children=[{"name": "Audio Listener", "tag": "AudioListener"}])


def ambience(colour):
    return obj("Ambience", components=[{
        "type": "RenderSettings", "ambientColor": colour + [1], "fog": True,
        "fogColor": [0.03, 0.02, 0.05, 1], "fogStart": 14, "fogEnd": 40}])


def scene_object(name, component, fade=True):
    comps = [{"type": component}]
    if fade:
        comps.append({"type": "FadingScene"})
    return {"name": name, "components": comps}


def canvas(owner, component, title_key, hint_key, extra=None, navigable=True):
    """Title at the top, hint under it, back button at the bottom; nothing else catches presses,
    so a drag or a tap anywhere else is the scene's. Escape and a gamepad's back press the back
    button in any case; `navigable` False leaves the arrow keys to the scene."""
    back = hud.obj("Back", [hud.rect((0.5, 0), (0, 64), (240, 64)),
                            hud.image(hud.ACCENT, raycast=True),
                            {"type": "Button", "navigable": navigable, "onClick": [
                                {"target": "/" + owner, "component": component,
                                 "method": "BackPressed"}]}],
                   [hud.caption("Label", "labelBack", 26, hud.rect((0.5, 0.5), (0, 0), (216, 64)),
                                min_size=12)])
    children = [
        hud.caption("Title", title_key, 40, hud.rect((0.5, 1), (0, -48), (480, 60)),
                    color=hud.ACCENT, min_size=18),
        hud.caption("Hint", hint_key, 22, hud.rect((0.5, 1), (0, -100), (480, 40)), bold=False,
                    min_size=12, wrap=True),
    ] + (extra or []) + [back]
    # Escape and a gamepad's back press the back button.
    scope = {"type": "NavigationScope", "backButton": "/Canvas/Back"}
    return hud.obj("Canvas", [hud.stretch(), {"type": "Canvas", "sortingOrder": 0},
                              hud.scaler(hud.PORTRAIT), scope], children)


def event_system():
    return {"name": "EventSystem", "components": [{"type": "EventSystem"}]}


# ---------------------------------------------------------------- the safehouse
#
# A back room 8 m wide (x -4..4) and 7 m deep (z -3..4), 3.2 m high, seen from a chair near the
# south wall. North: the gun wall and a workbench; east: the bar corner; west: the lounge sofa
# with its table; neon along the walls.

ROOM_W, Z0, Z1, ROOM_H = 4.0, -3.0, 4.0, 3.2
# A cylinder of scale (d, h, d) is d across and 2h tall, as in the nightclub.


def safehouse_room():
    depth = Z1 - Z0
    zc = (Z0 + Z1) / 2
    walls = [
        solid("Floor", (0, -0.25, zc), (2 * ROOM_W, 0.5, depth), "NightclubFloor", layer="Floor"),
        visual("Ceiling", (0, ROOM_H + 0.1, zc), (2 * ROOM_W, 0.2, depth), "ClubWall"),
        solid("North Wall", (0, ROOM_H / 2, Z1 + 0.2), (2 * ROOM_W, ROOM_H, 0.4), "ClubWall"),
        solid("South Wall", (0, ROOM_H / 2, Z0 - 0.2), (2 * ROOM_W, ROOM_H, 0.4), "ClubWall"),
        solid("West Wall", (-ROOM_W - 0.2, ROOM_H / 2, zc), (0.4, ROOM_H, depth), "ClubWall"),
        solid("East Wall", (ROOM_W + 0.2, ROOM_H / 2, zc), (0.4, ROOM_H, depth), "ClubWall"),
    ]
    neon = [
        visual("North Neon", (0, 2.9, Z1 - 0.02), (7.6, 0.06, 0.04), "NeonPink"),
        visual("West Neon", (-ROOM_W + 0.02, 2.9, zc), (0.04, 0.06, depth - 0.4), "NeonCyan"),
        visual("East Neon", (ROOM_W - 0.02, 2.9, zc), (0.04, 0.06, depth - 0.4), "NeonViolet"),
        visual("Floor Neon", (0, 0.03, Z1 - 0.5), (7.6, 0.02, 0.05), "NeonAmber"),
    ]
    # The gun wall: a dark board with the outlines of rifles and pistols on pegs.
    guns = [visual("Gun Board", (0, 1.7, Z1 - 0.05), (3.4, 1.6, 0.06), "FlightCase")]
    for i, x in enumerate((-1.1, 0, 1.1)):
        guns += [visual(f"Rifle {i + 1}", (x, 2.1, Z1 - 0.1), (0.9, 0.12, 0.05), "GunMetal"),
                 visual(f"Rifle {i + 1} Stock", (x - 0.45, 2.06, Z1 - 0.1), (0.22, 0.18, 0.05),
                        "BarWood")]
    for i, x in enumerate((-1.2, -0.4, 0.4, 1.2)):
        guns.append(visual(f"Pistol {i + 1}", (x, 1.35, Z1 - 0.1), (0.32, 0.14, 0.05),
                           "GunMetal"))
    bench = [
        solid("Workbench", (0, 0.45, Z1 - 0.6), (2.8, 0.9, 0.8), "BarWood"),
        visual("Bench Top", (0, 0.92, Z1 - 0.6), (2.9, 0.05, 0.85), "BarTop"),
        visual("Ammo Box 1", (-0.9, 1.05, Z1 - 0.6), (0.4, 0.22, 0.3), "Crate"),
        visual("Ammo Box 2", (-0.45, 1.05, Z1 - 0.55), (0.3, 0.22, 0.3), "Crate"),
        visual("Lamp", (0.9, 1.19, Z1 - 0.7), (0.06, 0.25, 0.06), "Chrome", "Cylinder"),
        visual("Lamp Shade", (0.9, 1.48, Z1 - 0.7), (0.35, 0.06, 0.35), "NeonAmber", "Cylinder"),
    ]
    bar = [
        solid("Bar Counter", (3.1, 0.55, 1.2), (1.0, 1.1, 3.2), "BarWood"),
        visual("Bar Top", (3.1, 1.12, 1.2), (1.1, 0.05, 3.3), "BarTop"),
        visual("Bar Neon", (2.58, 0.9, 1.2), (0.04, 0.05, 3.1), "NeonCyan"),
        visual("Shelf", (3.85, 1.8, 1.2), (0.25, 0.05, 3.0), "BarTop"),
    ]
    for i in range(6):
        bar.append(visual(f"Bottle {i + 1}", (3.85, 1.97, -0.1 + i * 0.52), (0.1, 0.15, 0.1),
                          "Glass", "Cylinder"))
    for i, z in enumerate((0.3, 1.2, 2.1)):
        bar += [visual(f"Stool {i + 1} Seat", (2.2, 0.74, z), (0.42, 0.035, 0.42), "Stool",
                       "Cylinder"),
                visual(f"Stool {i + 1} Leg", (2.2, 0.37, z), (0.07, 0.37, 0.07), "Chrome",
                       "Cylinder"),
                visual(f"Stool {i + 1} Foot", (2.2, 0.015, z), (0.34, 0.015, 0.34), "Chrome",
                       "Cylinder")]
    lounge = [
        solid("Sofa Seat", (-3.3, 0.25, 0.8), (1.0, 0.5, 2.6), "Sofa"),
        solid("Sofa Back", (-3.75, 0.75, 0.8), (0.3, 1.0, 2.6), "Sofa"),
        solid("Sofa Arm N", (-3.3, 0.45, 2.2), (1.0, 0.5, 0.25), "Sofa"),
        solid("Sofa Arm S", (-3.3, 0.45, -0.6), (1.0, 0.5, 0.25), "Sofa"),
        solid("Coffee Table", (-2.1, 0.22, 0.8), (0.8, 0.44, 1.4), "TableTop"),
        visual("Glass 1", (-2.0, 0.5, 0.5), (0.08, 0.06, 0.08), "Glass", "Cylinder"),
        visual("Glass 2", (-2.2, 0.5, 1.1), (0.08, 0.06, 0.08), "Glass", "Cylinder"),
        solid("Lamp Stand", (-3.4, 0.35, 3.4), (0.6, 0.35, 0.6), "Planter", shape="Cylinder"),
        visual("Globe Lamp", (-3.4, 1.1, 3.4), (0.8, 0.8, 0.8), "NeonViolet", "Sphere"),
        solid("Speaker", (3.4, 0.7, 3.4), (0.7, 1.4, 0.6), "Speaker"),
        visual("Speaker Cone", (3.4, 0.9, 3.09), (0.45, 0.04, 0.45), "SpeakerCone", "Cylinder",
               rot=(90, 0, 0)),
        visual("Flight Case", (2.8, 0.3, -2.3), (1.2, 0.6, 0.7), "FlightCase"),
        visual("Crate", (-3.2, 0.4, -2.2), (0.8, 0.8, 0.8), "Crate"),
    ]
    lights = [
        light("Pink", (-2.5, 2.8, 2.5), [1, 0.35, 0.8], 1.0, 6),
        light("Cyan", (2.6, 2.8, 1.0), [0.3, 0.8, 1], 0.9, 6),
        light("Amber", (0.9, 1.7, Z1 - 0.9), [1, 0.7, 0.35], 0.9, 3),
        light("Fill", (0, 2.9, -1.5), [0.7, 0.65, 0.9], 0.5, 7),
    ]
    return obj("Safehouse Room", children=[
        obj("Walls", children=walls), obj("Neon", children=neon), obj("Gun Wall", children=guns),
        obj("Workbench", children=bench), obj("Bar", children=bar), obj("Lounge", children=lounge),
        obj("Lights", children=lights)])


def safehouse():
    return {"objects": [
        camera((0.8, 1.6, -2.6), (4, -24, 0), [{"type": "LookAround", "yawLimit": 70,
                                                  "pitchLimit": 30}]),
        ambience([0.2, 0.17, 0.28]),
        scene_object("Safehouse", "Safehouse"),
        event_system(),
        safehouse_room(),
        # The arrow keys look around here.
        canvas("Safehouse", "Safehouse", "labelSafehouseTitle", "labelSafehouseHint",
               navigable=False),
    ]}


# ---------------------------------------------------------------- the calibration range
#
# A short range: the camera at the south end, the target board 6 m ahead against the back wall,
# which it moves along between hits.

RINGS = [(1.0, "NeonPink"), (0.8, "ClubWall"), (0.6, "NeonCyan"), (0.4, "ClubWall"),
         (0.2, "NeonAmber")]


def target_board():
    # Discs facing the camera (a cylinder's axis turned to z), each a little nearer than the one
    # behind it; the collider is the board's square, and the code measures the ring.
    discs = [visual(f"Ring {i + 1}", (0, 0, -0.02 * (i + 1)), (2 * radius, 0.02, 2 * radius),
                    material, "Cylinder", rot=(90, 0, 0)) for i, (radius, material) in
             enumerate(RINGS)]
    return obj("Target", (0, 1.6, 6), components=[
        {"type": "BoxCollider", "size": [2.0, 2.0, 0.05]}], children=discs)


def calibration_range():
    walls = [
        solid("Floor", (0, -0.25, 3), (8, 0.5, 10), "NightclubFloor", layer="Floor"),
        visual("Back Wall", (0, 2, 6.4), (8, 4, 0.3), "ClubWall"),
        visual("West Wall", (-4, 2, 3), (0.3, 4, 10), "ClubWall"),
        visual("East Wall", (4, 2, 3), (0.3, 4, 10), "ClubWall"),
        visual("Ceiling", (0, 4.1, 3), (8, 0.2, 10), "ClubWall"),
        visual("Lane Neon L", (-2.6, 0.02, 3), (0.05, 0.02, 6), "NeonCyan"),
        visual("Lane Neon R", (2.6, 0.02, 3), (0.05, 0.02, 6), "NeonCyan"),
        visual("Wall Neon", (0, 3.6, 6.22), (6, 0.08, 0.04), "NeonPink"),
        visual("Counter", (0, 0.5, 0.3), (5, 1.0, 0.4), "BarWood"),
        visual("Counter Top", (0, 1.02, 0.3), (5.1, 0.05, 0.5), "BarTop"),
    ]
    lights = [
        light("Board Light", (0, 3.4, 4.2), [1, 0.9, 0.85], 1.6, 8),
        light("Pink", (-3, 3.2, 2), [1, 0.35, 0.8], 1.0, 7),
        light("Cyan", (3, 3.2, 2), [0.3, 0.8, 1], 1.0, 7),
    ]
    return obj("Range", children=[obj("Walls", children=walls), obj("Lights", children=lights),
                                  target_board()])


def marker(name, sprite, colour, size):
    return hud.obj(name, [hud.rect((0, 0), (0, 0), (size, size)),
                          hud.image(colour, sprite)], active=False)


def turning(portrait, landscape):
    """A rect at `portrait` (anchor, centre, size) that moves to `landscape` when the screen
    turns."""
    return [hud.rect(*portrait), placed(portrait, landscape)]


def calibration():
    # Under the board on a portrait screen; on a landscape one the board's lower places reach
    # down to the band, so the two lines move to a column at the lower right.
    readout = hud.obj("Readout", turning(((0.5, 0), (0, 150), (500, 70)),
                                         ((1, 0), (-160, 96), (280, 130))) + [
        hud.text(22, bold=True, color=hud.CYAN, min_size=11, wrap=True)])
    legend = hud.caption("Legend", "labelCalibrationLegend", 18,
                         hud.rect((0.5, 0), (0, 206), (500, 32)), bold=False, color=hud.MUTED,
                         min_size=10, wrap=True)
    legend["components"].insert(1, placed(((0.5, 0), (0, 206), (500, 32)),
                                          ((1, 0), (-160, 190), (280, 44))))
    # The two lines are read over the range: a dark band keeps them legible.
    band = hud.obj("Readout Band", turning(((0.5, 0), (0, 170), (540, 120)),
                                           ((1, 0), (-160, 118), (300, 196))) + [
        hud.image([0.03, 0.02, 0.06, 0.8])])
    markers = [marker("Finger Marker", "hud/ring", hud.WHITE, 56),
               marker("Game Marker", "hud/disc", hud.ACCENT, 16)]
    ui = canvas("Calibration", "Calibration", "labelCalibrationTitle", "labelCalibrationHint",
                [band, legend, readout] + markers)
    return {"objects": [
        camera((0, 1.6, -1.5), (0, 0, 0)),
        ambience([0.36, 0.32, 0.46]),
        {"name": "Calibration", "components": [
            {"type": "Calibration"}, {"type": "FadingScene"},
            {"type": "CalibrationTarget", "board": "/Range/Target", "boardRadius": 1.0,
             "fingerMarker": "/Canvas/Finger Marker", "gameMarker": "/Canvas/Game Marker",
             "readout": "/Canvas/Readout"}]},
        event_system(),
        calibration_range(),
        ui,
    ]}


def main():
    os.makedirs(SCENES, exist_ok=True)
    hud.write_json(os.path.join(SCENES, "Safehouse.json"), safehouse())
    hud.write_json(os.path.join(SCENES, "CalibrationScene.json"), calibration())


if __name__ == "__main__":
    main()
