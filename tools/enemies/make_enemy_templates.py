#!/usr/bin/env python3
"""Writes the enemy templates the spawner's pools copy: one prefab per enemy type and rank in
content/prefabs/Enemies/<Type><Rank>.json, and Locator.json next to them in content/prefabs.

Every template carries the type component of its rank (the henchman classes; see the note at
`type_component` about the other types), the AI, motor, health, navigation agent, capsule, attributes, sounds, a
pistol as weapon 1 and a rifle as weapon 2. Ranks read at a glance: the jacket's colour runs
from dull grey-green (Private) to deep red (Veteran), the disc on the floor under the enemy takes
its hue at full brightness, and the rank wears one to five gold shoulder bars; the type shows in the
head's colour.

Around the disc lies the targeting ring: eight marks that fill with the enemy's targeting meter,
starting at the small notch in front of the enemy and going clockwise seen from above. The disc
and the ring lie flat on the floor, where the follow camera's steep view reads them best, and
start hidden: the spawner shows them when it spawns the enemy and the motor hides them when the
enemy dies.

Run from anywhere: python3 tools/enemies/make_enemy_templates.py
"""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "prefabs" / "Enemies"

TYPES = ["Thug", "Henchman", "Bodyguard", "Officer", "Soldier"]
RANKS = ["Private", "Specialist", "Corporal", "Sergeant", "Veteran"]

# Jacket colour per rank, weakest to strongest.
RANK_COLOURS = [
    [0.42, 0.46, 0.40, 1],
    [0.30, 0.42, 0.62, 1],
    [0.58, 0.48, 0.20, 1],
    [0.55, 0.25, 0.55, 1],
    [0.62, 0.10, 0.10, 1],
]
# Head (cap) colour per type.
TYPE_COLOURS = {
    "Thug": [0.15, 0.15, 0.15, 1],
    "Henchman": [0.85, 0.85, 0.85, 1],
    "Bodyguard": [0.05, 0.05, 0.08, 1],
    "Officer": [0.20, 0.25, 0.45, 1],
    "Soldier": [0.25, 0.35, 0.20, 1],
}
GOLD = [0.95, 0.78, 0.20, 1]

MARKER_SIZE = 1.2  # the floor disc's diameter, a little wider than the enemy's shoulders
MARKER_ALPHA = 0.6
RING_MARKS = 8
RING_RADIUS = 0.78
MARK_SIZE = 0.2
# A filled mark: hot orange, apart from every rank's tint and from the next mark's white.
RING_FILL = [1.0, 0.32, 0.12, 1]
FLAT = [90, 0, 0]  # a sprite turned to lie on the floor, facing up

COVER_LAYER_MASK = 1 << 8  # "Cover"
ENVIRONMENT_MASK = (1 << 0) | (1 << 9)  # "Default" and "CoverObject"


def material(name, colour):
    return {"name": name, "color": colour}


def renderer(mesh, mat):
    return {"type": "MeshRenderer", "mesh": mesh, "material": mat}


def visual(name, mesh, mat, position, scale):
    return {
        "name": name,
        "transform": {"position": position, "scale": scale},
        "components": [renderer(mesh, mat)],
    }


def sprite(image, colour, size):
    return {"type": "SpriteRenderer", "sprite": image, "color": colour, "size": [size, size]}


def marker_tint(rank_index):
    """The rank's jacket colour at full brightness, hue kept, so it reads on the dark floor."""
    rgb = RANK_COLOURS[rank_index][:3]
    return [round(c / max(rgb), 3) for c in rgb] + [MARKER_ALPHA]


def flat(name, image, colour, size, position):
    return {
        "name": name,
        "transform": {"position": position, "rotation": FLAT},
        "components": [sprite(image, colour, size)],
    }


def targeting_hud(root, rank_index):
    """The floor disc and the targeting ring, both hidden until the enemy is spawned."""
    circle = flat("Character Circle", "Circle", marker_tint(rank_index), MARKER_SIZE, [0, 0.02, 0])
    circle["active"] = False
    marks = []
    for i in range(RING_MARKS):
        angle = 2 * math.pi * i / RING_MARKS  # from the enemy's front, clockwise from above
        position = [round(RING_RADIUS * math.sin(angle), 4), 0, round(RING_RADIUS * math.cos(angle), 4)]
        marks.append(flat(f"Mark {i + 1}", "Circle", [1, 1, 1, 0], MARK_SIZE, position))
    notch = flat("Base Circle", "Circle", RING_FILL, MARK_SIZE * 0.5,
                 [0, 0, round(RING_RADIUS + MARK_SIZE * 0.9, 4)])
    ring_path = f"{root}/Progress Ring"
    ring = {
        "name": "Progress Ring",
        "active": False,
        "transform": {"position": [0, 0.035, 0]},
        "components": [
            {
                "type": "progressBarProgression",
                "nodeArray": [f"{ring_path}/Mark {i + 1}" for i in range(RING_MARKS)],
                "baseCircle": f"{ring_path}/Base Circle",
            }
        ],
        "children": marks + [notch],
    }
    return [circle, ring]


def gun(name, rifle):
    return {
        "type": "Gun",
        "Name": name,
        "ClipSize": 30 if rifle else 12,
        "Clip": 30 if rifle else 12,
        "ReloadTime": 2.0 if rifle else 1.2,
        "fireMode": "SelectFire" if rifle else "OnlySemi",
        "Rate": 8 if rifle else 3,
        "Distance": 60,
        "Damage": 2 if rifle else 1,  # a large muzzle flash for the rifle, a small one for the pistol
        "wieldMode": "TwoHanded" if rifle else "SingleHanded",
        "weaponSlot": "Primary" if rifle else "Secondary",
    }


