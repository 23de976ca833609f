"""The HUD's feedback: the kill and tap-to-kill markers and the armour indicator.

make_hud.py builds every layout's "Popups" and "Armor Icon"; this module gives "Popups" the two
marker pools (with their containers) and "Armor Icon" its ArmorUI, and writes the two marker
templates and their sprites:
    content/prefabs/HUD/KillSymbol.json, content/prefabs/HUD/TapToKillSymbol.json
    content/sprites/hud/skull.png, content/sprites/hud/tap.png

The kill marker is scaled 3 in portrait and 5 in landscape by its component, so its own size is
a fifth to a third of what it shows as.
"""

import math
import os

KILL_SYMBOL = "HUD/KillSymbol"
TAP_SYMBOL = "HUD/TapToKillSymbol"
TAP_COLOR = [1.0, 0.27, 0.6, 0.95]  # the HUD's neon pink


def _rect(size, pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
            "pivot": [0.5, 0.5], "sizeDelta": list(size), "anchoredPosition": list(pos)}


def _by_name(children, name):
    return next(c for c in children if c["name"] == name)


def wire_feedback(root, children):
    """Gives the layout's "Popups" its marker pools and "Armor Icon" its ArmorUI."""
    popups = _by_name(children, "Popups")
    popups["components"] += [
        {"type": "KillSymbolManager", "killSymbol": KILL_SYMBOL},
        {"type": "PopupSymbolManager", "TapToKillSymbol": TAP_SYMBOL},
    ]
    popups.setdefault("children", []).extend([
        {"name": "KillSymbolContainer", "components": []},
        {"name": "TapToKillSymbolContainer", "components": []},
    ])
    armor = _by_name(children, "Armor Icon")
    base = f"/{root}/Armor Icon"
    armor["components"].append({"type": "ArmorUI", "fullArmor": base + "/FullArmor",
                                "halfArmor": base + "/HalfArmor", "noArmor": base + "/NoArmor"})


def kill_symbol():
    # Pops in over a tenth of a second, then drifts up while it shows.
    pop = {"name": "Pop", "length": 0.5, "loop": False, "tracks": [
        {"path": "Body", "property": "localScale", "keys": [
            {"time": 0, "value": [0.3, 0.3, 1]}, {"time": 0.08, "value": [1.25, 1.25, 1]},
            {"time": 0.16, "value": [1, 1, 1]}]},
        {"path": "Body", "property": "localPosition", "keys": [
            {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 5, 0]}]},
    ]}
    return {"name": "KillSymbol", "components": [
        _rect((16, 16)),
        {"type": "killPopUp", "skull": "/KillSymbol/Body/Skull",
         "counter": "/KillSymbol/Body/Counter"},
        {"type": "Animation", "playAutomatically": False, "clips": [pop]},
    ], "children": [
        {"name": "Body", "components": [_rect((16, 16))], "children": [
            {"name": "Skull", "components": [
                _rect((16, 16)),
                {"type": "Image", "color": [1, 1, 1, 1], "sprite": "hud/skull",
                 "preserveAspect": True, "raycastTarget": False}]},
            {"name": "Counter", "components": [
                _rect((24, 8), (0, -11.5)),
                {"type": "Text", "text": "x 2", "fontSize": 7, "fontStyle": "Bold",
                 "alignment": "MiddleCenter", "color": [1, 1, 1, 1], "raycastTarget": False,
                 "horizontalOverflow": "Overflow"}]},
        ]},
    ]}


def tap_symbol():
    return {"name": "TapToKillSymbol", "components": [
        _rect((64, 64)),
        {"type": "Image", "color": TAP_COLOR, "sprite": "hud/tap", "preserveAspect": True,
         "raycastTarget": False},
    ]}


def _skull(u, v):
    x, y = u - 0.5, v - 0.5
    cranium = x * x + (y - 0.08) ** 2 <= 0.36 ** 2
    jaw = abs(x) <= 0.22 and -0.42 <= y <= -0.1
    eyes = any((x - ex) ** 2 + (y - 0.02) ** 2 <= 0.1 ** 2 for ex in (-0.14, 0.14))
    nose = abs(x) <= 0.04 - (y + 0.2) * 0.3 and -0.2 <= y <= -0.08
    teeth = -0.42 <= y <= -0.3 and any(abs(x - tx) <= 0.012 for tx in (-0.11, 0, 0.11))
    return (cranium or jaw) and not (eyes or nose or teeth)


def _tap(u, v):
    # A target: a ring, a dot and four ticks.
    r = math.hypot(u - 0.5, v - 0.5)
    ring = 0.3 <= r <= 0.38
    dot = r <= 0.08
    tick = (abs(u - 0.5) <= 0.03 and 0.38 <= abs(v - 0.5) + 0.0 <= 0.49) or \
           (abs(v - 0.5) <= 0.03 and 0.38 <= abs(u - 0.5) <= 0.49)
    return ring or dot or tick


def write_feedback_assets(prefab_dir, sprite_dir, write_json, shape_sprite):
    write_json(os.path.join(prefab_dir, "KillSymbol.json"), kill_symbol())
    write_json(os.path.join(prefab_dir, "TapToKillSymbol.json"), tap_symbol())
    shape_sprite(os.path.join(sprite_dir, "skull.png"), 64, 64, _skull)
    shape_sprite(os.path.join(sprite_dir, "tap.png"), 64, 64, _tap)
