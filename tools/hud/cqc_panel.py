"""The close-quarters part of every HUD layout: the pools' containers and the object "CQC" with
the encounter panel (the play area, the countdown, the time bar, the give-up button, the three
takedown pictures with their backdrops), and the puzzle's node, line and fight-pose templates.

make_hud.py calls `add_to_layout` for each layout and `write_assets` once.
"""

import os

import cqc_pictures
from make_hud import (ACCENT, CYAN, DIM, INK, ROOT, WHITE, collider, image, numbers, obj, rect,
                      stretch, text, write_json)

PREFAB_DIR = os.path.join(ROOT, "content", "prefabs", "CQC")
SPRITE_DIR = os.path.join(ROOT, "content", "sprites", "cqc")

# HUD objects the encounter hides (the pause button stays, so an encounter can be paused).
HIDDEN = ["Zones", "Aiming", "Popups", "Upper Score", "EnemiesLeft", "Armor Icon", "Analog Pad",
          "Primary Weapon", "Secondary Weapon", "Vault", "Dodge Icon", "Ammo Counter"]

NODE = 64           # a node's disc, canvas units
NODE_TOUCH = 80     # its touch area: larger than the disc, so neighbours' areas can overlap
PICTURE = (320, 240)


def frame_sprite(portrait):
    return "cqc/frame_p" if portrait else "cqc/frame_l"


def geometry(portrait, inverted):
    """Where the parts go: (countdown, bar, play area, quit button), each (anchor, pos, size).

    The countdown and the bar sit at the edge away from the status row (where the pause button
    stays), the give-up button at the other edge."""
    s = -1 if inverted else 1  # inverted: everything mirrored top to bottom
    top, bottom = (1, 0) if not inverted else (0, 1)
    if portrait:
        countdown = ((0.5, top), (0, -s * 160), (300, 72))
        bar = ((0.5, top), (0, -s * 212), (440, 14))
        area = ((0.5, 0.5), (0, -s * 20), (470, 520))
        quit_ = ((0.5, bottom), (0, s * 92), (88, 88))
    else:
        countdown = ((0.5, top), (0, -s * 44), (260, 60))
        bar = ((0.5, top), (0, -s * 88), (440, 12))
        area = ((0.5, 0.5), (0, -s * 12), (620, 320))
        quit_ = ((0.5, bottom), (0, s * 48), (72, 72))
    return countdown, bar, area, quit_


def pictures(portrait, area_size):
    """The three takedown pictures inside the play area: stacked in portrait, in a row in
    landscape; each over a backdrop a little larger than itself."""
    aw, ah = area_size
    if portrait:
        h = (ah - 2 * 16 - 24) / 3
        w = h * PICTURE[0] / PICTURE[1]
        places = [(0, (1 - i) * (h + 16)) for i in range(3)]
    else:
        w = (aw - 2 * 16 - 24) / 3
        h = w * PICTURE[1] / PICTURE[0]
        places = [((i - 1) * (w + 16), 0) for i in range(3)]
    spaces, panels = [], []
    for i, (x, y) in enumerate(places):
        spaces.append(obj("PanelSpace%d" % (i + 1), [rect((0.5, 0.5), (x, y), (w + 12, h + 12)),
                                                      image([0.02, 0.01, 0.05, 0.3125])],
                          active=False))
        panels.append(obj("Panel%d" % (i + 1), [rect((0.5, 0.5), (x, y), (w, h)),
                                                image(WHITE, preserve=True)], active=False))
    return spaces, panels


def add_to_layout(children, root, portrait, inverted):
    """Puts the containers and "CQC" into a layout's children, before the pause button, so the
    button, the results and the pause panel draw over an encounter."""
    at = next(i for i, c in enumerate(children) if c["name"] == "PauseButton")
    children[at:at] = [obj("GameNodeContainer", [stretch()]), obj("LineContainer", [stretch()]),
                       cqc(root, portrait, inverted)]


