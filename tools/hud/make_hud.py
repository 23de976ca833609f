#!/usr/bin/env python3
"""Writes the match HUD: the eight layout prefabs, the quick-start panel and their sprites.

    python3 tools/hud/make_hud.py            # from the repository root

Every layout is built from the same element list, so the eight never drift apart. Each of the
four arrangements (portrait or landscape, standard or inverted) places the controls by an anchor
corner and the offset of the element's centre from it, in canvas units of the reference
resolution; the flipped layouts mirror the arrangement left to right for left-handed play.
Panels (pause, results) are centred and never mirrored, so their text still reads left to right.

Outputs (commit them together with this script):
    content/prefabs/HUD/<Layout>.json, content/prefabs/HUD/QuickstartPanel.json
    content/sprites/hud/*.png (the off-screen marker's arrow: locator_arrow.py)
    content/prefabs/CQC/*.json, content/sprites/cqc/*.png (cqc_panel.py, cqc_pictures.py)
"""

import json
import math
import os
import struct
import zlib

from settings_rows import wire_settings_rows
from hud_feedback import wire_feedback, write_feedback_assets
import locator_arrow

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PREFAB_DIR = os.path.join(ROOT, "content", "prefabs", "HUD")
SPRITE_DIR = os.path.join(ROOT, "content", "sprites", "hud")

MANAGER = "/GameManager"

# ---------------------------------------------------------------- look

WHITE = [1, 1, 1, 1]
INK = [0.92, 0.93, 0.97, 1]
DIM = [0, 0, 0, 0.62]
PANEL = [0.07, 0.06, 0.11, 0.95]
BUTTON = [0.17, 0.15, 0.26, 0.96]
ACCENT = [1.0, 0.27, 0.6, 1]  # neon pink
CYAN = [0.3, 0.9, 1.0, 1]
CONTROL = [0.08, 0.08, 0.13, 0.72]
MUTED = [0.7, 0.72, 0.8, 1]


# ---------------------------------------------------------------- object helpers

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None):
    """A RectTransform: anchored at `anchor` (or stretched to `anchor_max`), centre at `pos`."""
    return {
        "type": "RectTransform",
        "anchorMin": numbers(anchor),
        "anchorMax": numbers(anchor_max if anchor_max else anchor),
        "pivot": [0.5, 0.5],
        "sizeDelta": numbers(size),
        "anchoredPosition": numbers(pos),
    }


def numbers(values):
    """Whole numbers as integers, others to two decimals, so the files read cleanly."""
    out = []
    for v in values:
        v = round(float(v), 2)
        out.append(int(v) if v == int(v) else v)
    return out


def stretch():
    return rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1))


