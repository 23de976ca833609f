"""The pause panel's settings rows, wired to the match scene's settings component.

make_hud.py builds each row (a label and a button whose first text shows the state); this module
gives each row's button its toggle. The settings component sits on the level's object "Settings"
(with its audio hook); the match manager hands it the rows' status texts when the level starts.
"""

SETTINGS = "/Settings"

# Row name (as make_hud.py names it) and the toggle (or cycle) its button calls.
TOGGLES = {
    "Audio": "ToggleAudio",
    "SFX": "ToggleSfx",
    "Vibrate": "ToggleVibrate",
    "AutoMove": "ToggleAutoMove",
    "Orientation": "ToggleOrientation",
    "RenderScale": "CycleRenderScale",
    "FrameRateCap": "CycleFrameRateCap",
    "Language": "ToggleLanguage",
}


def wire_settings_rows(children):
    """Binds the button of every settings row of the layout's "PausePanel" to its toggle."""
    panel = next(c for c in children if c["name"] == "PausePanel")
    wired = set()
    for row in panel.get("children", []):
        method = TOGGLES.get(row["name"])
        if not method:
            continue
        button_obj = next(c for c in row["children"] if c["name"] == row["name"] + "Button")
        button = next(c for c in button_obj["components"] if c["type"] == "Button")
        button["onClick"] = [{"target": SETTINGS, "component": "SettingsManager", "method": method}]
        wired.add(row["name"])
    missing = set(TOGGLES) - wired
    if missing:
        raise SystemExit("PausePanel has no settings row for " + ", ".join(sorted(missing)))
