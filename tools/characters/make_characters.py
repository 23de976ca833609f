#!/usr/bin/env python3
"""Writes the characters' animator controller (content/animators/Character.json) with its pose
clips, and the player's body into content/prefabs/Player.json.

The controller's parameters are the ones the character motor sets; its layers, in the order they
are laid over each other: "Locomotion" (the whole body: standing, walking and running blended by
speed, crouching, cover, falling, landing, dying), "Aiming" (the arms and chest: the gun carried,
aimed, reloaded, changed) and "Traversal" (whole-body moves over everything: the roll, the vault,
the climb), then "Reaction" (additive, over whatever the body does: the flinch of a hit the
character lives through, on the "Hit" trigger). The roll carries "RollingFinished", the landing "LandBehavior", and the walking and
running clips send "OnFootstep" as each foot comes down.

Player.json is edited by hand too, so only what this tool owns is rewritten: the "Body" child
(bones and parts, the guns moved into the right hand with their own components and children
kept), the holsters, the aim targets, the animator and the motor's weapon list and bones. The
other components and children keep their place and content.

Run from anywhere: python3 tools/characters/make_characters.py
"""
import json
import os
import pathlib
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import humanoid  # noqa: E402
import outfits  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONTROLLER = ROOT / "content" / "animators" / "Character.json"
PLAYER = ROOT / "content" / "prefabs" / "Player.json"

FLAGS = ["IsGrounded", "IsFalling", "IsCrouching", "IsInCover", "IsTallCover", "IsDodging",
         "IsVaulting", "IsClimbing", "IsDead", "IsAiming", "IsReloading", "IsChangingWeapon",
         "IsArmed"]

LOCOMOTION_BLEND = {"blend": "Speed", "clips": [{"clip": "Walk", "threshold": 1.2},
                                                {"clip": "Run", "threshold": 4.5}]}


def cond(parameter, mode, threshold=None):
    c = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


def tr(frm, to, conditions, duration=0.15, exit_time=None):
    t = {"from": frm, "to": to, "conditions": conditions, "duration": duration}
    if exit_time is not None:
        t["exitTime"] = exit_time
    return t


def state(name, length, loop, motion=None, **extra):
    s = {"name": name, "length": length, "loop": loop}
    if motion:
        s["motion"] = motion
    s.update(extra)
    return s