def image(color, sprite=None, raycast=False, preserve=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if preserve:
        c["preserveAspect"] = True
    return c


def text(size, value="", bold=False, align="MiddleCenter", color=None, fit=True, min_size=10,
         wrap=False):
    """A text; with `wrap` False it stays on one line and best fit shrinks it to the width
    instead of breaking a word."""
    c = {
        "type": "Text",
        "text": value,
        "fontSize": size,
        "fontStyle": "Bold" if bold else "Normal",
        "alignment": align,
        "color": color or INK,
        "raycastTarget": False,
    }
    if not wrap:
        c["horizontalOverflow"] = "Overflow"
    if fit:
        c["bestFit"] = True
        c["minSize"] = min_size
    return c


def label(key):
    return {"type": "LocalizedLabel", "key": key}


def collider(size):
    return {"type": "BoxCollider2D", "size": numbers(size)}


def calls(method):
    return [{"target": MANAGER, "component": "GameManager", "method": method}]


def button(method=None):
    c = {"type": "Button"}
    if method:
        c["onClick"] = calls(method)
    return c


def obj(name, components, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def caption(name, key, size, r, bold=True, align="MiddleCenter", color=None, min_size=10,
            wrap=False):
    """A localized text element."""
    return obj(name, [r, text(size, bold=bold, align=align, color=color, min_size=min_size,
                              wrap=wrap), label(key)])


def text_button(name, key, method, pos, size, color=BUTTON, font=26, anchor=(0.5, 1)):
    return obj(name, [rect(anchor, pos, size), image(color, raycast=True), button(method)],
               [caption("Label", key, font, rect((0.5, 0.5), (0, 0), (size[0] - 24, size[1])),
                        min_size=12, wrap=False)])


# ---------------------------------------------------------------- arrangements
#
# Each control: (anchor, centre offset, size). Portrait is 540 x 960 units, landscape 960 x 540.

PORTRAIT = (540, 960)
LANDSCAPE = (960, 540)


def status_row(top, w, h):
    """Pause, score, enemies left and armour along the top (top=True) or bottom edge."""
    s = 1 if top else -1
    y = 1 if top else 0
    big = 72 if w < h else 64
    m = 16 + big / 2
    return {
        "PauseButton": ((0, y), (m, -s * m), (big, big)),
        # Narrow enough to clear the pause and quick-start buttons of a portrait screen.
        "Upper Score": ((0.5, y), (0, -s * 44), (160, 58)),
        "EnemiesLeft": ((0.5, y), (0, -s * 108), (240, 36)),
        "Armor Icon": ((1, y), (-m, -s * m), (big, big)),
    }


def controls(bottom, base, pad, btn, round_btn):
    """Pad in the left corner, weapons, vault, dodge and ammo in the right one.

    `base` is the distance of the cluster from its edge; the cluster grows away from the edge.
    """
    s = 1 if bottom else -1
    y = 0 if bottom else 1
    bw, bh = btn
    col1 = -(24 + bw / 2)           # column at the edge
    col2 = col1 - (bw + 12)         # column beside it
    row1 = base + bh / 2            # weapon buttons
    row2 = row1 + bh / 2 + 14 + round_btn / 2  # vault and dodge above (or below) them
    row3 = row2 + round_btn / 2 + 12 + 18      # ammo counter
    return {
        "Analog Pad": ((0, y), (24 + pad / 2, s * (base + pad / 2)), (pad, pad)),
        "Primary Weapon": ((1, y), (col1, s * row1), (bw, bh)),
        "Secondary Weapon": ((1, y), (col2, s * row1), (bw, bh)),
        "Vault": ((1, y), (col1, s * row2), (round_btn, round_btn)),
        "Dodge Icon": ((1, y), (col2, s * row2), (round_btn, round_btn)),
        "Ammo Counter": ((1, y), ((col1 + col2) / 2, s * row3), (2 * bw + 12, 36)),
    }


def arrangement(portrait, inverted):
    """The controls and the aiming frame of one of the four arrangements.

    Standard: status along the top, controls along the bottom. Inverted (the framing of the
    inverted camera angle): the status row goes to the bottom edge; in landscape the controls go
    to the top corners, where the thumbs of a player holding the device by its sides reach; in
    portrait they stay low, just above the status row, since the top of a tall screen is out of
    a thumb's reach.
    """
    w, h = PORTRAIT if portrait else LANDSCAPE
    if portrait:
        if not inverted:
            c = status_row(True, w, h)
            c.update(controls(True, 24, 220, (112, 88), 92))
            # Centre x, centre y (from the middle), size. Each frame keeps a band of 32 px (an
            # off-screen marker and a margin) clear of the controls, the status texts and the
            # cover badge around it.
            frame = (0, 82, 476, 488)
        else:
            c = status_row(False, w, h)
            c.update(controls(True, 148, 220, (112, 88), 92))
            frame = (0, 209, 476, 482)
    else:
        if not inverted:
            c = status_row(True, w, h)
            c.update(controls(True, 24, 200, (112, 80), 84))
            frame = (0, -64, 372, 352)
        else:
            c = status_row(False, w, h)
            c.update(controls(False, 24, 200, (112, 80), 84))
            frame = (0, 64, 372, 352)
    return c, frame


def mirror(place):
    (ax, ay), (x, y), size = place
    return ((1 - ax, ay), (-x, y), size)


# ---------------------------------------------------------------- HUD elements

def pause_button(place, flipped):
    anchor, pos, size = place
    # The quick-start button sits beside the pause button, towards the middle of the screen, and
    # hides and shows with it.
    side = -1 if flipped else 1
    # Neither is reached by the arrow keys or a gamepad's pad: in play those move the player.
    return obj("PauseButton", [rect(anchor, pos, size), image(BUTTON, raycast=True),
                               dict(button("PauseCallback"), navigable=False)], [
        obj("BarLeft", [rect((0.5, 0.5), (-size[0] * 0.14, 0), (size[0] * 0.14, size[1] * 0.46)),
                        image(WHITE)]),
        obj("BarRight", [rect((0.5, 0.5), (size[0] * 0.14, 0), (size[0] * 0.14, size[1] * 0.46)),
                         image(WHITE)]),
        obj("QuickstartButton", [rect((0.5, 0.5), (side * (size[0] + 14), 0), size),
                                 image(BUTTON, raycast=True),
                                 dict(button("QuickstartCallback"), navigable=False)],
            [obj("Label", [stretch(), text(int(size[1] * 0.6), "?", bold=True, fit=False)])]),
    ])


def upper_score(place, root):
    anchor, pos, size = place
    return obj("Upper Score", [
        rect(anchor, pos, size), text(44, "0", bold=True, color=WHITE, min_size=20),
        {"type": "ScoreUpdater", "gameManager": MANAGER, "scoreLabel": "/%s/Upper Score" % root}])


def enemies_left(place, root):
    anchor, pos, size = place
    w, h = size
    return obj("EnemiesLeft", [
        rect(anchor, pos, size),
        {"type": "EnemiesLeft", "count": "/%s/EnemiesLeft/Count" % root}], [
        caption("Label", "labelHudEnemiesLeft", 18, rect((0, 0.5), (w * 0.36, 0), (w * 0.72, h)),
                bold=False, align="MiddleRight", color=MUTED),
        obj("Count", [rect((1, 0.5), (-w * 0.13, 0), (w * 0.24, h)),
                      text(24, "0", bold=True, align="MiddleLeft", color=ACCENT)]),
    ])


def armor_icon(place):
    anchor, pos, size = place
    state = lambda name, sprite, on: obj(name, [stretch(), image(CYAN, sprite, preserve=True)],
                                         active=on)
    return obj("Armor Icon", [rect(anchor, pos, size)], [
        state("FullArmor", "hud/shield_full", True),
        state("HalfArmor", "hud/shield_half", False),
        state("NoArmor", "hud/shield_empty", False),
    ])


def analog_pad(place):
    anchor, pos, size = place
    knob = size[0] * 0.42
    return obj("Analog Pad", [rect(anchor, pos, size), image([1, 1, 1, 0.16], "hud/disc",
                                                             raycast=True),
                              collider(size)], [
        obj("Ring", [stretch(), image([1, 1, 1, 0.5], "hud/ring")]),
        obj("Knob", [rect((0.5, 0.5), (0, 0), (knob, knob)), image([1, 1, 1, 0.7], "hud/disc")]),
    ])


def weapon_button(name, place, weapon_sprite, selected):
    anchor, pos, size = place
    w, h = size
    return obj(name, [rect(anchor, pos, size), image([0, 0, 0, 0], raycast=True), collider(size)], [
        obj("SelectedBackground", [stretch(), image([0.3, 0.9, 1.0, 0.9])], active=selected),
        obj("NotSelectedBackground", [stretch(), image(CONTROL)], active=not selected),
        obj("Weapon", [rect((0.5, 0.5), (-w * 0.08, h * 0.06), (w * 0.78, h * 0.62)),
                       image(WHITE, weapon_sprite, preserve=True)]),
        obj("Icon", [rect((1, 0), (-w * 0.13, h * 0.26), (w * 0.2, h * 0.44)),
                     image(ACCENT, "hud/fire_semi", preserve=True)]),
    ])


def round_button(name, place, key, color):
    anchor, pos, size = place
    return obj(name, [rect(anchor, pos, size), image(CONTROL, "hud/disc", raycast=True),
                      collider(size)], [
        obj("Ring", [stretch(), image(color, "hud/ring")]),
        caption("Label", key, 20, rect((0.5, 0.5), (0, 0), (size[0] * 0.72, size[1] * 0.4)),
                min_size=10),
    ])


def dodge_button(place, key, flipped):
    """The round dodge button with its cooldown gauge beside it, on the side towards the middle
    of the screen, and a glow that pulses while the dodge is ready (its animator plays the
    clip named after its state)."""
    button = round_button("Dodge Icon", place, key, ACCENT)
    _, _, size = place
    w, h = size
    side = 1 if flipped else -1
    gauge_w, gauge_h = 8, round(h * 0.8)
    glow = obj("Glow", [stretch(), image([1.0, 0.27, 0.6, 0.35], "hud/disc")], active=False)
    button["children"].insert(0, glow)
    button["children"].append(obj("Cooldown", [
        rect((0.5, 0.5), (side * (w / 2 + 8), 0), (gauge_w, gauge_h)), image([0, 0, 0, 0.55])], [
        # Filled from the bottom: the dodge button moves its upper anchor with the cooldown.
        obj("Progress", [rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 0)), image(ACCENT)]),
    ]))
    button["components"] += [
        {"type": "Animator", "controller": "DodgeButton"},
        {"type": "Animation", "playAutomatically": False, "clips": [
            {"name": "Cooldown", "length": 0.1, "loop": False, "tracks": [
                {"path": "Glow", "property": "active", "keys": [{"time": 0, "active": False}]}]},
            {"name": "Ready", "length": 1.2, "loop": True, "tracks": [
                {"path": "Glow", "property": "active", "keys": [{"time": 0, "active": True}]},
                {"path": "Glow", "property": "localScale", "keys": [
                    {"time": 0, "value": [1, 1, 1]}, {"time": 0.6, "value": [1.14, 1.14, 1]},
                    {"time": 1.2, "value": [1, 1, 1]}]}]},
        ]},
    ]
    return button


