"""The HUD's cues about the state of the fight, added to every layout by make_hud.py:

- a "COVER" badge with a shield over the movement pad, shown while the player is in cover;
- a cool vignette over the whole screen while the game runs in slow motion;
- the score's last change beside the score: a stray shot's penalty in red, points in gold;
- the dodge button dimmed while its cooldown fills (its glow pulses once it is ready).

The component FightCues (on the layout's "Popups" object, which stays active) shows and hides
the first three; the dodge button's own animator plays the dimming with its "Cooldown" and
"Ready" clips.
"""
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
VIGNETTE = "hud/vignette"
TINT = [0.45, 0.75, 1.0, 0.55]  # the slow motion's cool blue at the screen's edges
GOLD = [1.0, 0.82, 0.25, 1]
CYAN = [0.3, 0.9, 1.0, 1]
DIMMED = [0.02, 0.02, 0.05, 0.6]


def _rect(anchor, pos, size, anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor),
            "anchorMax": list(anchor_max or anchor), "pivot": [0.5, 0.5],
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def _stretch():
    return _rect((0, 0), (0, 0), (0, 0), (1, 1))


def _image(colour, sprite=None):
    c = {"type": "Image", "color": colour, "raycastTarget": False}
    if sprite:
        c["sprite"] = sprite
    return c


def _text(size, colour, value=""):
    return {"type": "Text", "text": value, "fontSize": size, "fontStyle": "Bold",
            "alignment": "MiddleCenter", "color": colour, "raycastTarget": False,
            "horizontalOverflow": "Overflow", "bestFit": True, "minSize": 12}


def _obj(name, components, children=None, active=True):
    o = {"name": name, "active": active, "components": components}
    if children:
        o["children"] = children
    return o


def _find(children, name):
    return next(c for c in children if c["name"] == name)


def _place(obj):
    r = next(c for c in obj["components"] if c["type"] == "RectTransform")
    return r["anchorMin"], r["anchoredPosition"], r["sizeDelta"]


def cover_cue(pad):
    """Over the pad (under it when the pad hangs from the top edge), where the thumb already is."""
    anchor, (x, y), (w, h) = _place(pad)
    side = 1 if anchor[1] == 0 else -1
    size = (150, 36)
    pos = (x, y + side * (h / 2 + 12 + size[1] / 2))
    return _obj("Cover Cue", [_rect(anchor, pos, size), _image([0.05, 0.2, 0.3, 0.8])], [
        _obj("Shield", [_rect((0, 0.5), (22, 0), (22, 26)), _image(CYAN, "hud/shield_full")]),
        _obj("Label", [_rect((0, 0), (21, 0), (-42, 0), (1, 1)), _text(20, CYAN),
                       {"type": "LocalizedLabel", "key": "labelHudCover"}]),
    ], active=False)


def score_change(score):
    """Under the score, at the same anchor."""
    anchor, (x, y), (w, h) = _place(score)
    side = -1 if anchor[1] == 1 else 1
    return _obj("Score Change", [_rect((0.5, 0.5), (0, side * (h / 2 + 2)), (w, 30)),
                                 _text(26, GOLD)], active=False)


def slow_motion_cue():
    return _obj("Slow Motion", [_stretch(), _image(TINT, VIGNETTE)], active=False)


def dim_dodge(dodge):
    """A dark disc over the dodge button while it is not ready."""
    dodge["children"].append(_obj("Dim", [_stretch(), _image(DIMMED, "hud/disc")]))
    clips = next(c for c in dodge["components"] if c["type"] == "Animation")["clips"]
    for clip in clips:
        ready = clip["name"] == "Ready"
        clip["tracks"].append({"path": "Dim", "property": "active",
                               "keys": [{"time": 0, "active": not ready}]})


_written = []


def add_to_layout(children, root):
    """Adds the cues to one layout's element list; `root` is the layout's name."""
    pad = _find(children, "Analog Pad")
    score = _find(children, "Upper Score")
    dim_dodge(_find(children, "Dodge Icon"))
    score.setdefault("children", []).append(score_change(score))
    # The vignette lies over the game and under every control: right after the fog layer.
    children.insert(children.index(_find(children, "FogLayer")) + 1, slow_motion_cue())
    children.append(cover_cue(pad))
    _find(children, "Popups")["components"].append({
        "type": "FightCues", "coverCue": f"/{root}/Cover Cue",
        "slowMotionCue": f"/{root}/Slow Motion",
        "scoreChange": f"/{root}/Upper Score/Score Change"})
    if not _written:
        write_vignette()
        _written.append(True)


# ---------------------------------------------------------------- the vignette's picture

def write_vignette(size=128):
    """White, clear in the middle and thickening towards the edges (the image tints it)."""
    path = os.path.join(ROOT, "content", "sprites", VIGNETTE + ".png")
    rows = b""
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            d = math.sqrt(u * u + v * v) / math.sqrt(2)
            a = min(1.0, max(0.0, (d - 0.45) / 0.55)) ** 1.6
            row += bytes([255, 255, 255, round(a * 255)])
        rows += bytes(row)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)