def gun_effects(rifle):
    return {"type": "GunEffects",
            "ImpactEffect": "Effects/ImpactHeavy" if rifle else "Effects/ImpactNormal"}


def feedback_components(root):
    """What the player sees and hears of the enemy: blood when it is hit, its kill and tap-to-kill
    markers, and its footprints while it is out of sight."""
    return [
        {"type": "HitEffect", "Effect": root},
        {"type": "PopupMessageManager"},
        {"type": "TapToKillPopupManager"},
        {"type": "CharacterFootstepManager"},
    ]


def template(type_name, rank_index):
    rank = RANKS[rank_index]
    name = f"{type_name}{rank}"
    root = f"/{name}"
    jacket = material(f"{name}Jacket", RANK_COLOURS[rank_index])
    head = material(f"{type_name}Head", TYPE_COLOURS[type_name])
    gold = material("RankBar", GOLD)
    steel = material("Gunmetal", [0.2, 0.2, 0.22, 1])

    bars = [
        visual(f"Rank Bar {i + 1}", "Box", gold, [-0.3 + 0.12 * (i % 3), 1.48 - 0.08 * (i // 3), 0.0],
               [0.08, 0.04, 0.22])
        for i in range(rank_index + 1)
    ]
    children = [
        visual("Torso", "Capsule", jacket, [0, 0.9, 0], [0.7, 0.9, 0.7]),
        visual("Head", "Sphere", head, [0, 1.65, 0], [0.32, 0.32, 0.32]),
        {"name": "Rank Bars", "children": bars},
        {"name": "HeadTarget", "tag": "HeadTarget", "transform": {"position": [0, 1.65, 0]}},
        {"name": "BodyTarget", "tag": "BodyTarget", "transform": {"position": [0, 1.15, 0]}},
        {
            "name": "Pistol",
            "transform": {"position": [0.3, 1.2, 0.35]},
            "components": [gun("Pistol", False), gun_effects(False), renderer("Box", steel)],
            "children": [{"name": "Aim", "transform": {"position": [0, 0, 0.15]}}],
        },
        {
            "name": "Rifle",
            "active": False,
            "transform": {"position": [0.25, 1.2, 0.45]},
            "components": [gun("Rifle", True), gun_effects(True), renderer("Box", steel)],
            "children": [{"name": "Aim", "transform": {"position": [0, 0, 0.45]}}],
        },
        visual("Pistol Holster", "Box", steel, [0.32, 0.85, 0], [0.06, 0.18, 0.12]),
        visual("Rifle Holster", "Box", steel, [0, 1.1, -0.3], [0.08, 0.7, 0.08]),
    ]
    # The pistol and rifle boxes are the guns' own renderers: give them a gun's proportions.
    children[5]["transform"]["scale"] = [0.06, 0.12, 0.22]
    children[6]["transform"]["scale"] = [0.06, 0.1, 0.8]
    children[7]["active"] = False  # the pistol starts in hand: its holster is hidden
    children += targeting_hud(root, rank_index)

    # A component record's "type" key names the component: the type component's own `type`
    # field goes in the record's "fields" object.
    type_component = {"type": f"EnemyHenchman{rank}Type", "rank": rank, "fields": {"type": type_name}}
    return {
        "name": name,
        "tag": "Enemy",
        "components": [
            {"type": "Rigidbody", "mass": 80},
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},
            {"type": "NavMeshAgent", "speed": 3.5, "radius": 0.4, "height": 1.8,
             "stoppingDistance": 0.3},
            {
                "type": "CharacterMotor",
                "CurrentWeapon": 1,
                "coverLayerMask": COVER_LAYER_MASK,
                "Weapons": [
                    {"Item": f"{root}/Pistol", "Holster": f"{root}/Pistol Holster", "Type": "Pistol"},
                    {"Item": f"{root}/Rifle", "Holster": f"{root}/Rifle Holster", "Type": "Rifle"},
                ],
            },
            {"type": "CharacterHealth", "Health": 1, "MaxHealth": 1},
            {"type": "EnemyAttributes"},
            type_component,
            {"type": "AIController", "environmentLayer": ENVIRONMENT_MASK},
            {"type": "CharacterSounds"},
            {"type": "CoverVaultFallback"},
            {
                "type": "ArmorIconPlacement",
                "characterCircle": f"{root}/Character Circle",
                "progressRing": f"{root}/Progress Ring",
            },
        ] + feedback_components(root),
        "children": children,
    }


def locator():
    return {
        "name": "Locator",
        "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
             "pivot": [0.5, 0.5], "sizeDelta": [48, 48], "anchoredPosition": [0, 0]},
            {"type": "Locators"},
        ],
        "children": [
            {
                "name": "Marker",
                "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                     "pivot": [0.5, 0.5], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
                    {"type": "Image", "color": [0.9, 0.15, 0.1, 0.9]},
                ],
            }
        ],
    }


def write(path, data):
    path.write_text(json.dumps(data, indent=2) + "\n")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for type_name in TYPES:
        for rank_index in range(len(RANKS)):
            write(OUT / f"{type_name}{RANKS[rank_index]}.json", template(type_name, rank_index))
    write(ROOT / "content" / "prefabs" / "Locator.json", locator())


if __name__ == "__main__":
    main()