def ammo_counter(place):
    anchor, pos, size = place
    return obj("Ammo Counter", [rect(anchor, pos, size),
                                text(24, "-- / --", bold=True, color=WHITE, min_size=12)])


def aiming(frame):
    cx, cy, w, h = frame
    arm, thick = 34, 4

    def corner(name, sx, sy):
        # An L of two bars in one corner of the frame.
        ax, ay = (1 if sx > 0 else 0), (1 if sy > 0 else 0)
        return obj(name, [rect((ax, ay), (-sx * arm / 2, -sy * arm / 2), (arm, arm))], [
            obj("Across", [rect((0.5, ay), (0, -sy * thick / 2), (arm, thick)),
                           image([1, 1, 1, 0.45])]),
            obj("Down", [rect((ax, 0.5), (-sx * thick / 2, 0), (thick, arm)),
                         image([1, 1, 1, 0.45])]),
        ])

    return obj("Aiming", [rect((0.5, 0.5), (cx, cy), (w, h)), collider((w, h))], [
        corner("TopLeft", -1, 1), corner("TopRight", 1, 1),
        corner("BottomLeft", -1, -1), corner("BottomRight", 1, -1),
    ])


def zones(frame, screen):
    cx, cy, w, h = frame
    sw, sh = screen
    # The far zone reaches past the screen's edges (rifles engage from off screen); the middle
    # zone, where relocating enemies are placed, is the inner part of the aiming frame.
    far = (sw + 120, sh + 120)
    mid = (round(w * 0.7), round(h * 0.7))
    return obj("Zones", [stretch()], [
        obj("Far Zone", [rect((0.5, 0.5), (0, 0), far), collider(far)]),
        obj("Middle Zone", [rect((0.5, 0.5), (cx, cy), mid), collider(mid)]),
    ])


