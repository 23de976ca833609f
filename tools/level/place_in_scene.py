#!/usr/bin/env python3
"""Puts the level, the player and the follow camera into "Nightclub 1" as its last objects.

Run from anywhere: python3 tools/level/place_in_scene.py

Other people edit the same scene file (its "GameManager" and HUD objects), so the file is read
right before it is written and only the text of these three entries changes: earlier copies of
them are taken out, the other objects keep their bytes, and the new entries go at the end of
"objects". The result is parsed again and compared before it is written.
"""

import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_nightclub import PLAYER_START  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCENE = os.path.join(ROOT, "content", "scenes", "Nightclub 1.json")
OURS = ("Nightclub", "Player", "FollowCamera")

ENTRIES = [
    {"prefab": "Nightclub"},
    {"prefab": "Player", "transform": {"position": list(PLAYER_START)}},
    {"prefab": "FollowCamera"},
]


def main():
    with open(SCENE) as f:
        text = f.read()
    before = json.loads(text)
    others = [o for o in before["objects"] if o.get("prefab") not in OURS]

    # Our entries are one line each; drop earlier copies (with the comma that led into them).
    ours = re.compile(r',?\n[ \t]*\{"prefab": "(?:' + "|".join(OURS) + r')"[^\n]*\}(?=\s*[,\]])')
    stripped = ours.sub("", text)
    end = re.search(r"\n([ \t]*)\]\s*\}\s*$", stripped)
    if not end:
        sys.exit(f"{SCENE}: cannot find the end of \"objects\"; add the entries by hand")
    indent = end.group(1) + "  "
    lines = "".join(",\n" + indent + json.dumps(e) for e in ENTRIES)
    result = stripped[:end.start()] + lines + stripped[end.start():]

    after = json.loads(result)
    if after["objects"] != others + ENTRIES or {k: v for k, v in after.items() if k != "objects"} \
            != {k: v for k, v in before.items() if k != "objects"}:
        sys.exit(f"{SCENE}: the rewrite would change more than the level's entries; not written")
    if result != text:
        with open(SCENE, "w") as f:
            f.write(result)
        print(f"updated {os.path.relpath(SCENE, ROOT)}")
    else:
        print(f"{os.path.relpath(SCENE, ROOT)} already up to date")


if __name__ == "__main__":
    main()
