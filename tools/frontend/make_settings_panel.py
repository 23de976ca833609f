#!/usr/bin/env python3
"""Writes the main menu's settings panel: content/prefabs/Frontend/SettingsPanel.json.

    python3 tools/frontend/make_settings_panel.py      # from anywhere

The panel is a canvas of its own with the menu's settings component and its audio hook on its
root, so the menu scene (tools/frontend/make_frontend.py) only places one instance of it, active,
and names it as the menu's settings panel; the menu hides it on its first frame, after the
settings component has applied the stored mutes and language. Its rows each hold a caption and a
button whose text shows the setting's state (the 3D resolution and the frame-rate cap cycle
through their choices); the back button returns to the main menu. It uses the HUD's look (tools/hud/make_hud.py).

The panel takes the canvas's height and its rows share it. A portrait screen shows them in one
column; a landscape screen, too short for that many rows, in two columns of a wider panel (each
turning part carries an OrientationLayout with both placements).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hud"))
import make_hud as hud  # noqa: E402

OUT = os.path.join(hud.ROOT, "content", "prefabs", "Frontend", "SettingsPanel.json")

ROOT_NAME = "SettingsPanel"
SELF = "/" + ROOT_NAME
# The menu scene's object with the MenuManager, whose BackCallback the back button calls.
MENU = "/MenuManager"

# Row name, caption key, toggle (or cycle), the settings field that shows its state.
ROWS = [
    ("Audio", "labelSettingsMusic", "ToggleAudio", "audioStatus"),
    ("SFX", "labelSettingsSfx", "ToggleSfx", "sfxStatus"),
    ("Vibrate", "labelSettingsVibration", "ToggleVibrate", "vibrateStatus"),
    ("AutoMove", "labelSettingsAutoMove", "ToggleAutoMove", "autoMoveStatus"),
    ("Orientation", "labelSettingsOrientation", "ToggleOrientation", "orientationStatus"),
    ("InvertedHUD", "labelSettingsInvertedHUD", "ToggleInvertedHUD", "invertedHUDStatus"),
    ("FlippedHUD", "labelSettingsFlippedHUD", "ToggleFlippedHUD", "flippedHUDStatus"),
    ("RenderScale", "labelSettingsRenderScale", "CycleRenderScale", "renderScaleStatus"),
    ("FrameRateCap", "labelSettingsFrameRateCap", "CycleFrameRateCap", "frameRateCapStatus"),
    ("Language", "labelSettingsLanguage", "ToggleLanguage", "language"),
]

PANEL_WIDTH = 500
LANDSCAPE_PANEL_WIDTH = 900
LANDSCAPE_COLUMNS = 2
COLUMN_GAP = 60
ROW_GAP = 8
TOP = 84      # title band
BOTTOM = 96   # back-button band


def calls(target, component, method):
    return [{"target": target, "component": component, "method": method}]


def band(top_fraction, bottom_fraction, gap):
    """A rect spanning its parent's width between two heights (fractions from the bottom)."""
    return hud.rect((0, bottom_fraction), (0, 0), (0, -gap), anchor_max=(1, top_fraction))


def turning(portrait, landscape):
    """An OrientationLayout; each placement is (anchor_min, anchor_max, centre offset, size)."""
    (p_min, p_max, p_pos, p_size), (l_min, l_max, l_pos, l_size) = portrait, landscape
    return {"type": "OrientationLayout",
            "portraitAnchorMin": hud.numbers(p_min), "portraitAnchorMax": hud.numbers(p_max),
            "portraitPosition": hud.numbers(p_pos), "portraitSize": hud.numbers(p_size),
            "landscapeAnchorMin": hud.numbers(l_min), "landscapeAnchorMax": hud.numbers(l_max),
            "landscapePosition": hud.numbers(l_pos), "landscapeSize": hud.numbers(l_size)}