# ---------------------------------------------------------------- panels

def panel(name, w, h, children):
    """A centred box of `w` x `h` whose parts are its direct children (the names code looks up
    are paths below the panel), over a dimmed screen that catches every press meant for the HUD
    under it."""
    return obj(name, [rect((0.5, 0.5), (0, 0), (w, h))], [
        obj("Dim", [rect((0.5, 0.5), (0, 0), (4000, 4000)), image(DIM, raycast=True)]),
        obj("Background", [stretch(), image(PANEL, raycast=True)]),
    ] + children, active=False)


def settings_row(name, key, width, height, y, x=0):
    return obj(name, [rect((0.5, 1), (x, y), (width, height))], [
        caption("Label", key, 22, rect((0, 0.5), (width * 0.3, 0), (width * 0.58, height)),
                bold=False, align="MiddleLeft", min_size=11, wrap=True),
        obj(name + "Button", [rect((1, 0.5), (-width * 0.2, 0), (width * 0.38, height - 8)),
                              image(BUTTON, raycast=True), button()],
            [obj("Status", [rect((0.5, 0.5), (0, 0), (width * 0.38 - 16, height - 8)),
                            text(22, bold=True, color=CYAN, min_size=11)])]),
    ])


SETTINGS_ROWS = [
    ("Audio", "labelSettingsMusic"),
    ("SFX", "labelSettingsSfx"),
    ("Vibrate", "labelSettingsVibration"),
    ("AutoMove", "labelSettingsAutoMove"),
    ("Orientation", "labelSettingsOrientation"),
    ("RenderScale", "labelSettingsRenderScale"),
    ("FrameRateCap", "labelSettingsFrameRateCap"),
    ("Language", "labelSettingsLanguage"),
]