def cqc(root, portrait, inverted):
    base = "/%s/CQC" % root
    panel = base + "/Panel"
    countdown, bar, area, quit_ = geometry(portrait, inverted)
    spaces, panels = pictures(portrait, area[2])
    play = panel + "/PlayArea"
    return obj("CQC", [
        stretch(),
        {"type": "CQCControl", "panel": panel, "cqcTime": panel + "/Countdown",
         "cqcPlayArea": play,
         "normalGameplayObjects": ["/%s/%s" % (root, name) for name in HIDDEN],
         "fightSequences": [{"Pose1": a, "Pose2": b, "Pose3": c}
                            for a, b, c in cqc_pictures.sequence_sprites()]},
        {"type": "FightResources", "gameNode": "CQC/GameNode", "line": "CQC/Line"},
    ], [
        obj("Panel", [stretch()], [
            # Catches every press meant for the world or the HUD under the encounter.
            obj("Dim", [stretch(), image(DIM, raycast=True)]),
            obj("Borders", [rect(*area), image(WHITE, frame_sprite(portrait))]),
            obj("PlayArea", [
                rect(*area), collider(area[2]),
                {"type": "TouchCQC", "panel1": play + "/Panel1", "panel2": play + "/Panel2",
                 "panel3": play + "/Panel3",
                 "panelSpaces": [play + "/" + s["name"] for s in spaces],
                 "timer": panel + "/Countdown", "quitButton": panel + "/QuitButton",
                 "borders": panel + "/Borders"},
                {"type": "CQCAnimationListener", "fightPose": "CQC/FightPose"},
                # The fight pose shows as the panel opens, in real time: the world is slowed.
                {"type": "Animation", "unscaledTime": True, "clips": [
                    {"name": "Open", "length": 0.25, "loop": False, "tracks": [
                        {"path": "", "property": "localScale", "keys": [
                            {"time": 0, "value": [0.92, 0.92, 1]},
                            {"time": 0.15, "value": [1, 1, 1]}]}],
                     "events": [{"time": 0.1, "message": "OnShowCQCAnimation"}]}]},
            ], spaces + panels),
            obj("Countdown", [rect(*countdown),
                              text(56, "0.000", bold=True, color=WHITE, min_size=24),
                              {"type": "CQCTime"}]),
            obj("TimeBar", [rect(*bar), image([1, 1, 1, 0.18])], [
                obj("Fill", [rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), image(ACCENT),
                             {"type": "CQCProgressBar", "cqcTime": panel + "/Countdown"}]),
            ]),
            obj("QuitButton", [rect(*quit_), image([0.17, 0.15, 0.26, 0.96], "hud/disc",
                                                   raycast=True),
                               {"type": "Button", "onClick": [
                                   {"target": base, "component": "CQCControl",
                                    "method": "EndCQCUnsuccessfully"}]},
                               {"type": "CanvasGroup"}], [
                obj("Cross", [rect((0.5, 0.5), (0, 0), (quit_[2][0] * 0.5, quit_[2][1] * 0.5)),
                              image(INK, "cqc/quit")]),
            ]),
        ], active=False),
    ])


def node_template():
    return obj("GameNode", [rect((0.5, 0.5), (0, 0), (NODE, NODE)),
                            image(WHITE, "cqc/node"), collider((NODE_TOUCH, NODE_TOUCH))], [
        obj("Number", [stretch(), text(30, "1", bold=True, color=WHITE, fit=False)]),
    ])


def line_template():
    # Its pivot is at the bottom: placed on a node, it grows along its local up axis.
    r = rect((0.5, 0.5), (0, 0), (80, 100))
    r["pivot"] = numbers((0.5, 0))
    return obj("Line", [r, image([1, 1, 1, 0.9])])


def fight_pose_template():
    """Faint fighting figures behind the puzzle; one of them shows in each encounter."""
    poses = [obj("Pose%d" % (i + 1), [stretch(), image([1, 0.27, 0.6, 0.16],
                                                        "cqc/pose%d" % (i + 1), preserve=True)],
                 active=False) for i in range(len(cqc_pictures.FIGHT_POSES))]
    return obj("FightPose", [stretch(), {"type": "CQCRandomFightMoveChooser",
                                         "fightPoses": ["/FightPose/" + p["name"] for p in poses]}],
               poses)


def write_assets():
    os.makedirs(PREFAB_DIR, exist_ok=True)
    os.makedirs(SPRITE_DIR, exist_ok=True)
    write_json(os.path.join(PREFAB_DIR, "GameNode.json"), node_template())
    write_json(os.path.join(PREFAB_DIR, "Line.json"), line_template())
    write_json(os.path.join(PREFAB_DIR, "FightPose.json"), fight_pose_template())
    sizes = {frame_sprite(p): geometry(p, False)[2][2] for p in (True, False)}
    cqc_pictures.make(SPRITE_DIR, sizes)
