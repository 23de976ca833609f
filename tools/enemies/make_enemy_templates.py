#!/usr/bin/env python3
"""Writes the enemy templates the spawner's pools copy: one prefab per enemy type and rank in
content/prefabs/Enemies/<Type><Rank>.json, and Locator.json next to them in content/prefabs.

Every template carries the type component of its rank (the henchman classes; see the note at
`type_component` about the other types), the AI, motor, health, navigation agent, capsule,
attributes, sounds, the characters' animator, a pistol as weapon 1 and a rifle as weapon 2, both
held in the right hand of the humanoid body (tools/characters). The type shows in the outfit and
the build, the rank in its colour (the jacket, and the disc on the floor under the enemy) and a
shape on top (tools/characters/outfits.py).

Around the disc lies the targeting ring: eight marks that fill with the enemy's targeting meter,
starting at the small notch in front of the enemy and going clockwise seen from above. The disc
and the ring lie flat on the floor, where the follow camera's steep view reads them best, and
start hidden: the spawner shows them when it spawns the enemy and the motor hides them when the
enemy dies.

Run from anywhere: python3 tools/enemies/make_enemy_templates.py
"""
import json
import math
import os
import pathlib
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "characters"))
import humanoid  # noqa: E402
import outfits  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "prefabs" / "Enemies"

TYPES = ["Thug", "Henchman", "Bodyguard", "Officer", "Soldier"]
RANKS = ["Private", "Specialist", "Corporal", "Sergeant", "Veteran"]

RANK_COLOURS = [list(c) + [1] for c in outfits.RANK_COLOURS]

MARKER_SIZE = 1.2  # the floor disc's diameter, a little wider than the enemy's shoulders
MARKER_ALPHA = 0.6
LOCATOR_ALPHA = 0.95
RING_MARKS = 8
RING_RADIUS = 0.78
MARK_SIZE = 0.2
# A filled mark: hot orange, apart from every rank's tint and from the next mark's white.
RING_FILL = [1.0, 0.32, 0.12, 1]
FLAT = [90, 0, 0]  # a sprite turned to lie on the floor, facing up

COVER_LAYER_MASK = 1 << 8  # "Cover"
ENVIRONMENT_MASK = (1 << 0) | (1 << 9)  # "Default" and "CoverObject"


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


def held_gun(name, rifle, root):
    kind = "Rifle" if rifle else "Pistol"
    component = gun(name, rifle)
    component["Aim"] = f"{root}/{humanoid.bone_path('RightHand')}/{kind}/Muzzle"
    return {
        "name": kind,
        "active": not rifle,
        "transform": dict(humanoid.GRIP),
        "components": [component, gun_effects(rifle)],
        "children": humanoid.gun_children(kind, outfits.GUN_METAL),
    }


def template(type_name, rank_index):
    rank = RANKS[rank_index]
    name = f"{type_name}{rank}"
    root = f"/{name}"
    attachments = {"RightHand": [held_gun("Pistol", False, root), held_gun("Rifle", True, root)]}
    attachments.update(humanoid.targets())
    for bone, objects in humanoid.holsters(outfits.GUN_METAL, pistol_in_hand=True).items():
        attachments.setdefault(bone, []).extend(objects)
    extras = outfits.type_extras(type_name, rank_index)
    for bone, parts in outfits.rank_extras(rank_index).items():
        extras.setdefault(bone, []).extend(parts)
    body = humanoid.body(outfits.TYPE_BUILDS[type_name], outfits.enemy_outfit(type_name, rank_index),
                         extras=extras, attachments=attachments)
    children = [body] + targeting_hud(root, rank_index)
    hand = f"{root}/{humanoid.bone_path('RightHand')}"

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
            {"type": "Animator", "controller": "Character"},
            {
                "type": "CharacterMotor",
                "CurrentWeapon": 1,
                "coverLayerMask": COVER_LAYER_MASK,
                "Weapons": [
                    {"Item": f"{hand}/Pistol", "Type": "Pistol",
                     "Holster": f"{root}/{humanoid.bone_path('Hips')}/Pistol Holster"},
                    {"Item": f"{hand}/Rifle", "Type": "Rifle",
                     "Holster": f"{root}/{humanoid.bone_path('Chest')}/Rifle Holster"},
                ],
                "IK": outfits.motor_bones(),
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
    """The off-screen marker: an arrowhead (tools/hud/locator_arrow.py) that Locators turns from
    the screen's centre toward the enemy and tints with its rank's colour. The 48-pixel square
    shows at half scale, so with its 2-pixel gap it takes 26 pixels beyond the aiming frame."""
    return {
        "name": "Locator",
        "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
             "pivot": [0.5, 0.5], "sizeDelta": [48, 48], "anchoredPosition": [0, 0]},
            {"type": "Locators", "arrow": "/Locator/Arrow",
             "rankColors": [marker_tint(r)[:3] + [LOCATOR_ALPHA] for r in range(len(RANKS))]},
        ],
        "children": [
            {
                "name": "Arrow",
                "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                     "pivot": [0.5, 0.5], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
                    # The colour of an enemy whose rank the marker cannot tell.
                    {"type": "Image", "color": [0.9, 0.15, 0.1, LOCATOR_ALPHA],
                     "sprite": "hud/locator_arrow", "raycastTarget": False},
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