def pause_panel(portrait):
    children = []
    if portrait:
        w, h = 480, 840
        children.append(caption("Title", "labelPauseTitle", 40, rect((0.5, 1), (0, -50), (420, 60)),
                                color=ACCENT))
        for i, (name, key) in enumerate(SETTINGS_ROWS):
            children.append(settings_row(name, key, 440, 54, -118 - i * 60))
        rows_end = -118 - len(SETTINGS_ROWS) * 60
        for i, (name, key, method) in enumerate(PAUSE_BUTTONS):
            children.append(text_button(name, key, method, (0, rows_end - 40 - i * 70), (300, 60),
                                        ACCENT if i == 0 else BUTTON))
    else:
        w, h = 880, 510
        children.append(caption("Title", "labelPauseTitle", 36, rect((0.5, 1), (0, -38), (600, 52)),
                                color=ACCENT))
        for i, (name, key) in enumerate(SETTINGS_ROWS):
            children.append(settings_row(name, key, 460, 44, -96 - i * 50, x=-190))
        for i, (name, key, method) in enumerate(PAUSE_BUTTONS):
            children.append(text_button(name, key, method, (250, -180 - i * 92), (300, 72),
                                        ACCENT if i == 0 else BUTTON))
    return panel("PausePanel", w, h, children)


PAUSE_BUTTONS = [
    ("Resume", "labelPauseResume", "PauseCallback"),
    ("Retry", "labelPauseRetry", "RetryCallback"),
    ("Quit", "labelPauseQuit", "QuitCallback"),
]

RESULT_BUTTONS = [
    ("Retry", "labelResultsRetry", "RetryCallback"),
    ("Menu", "labelResultsMenu", "QuitCallback"),
    ("Rankings", "labelResultsRankings", "LeaderboardsCallback"),
]


def stat(name, key, value_name, value, x, y, width, big):
    """A caption and its value below it (the value's object carries the name the score uses)."""
    return [
        caption(name, key, 20, rect((0.5, 1), (x, y), (width, 30)), bold=False, color=MUTED),
        obj(value_name, [rect((0.5, 1), (x, y - (44 if big else 36)), (width, 56 if big else 40)),
                         text(52 if big else 30, value, bold=True,
                              color=ACCENT if big else WHITE, min_size=14)]),
    ]