def locomotion():
    moving = cond("Speed", "Greater", 0.1)
    still = cond("Speed", "Less", 0.1)
    low_cover = [cond("IsInCover", "If"), cond("IsTallCover", "IfNot")]
    tall_cover = [cond("IsInCover", "If"), cond("IsTallCover", "If")]
    states = [
        state("Stand", 2.0, True, "Idle"),
        # The gait's pace follows the ground speed: a cycle a second at 2 m/s walking, at 4 m/s
        # running.
        state("Walk", 1.0, True, LOCOMOTION_BLEND, speed=0.5, speedParameter="Speed"),
        state("Run", 0.7, True, LOCOMOTION_BLEND, speed=0.25, speedParameter="Speed"),
        state("Crouch Idle Blend", 2.0, True, "Crouch"),
        state("Crouch Walk", 1.1, True, "Crouch Walk"),
        state("Cover Low Idle", 1.0, True, "Cover Low", speed=0),
        state("Cover Low Aim", 1.0, True, "Cover Low Aim", speed=0),
        state("Cover Low Move", 1.1, True, "Cover Low Move"),
        state("Cover Tall Idle", 1.0, True, "Cover Tall", speed=0),
        state("Cover Tall Move", 1.0, True, "Cover Tall Move"),
        state("Fall", 0.5, True, "Fall"),
        state("Land", 0.3, False, "Land", behaviours=["LandBehavior"]),
        state("Death", 1.2, False, "Death"),
    ]
    transitions = [
        tr("Any", "Death", [cond("IsDead", "If")], 0.1),
        tr("Any", "Fall", [cond("IsFalling", "If"), cond("IsDead", "IfNot"),
                           cond("IsVaulting", "IfNot"), cond("IsClimbing", "IfNot")], 0.2),
        tr("Death", "Stand", [cond("IsDead", "IfNot")], 0),
        tr("Fall", "Land", [cond("IsGrounded", "If")], 0.05),
        tr("Land", "Stand", [], 0.1, exit_time=1.0),
        tr("Stand", "Cover Tall Idle", tall_cover),
        tr("Stand", "Cover Low Aim", low_cover),
        tr("Stand", "Crouch Idle Blend", [cond("IsCrouching", "If")]),
        tr("Stand", "Walk", [moving]),
        tr("Walk", "Stand", [still]),
        tr("Walk", "Run", [cond("Speed", "Greater", 3.5)]),
        tr("Run", "Walk", [cond("Speed", "Less", 3.5)]),
        tr("Walk", "Crouch Walk", [cond("IsCrouching", "If")]),
        tr("Run", "Crouch Walk", [cond("IsCrouching", "If")]),
        tr("Walk", "Cover Tall Move", tall_cover),
        tr("Crouch Idle Blend", "Stand", [cond("IsCrouching", "IfNot")]),
        tr("Crouch Idle Blend", "Cover Low Idle", low_cover),
        tr("Crouch Idle Blend", "Crouch Walk", [moving]),
        tr("Crouch Walk", "Crouch Idle Blend", [still]),
        tr("Crouch Walk", "Walk", [cond("IsCrouching", "IfNot")]),
        tr("Crouch Walk", "Cover Low Move", low_cover),
        # Behind low cover the motor stands the character up to aim: it rises over the cover,
        # and ducks back when it crouches again.
        tr("Cover Low Idle", "Cover Low Aim", low_cover + [cond("IsCrouching", "IfNot")], 0.12),
        tr("Cover Low Aim", "Cover Low Idle", [cond("IsCrouching", "If")], 0.25),
        tr("Cover Low Aim", "Stand", [cond("IsInCover", "IfNot")]),
        tr("Cover Low Idle", "Cover Low Move", [moving]),
        tr("Cover Low Idle", "Crouch Idle Blend", [cond("IsInCover", "IfNot")]),
        tr("Cover Low Idle", "Stand", [cond("IsCrouching", "IfNot")]),
        tr("Cover Low Move", "Cover Low Idle", [still]),
        tr("Cover Low Move", "Crouch Walk", [cond("IsInCover", "IfNot")]),
        tr("Cover Tall Idle", "Cover Tall Move", [moving]),
        tr("Cover Tall Idle", "Stand", [cond("IsInCover", "IfNot")]),
        tr("Cover Tall Move", "Cover Tall Idle", [still]),
        tr("Cover Tall Move", "Walk", [cond("IsInCover", "IfNot")]),
    ]
    return {"name": "Locomotion", "defaultState": "Stand", "states": states,
            "transitions": transitions}


def aiming():
    states = [
        state("Idle", 1.0, True, "Carry"),
        state("Aim", 1.0, True, "Aim"),
        state("Reload", 1.5, False, "Reload"),
        state("Change Weapon", 0.5, False, "Change Weapon"),
        state("Limp", 1.0, True),  # dead: the body's fall alone
    ]
    transitions = [
        tr("Any", "Limp", [cond("IsDead", "If")], 0.1),
        tr("Limp", "Idle", [cond("IsDead", "IfNot")], 0),
        tr("Any", "Reload", [cond("IsReloading", "If"), cond("IsDead", "IfNot")], 0.1),
        tr("Reload", "Idle", [cond("IsReloading", "IfNot")], 0.1),
        tr("Any", "Change Weapon", [cond("IsChangingWeapon", "If"), cond("IsDead", "IfNot")], 0.1),
        tr("Change Weapon", "Idle", [cond("IsChangingWeapon", "IfNot")], 0.1),
        tr("Idle", "Aim", [cond("IsAiming", "If")], 0.1),
        tr("Aim", "Idle", [cond("IsAiming", "IfNot")], 0.2),
    ]
    return {"name": "Aiming", "weight": 0, "defaultState": "Idle", "states": states,
            "transitions": transitions}


def traversal():
    states = [
        state("Idle", 1.0, True),
        state("Rolling", 0.8, False, "Roll", behaviours=["RollingFinished"]),
        state("Vault", 0.7, False, "Vault"),
        state("Climb", 0.9, False, "Climb"),
    ]
    transitions = [
        tr("Any", "Rolling", [cond("IsDodging", "If")], 0.05),
        tr("Rolling", "Idle", [], 0.1, exit_time=1.0),
        tr("Idle", "Vault", [cond("IsVaulting", "If")], 0.05),
        tr("Vault", "Idle", [cond("IsVaulting", "IfNot")], 0.1),
        tr("Idle", "Climb", [cond("IsClimbing", "If")], 0.05),
        tr("Climb", "Idle", [cond("IsClimbing", "IfNot")], 0.1),
    ]
    return {"name": "Traversal", "defaultState": "Idle", "states": states,
            "transitions": transitions}