def row_placements(i):
    """Row i's place in one column (portrait) and in the landscape columns, read down each."""
    n = len(ROWS)
    portrait = ((0, 1 - (i + 1) / n), (1, 1 - i / n), (0, 0), (0, -ROW_GAP))
    per_column = -(-n // LANDSCAPE_COLUMNS)
    column, j = divmod(i, per_column)
    left, right = column / LANDSCAPE_COLUMNS, (column + 1) / LANDSCAPE_COLUMNS
    # The outer columns reach the edges; the gap lies between columns.
    shift = COLUMN_GAP / 2 * (column * 2 / (LANDSCAPE_COLUMNS - 1) - 1)
    landscape = ((left, 1 - (j + 1) / per_column), (right, 1 - j / per_column), (shift, 0),
                 (-COLUMN_GAP / 2, -ROW_GAP))
    return portrait, landscape


def row(i, name, key, method):
    portrait, landscape = row_placements(i)
    # The caption fills the left part of the row, the button the right part.
    label = hud.caption("Label", key, 22, hud.rect((0, 0), (0, 0), (0, 0), anchor_max=(0.56, 1)),
                        bold=False, align="MiddleLeft", min_size=11, wrap=True)
    button = hud.obj(name + "Button", [
        hud.rect((0.6, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
        hud.image(hud.BUTTON, raycast=True),
        {"type": "Button", "onClick": calls(SELF, "SettingsManager", method)},
    ], [hud.obj("Status", [hud.rect((0, 0), (0, 0), (-16, 0), anchor_max=(1, 1)),
                           hud.text(22, bold=True, color=hud.CYAN, min_size=11)])])
    (p_min, p_max, _, _) = portrait
    return hud.obj(name, [band(p_max[1], p_min[1], ROW_GAP), turning(portrait, landscape)],
                   [label, button])


def settings_panel():
    rows = [row(i, name, key, method) for i, (name, key, method, _) in enumerate(ROWS)]
    manager = {"type": "SettingsManager", "audioPreferencesManager": SELF}
    for name, _, _, field in ROWS:
        manager[field] = "%s/Panel/Rows/%s/%sButton/Status" % (SELF, name, name)
    panel = hud.obj("Panel", [
        hud.rect((0.5, 0), (0, 0), (PANEL_WIDTH, -32), anchor_max=(0.5, 1)),
        turning(((0.5, 0), (0.5, 1), (0, 0), (PANEL_WIDTH, -32)),
                ((0.5, 0), (0.5, 1), (0, 0), (LANDSCAPE_PANEL_WIDTH, -32))),
        # Opaque: the main menu's dismissed buttons lie under it.
        hud.image(hud.PANEL[:3] + [1], raycast=True),
    ], [
        hud.caption("Title", "labelSettingsTitle", 40,
                    hud.rect((0, 1), (0, -TOP / 2), (-60, 56), anchor_max=(1, 1)),
                    color=hud.ACCENT,
                    min_size=18),
        hud.obj("Rows", [hud.rect((0, 0), (0, (BOTTOM - TOP) / 2), (-56, -(TOP + BOTTOM)),
                                  anchor_max=(1, 1))], rows),
        hud.obj("Back", [hud.rect((0.5, 0), (0, BOTTOM / 2), (260, 60)),
                         hud.image(hud.ACCENT, raycast=True),
                         {"type": "Button", "onClick": calls(MENU, "MenuManager", "BackCallback")}],
                [hud.caption("Label", "labelBack", 26, hud.rect((0.5, 0.5), (0, 0), (236, 60)),
                             min_size=12)]),
    ])
    # Escape and a gamepad's back press the back button while the panel is up; it leads over the
    # main menu's panels, which stay active under it.
    scope = {"type": "NavigationScope", "priority": 1, "backButton": SELF + "/Panel/Back"}
    return hud.obj(ROOT_NAME, [
        hud.stretch(), {"type": "Canvas", "sortingOrder": 5}, hud.scaler(hud.PORTRAIT),
        manager, {"type": "AudioPreferencesManager"}, scope,
    ], [
        # Over the whole screen: the main menu's buttons under it neither show nor take presses.
        hud.obj("Backdrop", [hud.stretch(), hud.image([0.03, 0.02, 0.05, 0.97], raycast=True)]),
        panel,
    ])


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    hud.write_json(OUT, settings_panel())


if __name__ == "__main__":
    main()