def game_over(portrait):
    # "Title" and "EnemyTypeResult" are filled when the match ends; the results panel sits on
    # the live game (the time scale is not changed), so its background only dims it.
    if portrait:
        w, h = 480, 680
        children = [
            obj("Title", [rect((0.5, 1), (0, -56), (440, 64)),
                          text(44, bold=True, color=ACCENT, min_size=18)]),
            obj("EnemyTypeResult", [rect((0.5, 1), (0, -128), (440, 64)),
                                    text(20, color=INK, min_size=11, wrap=True)], active=False),
        ]
        children += stat("ScoreLabel", "labelResultsScore", "ScoreResult", "0", 0, -186, 440, True)
        children += stat("KillsLabel", "labelResultsKills", "EnemiesKilledResult", "0", -112, -300,
                         210, False)
        children += stat("TimeLabel", "labelResultsTime", "GameplayResult", "00:00", 112, -300,
                         210, False)
        for i, (name, key, method) in enumerate(RESULT_BUTTONS):
            children.append(text_button(name, key, method, (0, -426 - i * 80), (300, 64),
                                        ACCENT if i == 0 else BUTTON))
    else:
        w, h = 860, 460
        children = [
            obj("Title", [rect((0.5, 1), (0, -46), (780, 56)),
                          text(40, bold=True, color=ACCENT, min_size=18)]),
            obj("EnemyTypeResult", [rect((0.5, 1), (0, -104), (780, 44)),
                                    text(20, color=INK, min_size=11, wrap=True)], active=False),
        ]
        children += stat("ScoreLabel", "labelResultsScore", "ScoreResult", "0", -200, -150, 400,
                         True)
        # A gap between the two captions: the longer translations fill their whole width.
        children += stat("KillsLabel", "labelResultsKills", "EnemiesKilledResult", "0", -320, -270,
                         200, False)
        children += stat("TimeLabel", "labelResultsTime", "GameplayResult", "00:00", -80, -270,
                         200, False)
        for i, (name, key, method) in enumerate(RESULT_BUTTONS):
            children.append(text_button(name, key, method, (230, -176 - i * 86), (300, 68),
                                        ACCENT if i == 0 else BUTTON))
    return panel("GameOver", w, h, children)


def quickstart_panel():
    """One panel for every layout: it fits inside 540 units either way."""
    w, h = 500, 500
    lines = ["labelQuickstartMove", "labelQuickstartShoot", "labelQuickstartCover",
             "labelQuickstartDodge"]
    children = [caption("Title", "labelQuickstartTitle", 36, rect((0.5, 1), (0, -48), (440, 56)),
                        color=ACCENT)]
    for i, key in enumerate(lines):
        children.append(caption("Line%d" % (i + 1), key, 22,
                                rect((0.5, 1), (0, -118 - i * 68), (440, 62)), bold=False,
                                min_size=12, wrap=True))
    children.append(text_button("Close", "labelTutorialContinue", "QuickstartCallback",
                                (0, -428), (280, 64), ACCENT))
    return obj("QuickstartPanel", [
        stretch(), {"type": "Canvas", "sortingOrder": 10}, scaler(PORTRAIT),
        image(DIM, raycast=True)],
        [obj("Panel", [rect((0.5, 0.5), (0, 0), (w, h)), image(PANEL, raycast=True)], children)],
        active=False)


def scaler(reference):
    # Half way between following the width and the height: a window of another shape keeps the
    # layout's proportions without cutting either edge much.
    return {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
            "referenceResolution": list(reference), "matchWidthOrHeight": 0.5}


def fog_layer():
    return obj("FogLayer", [stretch(), image([0.02, 0.0, 0.06, 0.85], "hud/fog")])


def popups():
    # Kill and tap-to-kill markers are placed here, over the game and under the controls.
    return obj("Popups", [stretch()])