def reaction():
    """Laid over every other layer: the flinch of a hit the character lives through."""
    states = [
        state("Idle", 1.0, True),
        state("Flinch", 0.3, False, "Flinch"),
    ]
    again = tr("Any", "Flinch", [cond("Hit", "If"), cond("IsDead", "IfNot")], 0.03)
    again["canTransitionToSelf"] = True  # a burst of hits jerks the body at each one
    transitions = [
        again,
        tr("Flinch", "Idle", [cond("IsDead", "If")], 0.1),
        tr("Flinch", "Idle", [], 0.05, exit_time=1.0),
    ]
    return {"name": "Reaction", "blending": "Additive", "defaultState": "Idle",
            "states": states, "transitions": transitions}


def controller():
    parameters = [{"name": "Speed", "type": "Float", "default": 0.0}]
    parameters += [{"name": f, "type": "Bool", "default": f == "IsGrounded"} for f in FLAGS]
    parameters.append({"name": "Hit", "type": "Trigger", "default": False})
    return {"parameters": parameters, "clips": humanoid.clips(),
            "layers": [locomotion(), aiming(), traversal(), reaction()]}


# ---------------------------------------------------------------- the player

def held_gun(existing, kind, material, root):
    """The player's gun object moved into the hand: its components and extra children kept."""
    gun = dict(existing)
    gun["transform"] = dict(humanoid.GRIP)
    children = [c for c in existing.get("children", []) if c["name"] not in ("Model", "Muzzle")]
    gun["children"] = humanoid.gun_children(kind, material) + children
    for c in gun.get("components", []):
        if c.get("type") == "Gun":
            c["Aim"] = f"{root}/{hand_path()}/{kind}/Muzzle"
    return gun


def hand_path():
    return humanoid.bone_path("RightHand")


def merge(*dicts):
    out = {}
    for d in dicts:
        for k, v in d.items():
            out.setdefault(k, []).extend(v)
    return out


OWNED_CHILDREN = {"Body", "Torso", "Head", "Rifle", "Pistol", "Rifle Holster", "Pistol Holster",
                  "HeadTarget", "BodyTarget"}


def find_gun(children, kind):
    """The gun object wherever an earlier run or a hand edit left it."""
    for c in children:
        if c["name"] == kind and any(x.get("type") == "Gun" for x in c.get("components", [])):
            return c
        found = find_gun(c.get("children", []), kind)
        if found:
            return found
    return None


def player():
    data = json.loads(PLAYER.read_text())
    root = "/" + data["name"]
    metal = outfits.GUN_METAL
    guns = {k: held_gun(find_gun(data.get("children", []), k), k, metal, root)
            for k in ("Rifle", "Pistol")}
    hand = {"RightHand": [guns["Rifle"], guns["Pistol"]]}
    body = humanoid.body(outfits.HERO_BUILD, outfits.hero(),
                         extras=outfits.hero_extras(),
                         attachments=merge(hand, humanoid.holsters(metal), humanoid.targets()))
    kept = [c for c in data.get("children", []) if c["name"] not in OWNED_CHILDREN]
    data["children"] = [body] + kept
    for c in data["components"]:
        if c["type"] == "Animator":
            c["controller"] = "Character"
        if c["type"] == "CharacterMotor":
            c["Weapons"] = [
                {"Item": f"{root}/{hand_path()}/Rifle",
                 "Holster": f"{root}/{humanoid.bone_path('Chest')}/Rifle Holster", "Type": "Rifle"},
                {"Item": f"{root}/{hand_path()}/Pistol",
                 "Holster": f"{root}/{humanoid.bone_path('Hips')}/Pistol Holster", "Type": "Pistol"},
            ]
            c["IK"] = outfits.motor_bones()
    return data


def write(path, data):
    path.write_text(json.dumps(data, indent=2) + "\n")


def main():
    write(CONTROLLER, controller())
    write(PLAYER, player())


if __name__ == "__main__":
    main()