def layout(name, portrait, inverted, flipped):
    places, frame = arrangement(portrait, inverted)
    if flipped:
        places = {k: mirror(v) for k, v in places.items()}
        frame = (-frame[0],) + frame[1:]
    screen = PORTRAIT if portrait else LANDSCAPE
    children = [
        fog_layer(),
        zones(frame, screen),
        aiming(frame),
        popups(),
        upper_score(places["Upper Score"], name),
        enemies_left(places["EnemiesLeft"], name),
        armor_icon(places["Armor Icon"]),
        analog_pad(places["Analog Pad"]),
        weapon_button("Primary Weapon", places["Primary Weapon"], "hud/rifle", True),
        weapon_button("Secondary Weapon", places["Secondary Weapon"], "hud/pistol", False),
        round_button("Vault", places["Vault"], "labelHudVault", CYAN),
        dodge_button(places["Dodge Icon"], "labelHudDodge", flipped),
        ammo_counter(places["Ammo Counter"]),
        pause_button(places["PauseButton"], flipped),
        game_over(portrait),
        pause_panel(portrait),
    ]
    wire_controls(name, children)
    wire_settings_rows(children)
    wire_feedback(name, children)
    cqc_panel.add_to_layout(children, name, portrait, inverted)
    __import__("fight_cues").add_to_layout(children, name)
    return obj(name, [stretch(), {"type": "Canvas", "sortingOrder": 0}, scaler(screen)], children)


def wire_controls(root, children):
    """Puts the gameplay components on the HUD parts they drive (paths point into this layout)."""
    by_name = {c["name"]: c for c in children}

    def add(name, *components):
        by_name[name]["components"].extend(components)

    add("Analog Pad", {"type": "TouchMovement", "Selection": f"/{root}/Analog Pad/Knob"})
    for name, order in (("Primary Weapon", 1), ("Secondary Weapon", 2)):
        add(name, {"type": "WeaponButton", "weaponOrder": order, "canPress": True,
                   "selectedBackground": f"/{root}/{name}/SelectedBackground",
                   "notSelectedBackground": f"/{root}/{name}/NotSelectedBackground",
                   "Icon": f"/{root}/{name}/Icon"})
    # Held, the vault button asks for traversal every frame; tapped, it also reports the request.
    add("Vault", {"type": "ActionButtonTouch"},
        {"type": "DodgeUI", "progress": f"/{root}/Vault/Ring"})
    add("Dodge Icon", {"type": "HorizontalDodgeUI",
                       "progress": f"/{root}/Dodge Icon/Cooldown/Progress"})
    add("Ammo Counter", {"type": "GunAmmo"})
    add("Aiming", {"type": "GameplayZone"}, {"type": "TouchAiming"},
        {"type": "LocatorManager", "locator": "Locator"})
    for zone in by_name["Zones"]["children"]:
        zone["components"].append({"type": "GameplayZone"})


LAYOUTS = [
    # name, portrait, inverted, flipped
    ("PortraitHUD", True, False, False),
    ("PortraitFlippedHUD", True, False, True),
    ("PortraitInvertedHUD", True, True, False),
    ("PortraitInvertedFlippedHUD", True, True, True),
    ("LandscapeHUD", False, False, False),
    ("LandscapeFlippedHUD", False, False, True),
    ("LandscapeInvertedHUD", False, True, False),
    ("LandscapeInvertedFlippedHUD", False, True, True),
]


# ---------------------------------------------------------------- sprites

def write_png(path, width, height, pixels):
    """`pixels[y][x]` = (r, g, b, a) bytes, the top row first."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def shape_sprite(path, width, height, inside, samples=4):
    """White where `inside(u, v)` holds (u, v in [0, 1], v up), with anti-aliased edges."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    u = (x + (sx + 0.5) / samples) / width
                    v = 1 - (y + (sy + 0.5) / samples) / height
                    hits += 1 if inside(u, v) else 0
            row.append((255, 255, 255, round(255 * hits / (samples * samples))))
        rows.append(row)
    write_png(path, width, height, rows)


def box(u, v, x0, y0, x1, y1):
    return x0 <= u <= x1 and y0 <= v <= y1


def disc(u, v, r=0.48):
    return (u - 0.5) ** 2 + (v - 0.5) ** 2 <= r * r


def ring(u, v):
    d = math.hypot(u - 0.5, v - 0.5)
    return 0.40 <= d <= 0.48


def shield(u, v):
    # Straight top two thirds, then a point at the bottom.
    if v > 0.92 or u < 0.08 or u > 0.92:
        return False
    if v >= 0.45:
        return True
    half = 0.42 * (v - 0.04) / 0.41
    return v >= 0.04 and abs(u - 0.5) <= half


def shield_outline(u, v):
    inner = shield(0.5 + (u - 0.5) * 1.35, 0.5 + (v - 0.5) * 1.25 + 0.03)
    return shield(u, v) and not inner


def shield_half(u, v):
    return shield_outline(u, v) or (shield(u, v) and u <= 0.5)


def rifle(u, v):
    return (box(u, v, 0.02, 0.52, 0.30, 0.74)      # stock
            or box(u, v, 0.28, 0.56, 0.78, 0.76)   # body
            or box(u, v, 0.76, 0.62, 0.99, 0.70)   # barrel
            or box(u, v, 0.40, 0.22, 0.50, 0.58)   # magazine
            or box(u, v, 0.30, 0.30, 0.37, 0.58)   # grip
            or box(u, v, 0.46, 0.76, 0.60, 0.84))  # sight


def pistol(u, v):
    return (box(u, v, 0.10, 0.60, 0.92, 0.86)      # slide
            or box(u, v, 0.12, 0.12, 0.36, 0.62)   # grip
            or box(u, v, 0.36, 0.44, 0.54, 0.52))  # trigger guard


def bullet(u, v, x0, x1):
    w = x1 - x0
    cx = x0 + w / 2
    if box(u, v, x0, 0.1, x1, 0.62):
        return True
    # A round tip.
    return v > 0.62 and (u - cx) ** 2 / (w / 2) ** 2 + (v - 0.62) ** 2 / 0.3 ** 2 <= 1


def fire_semi(u, v):
    return bullet(u, v, 0.36, 0.64)


def fire_auto(u, v):
    return bullet(u, v, 0.04, 0.30) or bullet(u, v, 0.37, 0.63) or bullet(u, v, 0.70, 0.96)


def fog_sprite(path, size=64):
    """Clear in the middle, darker towards the edges: it frames the scene without hiding it."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx = abs((x + 0.5) / size - 0.5) * 2
            dy = abs((y + 0.5) / size - 0.5) * 2
            d = max(0.0, min(1.0, (max(dx, dy) ** 2.2 * 0.6 + math.hypot(dx, dy) ** 3 * 0.25)))
            row.append((255, 255, 255, round(255 * min(1.0, d))))
        rows.append(row)
    write_png(path, size, size, rows)


def make_sprites():
    os.makedirs(SPRITE_DIR, exist_ok=True)
    p = lambda n: os.path.join(SPRITE_DIR, n + ".png")
    shape_sprite(p("disc"), 128, 128, disc)
    shape_sprite(p("ring"), 128, 128, ring)
    shape_sprite(p("shield_full"), 64, 72, shield)
    shape_sprite(p("shield_half"), 64, 72, shield_half)
    shape_sprite(p("shield_empty"), 64, 72, shield_outline)
    shape_sprite(p("rifle"), 160, 64, rifle)
    shape_sprite(p("pistol"), 96, 64, pistol)
    shape_sprite(p("fire_semi"), 48, 48, fire_semi)
    shape_sprite(p("fire_auto"), 48, 48, fire_auto)
    fog_sprite(p("fog"))
    locator_arrow.write_sprite(p("locator_arrow"), write_png)


# ---------------------------------------------------------------- output

def write_json(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    os.makedirs(PREFAB_DIR, exist_ok=True)
    for name, portrait, inverted, flipped in LAYOUTS:
        write_json(os.path.join(PREFAB_DIR, name + ".json"), layout(name, portrait, inverted, flipped))
    write_json(os.path.join(PREFAB_DIR, "QuickstartPanel.json"), quickstart_panel())
    make_sprites()
    write_feedback_assets(PREFAB_DIR, SPRITE_DIR, write_json, shape_sprite)
    cqc_panel.write_assets()
    __import__("tutorial_panels").write_prefabs(__import__(__name__))


if __name__ == "__main__":
    import cqc_panel  # imports this module's helpers, so only once they are defined
    main()
