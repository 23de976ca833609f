"""The one humanoid body every character wears, and the pose clips its animator plays.

A body is a hierarchy of bones (empty objects under the character's "Body" child) with a rigid,
low-poly part on each: a box pelvis, belly and chest, a sphere head, capsule arms and legs, box
hands and feet. Characters differ by their build (proportions) and their outfit (the colour of
each part and the pieces worn on top: caps, helmets, plates, coats). Bone names and positions
are the same for every build, scaled by its height, so one set of clips moves them all.

Axes: +X right, +Y up, +Z forward; Euler angles are [pitch, yaw, roll] degrees: a negative pitch
swings a hanging arm or leg forward, a positive pitch bends a knee back or leans a spine forward.
"""
import math

# (bone, parent, local position at height 1). Limbs hang along -Y from their joint.
BONES = [
    ("Hips", None, (0, 0.95, 0)),
    ("Spine", "Hips", (0, 0.1, 0)),
    ("Chest", "Spine", (0, 0.22, 0)),
    ("Head", "Chest", (0, 0.26, 0)),
    ("LeftUpperArm", "Chest", (-0.21, 0.17, 0)),
    ("LeftLowerArm", "LeftUpperArm", (0, -0.28, 0)),
    ("LeftHand", "LeftLowerArm", (0, -0.25, 0)),
    ("RightUpperArm", "Chest", (0.21, 0.17, 0)),
    ("RightLowerArm", "RightUpperArm", (0, -0.28, 0)),
    ("RightHand", "RightLowerArm", (0, -0.25, 0)),
    ("LeftUpperLeg", "Hips", (-0.1, -0.04, 0)),
    ("LeftLowerLeg", "LeftUpperLeg", (0, -0.44, 0)),
    ("LeftFoot", "LeftLowerLeg", (0, -0.43, 0)),
    ("RightUpperLeg", "Hips", (0.1, -0.04, 0)),
    ("RightLowerLeg", "RightUpperLeg", (0, -0.44, 0)),
    ("RightFoot", "RightLowerLeg", (0, -0.43, 0)),
]
PARENT = {name: parent for name, parent, _ in BONES}
REST = {name: position for name, _, position in BONES}


def bone_path(bone):
    """The child path of a bone from the character's root, e.g. "Body/Hips/Spine"."""
    chain = []
    while bone:
        chain.append(bone)
        bone = PARENT[bone]
    return "/".join(["Body"] + list(reversed(chain)))


def r(v):
    return round(v, 4)


def rv(values):
    return [r(v) for v in values]


class Build:
    """Proportions: `height` scales every bone offset, `girth` the torso's width and depth,
    `shoulders` the distance between the arms, `limbs` the thickness of arms and legs."""

    def __init__(self, height=1.0, girth=1.0, shoulders=1.0, limbs=1.0):
        self.height, self.girth, self.shoulders, self.limbs = height, girth, shoulders, limbs

    def offset(self, bone):
        x, y, z = REST[bone]
        if bone.endswith("UpperArm"):
            x *= self.shoulders
        return rv((x * self.height, y * self.height, z * self.height))


def part(name, mesh, material, position, scale, rotation=None):
    transform = {"position": rv(position), "scale": rv(scale)}
    if rotation:
        transform["rotation"] = rv(rotation)
    return {
        "name": name,
        "transform": transform,
        "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material}],
    }


def body_parts(build, outfit):
    """The parts on each bone, by bone. `outfit` maps skin, hair, top, sleeves, hands, legs,
    shoes to materials (inline records or asset names)."""
    h, g, t = build.height, build.girth, build.limbs
    arm = 0.105 * t
    leg = 0.14 * t
    parts = {
        "Hips": [part("Pelvis", "Box", outfit["legs"], (0, 0, 0), (0.34 * g, 0.18 * h, 0.22 * g))],
        "Spine": [part("Belly", "Box", outfit["top"], (0, 0.11 * h, 0), (0.34 * g, 0.24 * h, 0.21 * g))],
        "Chest": [part("Ribs", "Box", outfit["top"], (0, 0.1 * h, 0),
                       (0.4 * g * build.shoulders, 0.24 * h, 0.24 * g))],
        "Head": [
            part("Neck", "Cylinder", outfit["skin"], (0, 0.0, 0), (0.1, 0.05 * h, 0.1)),
            part("Skull", "Sphere", outfit["skin"], (0, 0.12 * h, 0), (0.22, 0.25 * h, 0.23)),
            part("Hair", "Sphere", outfit["hair"], (0, 0.16 * h, -0.02), (0.235, 0.2 * h, 0.235)),
            part("Nose", "Box", outfit["skin"], (0, 0.11 * h, 0.115), (0.04, 0.06, 0.04)),
        ],
        "LeftFoot": [part("Shoe", "Box", outfit["shoes"], (0, 0.01, 0.05), (0.11, 0.07, 0.25))],
        "RightFoot": [part("Shoe", "Box", outfit["shoes"], (0, 0.01, 0.05), (0.11, 0.07, 0.25))],
        "LeftHand": [part("Fist", "Box", outfit["hands"], (0, -0.05, 0.01), (0.075, 0.1, 0.09))],
        "RightHand": [part("Fist", "Box", outfit["hands"], (0, -0.05, 0.01), (0.075, 0.1, 0.09))],
    }
    for side in ("Left", "Right"):
        parts[f"{side}UpperArm"] = [
            part("Sleeve", "Capsule", outfit["sleeves"], (0, -0.14 * h, 0), (arm, 0.165 * h, arm))]
        parts[f"{side}LowerArm"] = [
            part("Forearm", "Capsule", outfit["forearms"], (0, -0.125 * h, 0),
                 (arm * 0.9, 0.145 * h, arm * 0.9))]
        parts[f"{side}UpperLeg"] = [
            part("Thigh", "Capsule", outfit["legs"], (0, -0.22 * h, 0), (leg, 0.25 * h, leg))]
        parts[f"{side}LowerLeg"] = [
            part("Shin", "Capsule", outfit["legs"], (0, -0.2 * h, 0), (leg * 0.85, 0.24 * h, leg * 0.85))]
    return parts


def body(build, outfit, extras=None, attachments=None):
    """The "Body" child: the bone tree with its parts. `extras` adds parts to bones (caps,
    plates, coats); `attachments` adds whole objects under bones (guns, aim targets)."""
    extras = extras or {}
    attachments = attachments or {}
    parts = body_parts(build, outfit)
    nodes = {}
    for name, parent, _ in BONES:
        nodes[name] = {
            "name": name,
            "transform": {"position": build.offset(name)},
            "children": parts.get(name, []) + extras.get(name, []) + attachments.get(name, []),
        }
    for name, parent, _ in BONES:
        if parent:
            nodes[parent]["children"].append(nodes[name])
    return {"name": "Body", "children": [nodes["Hips"]]}


# ---------------------------------------------------------------- guns

GUN_MODELS = {
    # name: (the gun's parts in its own frame, +Z out of the muzzle; the muzzle's position)
    "Rifle": ([("Receiver", (0, 0.02, 0.1), (0.06, 0.1, 0.5)),
               ("Barrel", (0, 0.04, 0.48), (0.035, 0.035, 0.3)),
               ("Stock", (0, -0.01, -0.22), (0.05, 0.12, 0.2)),
               ("Magazine", (0, -0.08, 0.12), (0.04, 0.14, 0.07))], (0, 0.04, 0.64)),
    "Pistol": ([("Slide", (0, 0.03, 0.06), (0.045, 0.06, 0.2)),
                ("Grip", (0, -0.04, -0.01), (0.04, 0.11, 0.06))], (0, 0.035, 0.17)),
}
# The grip sits in the fist, the barrel along the hand's -Y (the arm's line).
GRIP = {"position": [0.0, -0.08, 0.03], "rotation": [90, 0, 0]}


def gun_children(kind, material):
    """The muzzle point (where shots leave) and the model of a gun held in the right hand."""
    parts, muzzle = GUN_MODELS[kind]
    return [{"name": "Muzzle", "transform": {"position": list(muzzle)}},
            {"name": "Model", "children": [part(n, "Box", material, p, s) for n, p, s in parts]}]


def holsters(material, pistol_in_hand=False):
    """Attachments by bone: the pistol's holster on the hip and the rifle's across the back. The
    holster of a gun that starts in hand is hidden."""
    pistol = {"name": "Pistol Holster"}
    if pistol_in_hand:
        pistol["active"] = False
    pistol["transform"] = {"position": [0.2, -0.02, 0]}
    pistol["children"] = [part("Model", "Box", material, (0, -0.06, 0), (0.05, 0.16, 0.11))]
    return {
        "Hips": [pistol],
        "Chest": [{"name": "Rifle Holster", "transform": {"position": [0, 0.12, -0.16], "rotation": [0, 0, 40]},
                   "children": [part("Model", "Box", material, (0, 0, 0), (0.06, 0.75, 0.1))]}],
    }


def targets():
    """Attachments by bone: the points shots at the head and at the body aim for."""
    return {
        "Head": [{"name": "HeadTarget", "tag": "HeadTarget", "transform": {"position": [0, 0.12, 0]}}],
        "Spine": [{"name": "BodyTarget", "tag": "BodyTarget", "transform": {"position": [0, 0.1, 0]}}],
    }



# ---------------------------------------------------------------- pose clips

def track(bone, prop, keys):
    """keys: [(time, [x, y, z])]."""
    return {"path": bone_path(bone), "property": prop,
            "keys": [{"time": r(t), "value": rv(v)} for t, v in keys]}


def rot(bone, keys):
    return track(bone, "localRotation", keys)


def pos(bone, keys):
    return track(bone, "localPosition", keys)


def hips_at(height_keys):
    return pos("Hips", [(t, (0, y, 0)) for t, y in height_keys])


def hold(bone, euler, length):
    return rot(bone, [(0, euler), (length, euler)])


def cycle(length, samples, fn):
    """Keys of a looping motion: fn(phase in 0..1) sampled `samples` times, last equal first."""
    return [(length * i / samples, fn((i % samples) / samples)) for i in range(samples + 1)]


def clip(name, length, loop, tracks, events=None):
    c = {"name": name, "length": length, "loop": loop, "tracks": tracks}
    if events:
        c["events"] = events
    return c


def crouch_legs(hip_height, lean):
    """Thigh, knee and foot angles that keep the feet flat on the floor with the hips at
    `hip_height` (bone lengths at height 1)."""
    reach = hip_height - 0.04 - 0.03
    thigh, shin = 0.44, 0.43
    best = None
    for a10 in range(0, 900):
        a = a10 / 10
        rest = reach - thigh * math.cos(math.radians(a))
        if abs(rest) > shin:
            continue
        d = math.degrees(math.acos(max(-1, min(1, rest / shin))))
        foot_z = thigh * math.sin(math.radians(a)) - shin * math.sin(math.radians(d))
        score = abs(foot_z - 0.08)
        if best is None or score < best[0]:
            best = (score, a, d)
    _, a, d = best
    knee = a + d
    return (-a - lean, knee, -d)


def legs_pose(hip_height, lean=0, spread=0):
    thigh, knee, foot = crouch_legs(hip_height, 0)
    return {
        "LeftUpperLeg": (thigh - lean, 0, -spread), "RightUpperLeg": (thigh - lean, 0, spread),
        "LeftLowerLeg": (knee, 0, 0), "RightLowerLeg": (knee, 0, 0),
        "LeftFoot": (foot, 0, 0), "RightFoot": (foot, 0, 0),
    }


def pose_tracks(length, pose, hips=None):
    tracks = [hold(b, e, length) for b, e in pose.items()]
    if hips is not None:
        tracks.append(hips_at([(0, hips), (length, hips)]))
    return tracks


AIM_ARMS = {
    "RightUpperArm": (-86, -8, 0), "RightLowerArm": (0, 0, 0), "RightHand": (0, 0, 0),
    "LeftUpperArm": (-78, 30, 0), "LeftLowerArm": (-22, 0, 0), "LeftHand": (0, 0, 0),
    "Chest": (0, 0, 0), "Head": (0, 0, 0),
}
CARRY_ARM = {"RightUpperArm": (-22, 0, 8), "RightLowerArm": (-58, 0, 0), "RightHand": (0, 0, 0)}
COVER_ARMS = {
    "RightUpperArm": (-35, -10, 10), "RightLowerArm": (-90, 0, 0),
    "LeftUpperArm": (-40, 25, -5), "LeftLowerArm": (-80, 0, 0),
}
FOOTSTEPS = [{"time": 0.1, "message": "OnFootstep"}, {"time": 0.6, "message": "OnFootstep"}]


def gait(name, length, stride, knee, arm_swing, elbow, lean, bob, samples=8):
    """A walking or running cycle: the left foot is forward at phase 0, the right at 0.5."""
    s = lambda p, shift=0.0: math.sin(2 * math.pi * (p + shift))
    c = lambda p, shift=0.0: math.cos(2 * math.pi * (p + shift))
    tracks = [
        rot("LeftUpperLeg", cycle(length, samples, lambda p: (-stride * c(p), 0, 0))),
        rot("RightUpperLeg", cycle(length, samples, lambda p: (stride * c(p), 0, 0))),
        # The knee bends as the leg swings through (forward motion of the thigh).
        rot("LeftLowerLeg", cycle(length, samples, lambda p: (knee * max(0.0, s(p, 0.5)) + 5, 0, 0))),
        rot("RightLowerLeg", cycle(length, samples, lambda p: (knee * max(0.0, s(p)) + 5, 0, 0))),
        rot("LeftUpperArm", cycle(length, samples, lambda p: (arm_swing * c(p), 0, -6))),
        rot("RightUpperArm", cycle(length, samples, lambda p: (-arm_swing * c(p), 0, 6))),
        rot("LeftLowerArm", cycle(length, samples, lambda p: (-elbow, 0, 0))),
        rot("RightLowerArm", cycle(length, samples, lambda p: (-elbow, 0, 0))),
        rot("Spine", cycle(length, samples, lambda p: (lean, 6 * c(p), 0))),
        hips_at(cycle(length, samples, lambda p: 0.95 - bob * (1 - abs(c(2 * p))))),
    ]
    return clip(name, length, True, tracks, [dict(e, time=r(e["time"] * length)) for e in FOOTSTEPS])


def crouch_gait(name, length, hip_height, stride):
    thigh, knee, foot = crouch_legs(hip_height, 0)
    c = lambda p: math.cos(2 * math.pi * p)
    tracks = [
        rot("LeftUpperLeg", cycle(length, 8, lambda p: (thigh - stride * c(p), 0, 0))),
        rot("RightUpperLeg", cycle(length, 8, lambda p: (thigh + stride * c(p), 0, 0))),
        rot("LeftLowerLeg", cycle(length, 8, lambda p: (knee, 0, 0))),
        rot("RightLowerLeg", cycle(length, 8, lambda p: (knee, 0, 0))),
        rot("LeftFoot", cycle(length, 8, lambda p: (foot + stride * c(p), 0, 0))),
        rot("RightFoot", cycle(length, 8, lambda p: (foot - stride * c(p), 0, 0))),
        hold("Spine", (24, 0, 0), length),
        hips_at(cycle(length, 8, lambda p: hip_height - 0.015 * abs(c(2 * p)))),
    ]
    return clip(name, length, True, tracks, [dict(e, time=r(e["time"] * length)) for e in FOOTSTEPS])


def clips():
    out = []
    # Standing: a slow breath through the chest, arms loose.
    out.append(clip("Idle", 2.0, True, [
        rot("Chest", cycle(2.0, 4, lambda p: (-2 * math.sin(2 * math.pi * p), 0, 0))),
        rot("LeftUpperArm", cycle(2.0, 4, lambda p: (2 * math.sin(2 * math.pi * p), 0, -7))),
        rot("RightUpperArm", cycle(2.0, 4, lambda p: (2 * math.sin(2 * math.pi * p), 0, 7))),
        rot("LeftLowerArm", cycle(2.0, 4, lambda p: (-10, 0, 0))),
        rot("RightLowerArm", cycle(2.0, 4, lambda p: (-10, 0, 0))),
        hips_at(cycle(2.0, 4, lambda p: 0.95 - 0.008 * (1 - math.cos(2 * math.pi * p)))),
    ]))
    out.append(gait("Walk", 1.0, stride=24, knee=40, arm_swing=18, elbow=15, lean=3, bob=0.025))
    out.append(gait("Run", 1.0, stride=42, knee=95, arm_swing=38, elbow=80, lean=14, bob=0.05))
    crouch = legs_pose(0.58)
    out.append(clip("Crouch", 2.0, True, pose_tracks(2.0, dict(crouch, Spine=(26, 0, 0)), 0.58)))
    out.append(crouch_gait("Crouch Walk", 1.0, 0.6, 14))
    # Low cover: down behind it, the gun held close; rising to aim brings the chest over it.
    out.append(clip("Cover Low", 1.0, True, pose_tracks(
        1.0, dict(legs_pose(0.55), Spine=(30, 0, 0), Head=(-18, 0, 0), **COVER_ARMS), 0.55)))
    out.append(clip("Cover Low Aim", 1.0, True, pose_tracks(
        1.0, dict(legs_pose(0.84), Spine=(8, 0, 0)), 0.84)))
    out.append(crouch_gait("Cover Low Move", 1.0, 0.57, 12))
    # Tall cover: upright against it, the gun up by the face.
    out.append(clip("Cover Tall", 1.0, True, pose_tracks(
        1.0, dict(COVER_ARMS, Spine=(-3, 0, 0), Head=(0, -25, 0)), 0.95)))
    out.append(gait("Cover Tall Move", 1.0, stride=12, knee=25, arm_swing=0, elbow=0, lean=0, bob=0.01))
    out.append(clip("Fall", 0.5, True, pose_tracks(0.5, {
        "LeftUpperArm": (-20, 0, -55), "RightUpperArm": (-20, 0, 55),
        "LeftLowerArm": (-30, 0, 0), "RightLowerArm": (-30, 0, 0),
        "LeftUpperLeg": (-25, 0, 0), "RightUpperLeg": (-5, 0, 0),
        "LeftLowerLeg": (40, 0, 0), "RightLowerLeg": (25, 0, 0)})))
    landed = legs_pose(0.72)
    out.append(clip("Land", 0.3, False, [
        hips_at([(0, 0.9), (0.1, 0.72), (0.3, 0.95)]),
        rot("LeftUpperLeg", [(0, (-20, 0, 0)), (0.1, landed["LeftUpperLeg"]), (0.3, (0, 0, 0))]),
        rot("RightUpperLeg", [(0, (-20, 0, 0)), (0.1, landed["RightUpperLeg"]), (0.3, (0, 0, 0))]),
        rot("LeftLowerLeg", [(0, (30, 0, 0)), (0.1, landed["LeftLowerLeg"]), (0.3, (0, 0, 0))]),
        rot("RightLowerLeg", [(0, (30, 0, 0)), (0.1, landed["RightLowerLeg"]), (0.3, (0, 0, 0))]),
        rot("LeftFoot", [(0, (0, 0, 0)), (0.1, landed["LeftFoot"]), (0.3, (0, 0, 0))]),
        rot("RightFoot", [(0, (0, 0, 0)), (0.1, landed["RightFoot"]), (0.3, (0, 0, 0))]),
        rot("Spine", [(0, (0, 0, 0)), (0.1, (22, 0, 0)), (0.3, (0, 0, 0))]),
    ]))
    # Shot dead: the knees give, the body topples back and lies on the floor.
    out.append(clip("Death", 1.2, False, [
        hips_at([(0, 0.95), (0.35, 0.7), (0.8, 0.2), (1.2, 0.16)]),
        rot("Hips", [(0, (0, 0, 0)), (0.35, (-20, 0, 0)), (0.8, (-75, 0, 5)), (1.2, (-88, 0, 5))]),
        rot("Spine", [(0, (0, 0, 0)), (0.3, (18, 0, 0)), (0.8, (-5, 0, 0)), (1.2, (0, 0, 0))]),
        rot("Head", [(0, (0, 0, 0)), (0.3, (20, 0, 0)), (1.2, (-10, 25, 0))]),
        rot("LeftUpperLeg", [(0, (0, 0, 0)), (0.35, (-45, 0, 0)), (0.8, (-30, 0, -8)), (1.2, (-8, 0, -10))]),
        rot("RightUpperLeg", [(0, (0, 0, 0)), (0.35, (-30, 0, 0)), (0.8, (-50, 0, 8)), (1.2, (-15, 0, 12))]),
        rot("LeftLowerLeg", [(0, (0, 0, 0)), (0.35, (70, 0, 0)), (0.8, (40, 0, 0)), (1.2, (10, 0, 0))]),
        rot("RightLowerLeg", [(0, (0, 0, 0)), (0.35, (50, 0, 0)), (0.8, (60, 0, 0)), (1.2, (25, 0, 0))]),
        rot("LeftUpperArm", [(0, (0, 0, 0)), (0.5, (-60, 0, -40)), (1.2, (-10, 0, -75))]),
        rot("RightUpperArm", [(0, (0, 0, 0)), (0.5, (-70, 0, 30)), (1.2, (-20, 0, 80))]),
        rot("LeftLowerArm", [(0, (0, 0, 0)), (0.5, (-40, 0, 0)), (1.2, (-15, 0, 0))]),
        rot("RightLowerArm", [(0, (0, 0, 0)), (0.5, (-30, 0, 0)), (1.2, (-10, 0, 0))]),
    ]))

    # Upper body, over the legs: holding the gun ready, aiming, reloading, changing weapons.
    out.append(clip("Carry", 1.0, True, pose_tracks(1.0, CARRY_ARM)))
    out.append(clip("Aim", 1.0, True, pose_tracks(1.0, AIM_ARMS)))
    out.append(clip("Reload", 1.5, False, [
        rot("RightUpperArm", [(0, (-40, -10, 10)), (1.5, (-40, -10, 10))]),
        rot("RightLowerArm", [(0, (-70, 0, 0)), (1.5, (-70, 0, 0))]),
        rot("RightHand", [(0, (0, 0, 0)), (0.3, (0, 0, -35)), (1.2, (0, 0, -35)), (1.5, (0, 0, 0))]),
        rot("LeftUpperArm", [(0, (-50, 25, 0)), (0.4, (-5, 10, -10)), (0.6, (-5, 10, -10)),
                             (1.0, (-55, 30, 0)), (1.5, (-55, 30, 0))]),
        rot("LeftLowerArm", [(0, (-60, 0, 0)), (0.4, (-40, 0, 0)), (0.6, (-40, 0, 0)),
                             (1.0, (-75, 0, 0)), (1.5, (-75, 0, 0))]),
        rot("Head", [(0, (0, 0, 0)), (0.3, (25, 0, 0)), (1.2, (25, 0, 0)), (1.5, (0, 0, 0))]),
    ]))
    out.append(clip("Change Weapon", 0.5, False, [
        rot("RightUpperArm", [(0, (-22, 0, 8)), (0.22, (20, 0, 18)), (0.28, (20, 0, 18)), (0.5, (-22, 0, 8))]),
        rot("RightLowerArm", [(0, (-58, 0, 0)), (0.22, (-25, 0, 0)), (0.28, (-25, 0, 0)), (0.5, (-58, 0, 0))]),
        rot("Chest", [(0, (0, 0, 0)), (0.25, (0, 15, 0)), (0.5, (0, 0, 0))]),
    ]))

    # Whole-body moves over everything else.
    roll = 0.8
    tuck = {"LeftUpperLeg": (-110, 0, 0), "RightUpperLeg": (-100, 0, 0),
            "LeftLowerLeg": (130, 0, 0), "RightLowerLeg": (125, 0, 0),
            "LeftUpperArm": (-70, 20, 0), "RightUpperArm": (-70, -20, 0),
            "LeftLowerArm": (-90, 0, 0), "RightLowerArm": (-90, 0, 0),
            "Spine": (35, 0, 0), "Head": (30, 0, 0)}
    rest = {b: (0, 0, 0) for b in tuck}
    tuck_tracks = [rot(b, [(0, rest[b]), (0.12, e), (0.62, e), (roll, rest[b])]) for b, e in tuck.items()]
    out.append(clip("Roll", roll, False, tuck_tracks + [
        hips_at([(0, 0.95), (0.12, 0.55), (0.3, 0.45), (0.5, 0.5), (0.62, 0.55), (roll, 0.95)]),
        # Forward over the shoulder, in steps no larger than 120 degrees.
        rot("Hips", [(0, (0, 0, 0)), (0.15, (60, 0, 0)), (0.3, (170, 0, 0)), (0.45, (260, 0, 0)),
                     (0.62, (340, 0, 0)), (roll, (360, 0, 0))]),
    ]))
    out.append(clip("Vault", 0.7, False, [
        hips_at([(0, 0.95), (0.2, 1.25), (0.45, 1.3), (0.7, 0.95)]),
        rot("Hips", [(0, (0, 0, 0)), (0.25, (25, 0, -15)), (0.5, (10, 0, -10)), (0.7, (0, 0, 0))]),
        rot("LeftUpperArm", [(0, (0, 0, 0)), (0.2, (-60, 0, 0)), (0.45, (-10, 0, -20)), (0.7, (0, 0, 0))]),
        rot("RightUpperArm", [(0, (0, 0, 0)), (0.25, (-40, 0, 30)), (0.7, (0, 0, 0))]),
        rot("LeftUpperLeg", [(0, (0, 0, 0)), (0.25, (-85, 0, 0)), (0.5, (-40, 0, 0)), (0.7, (0, 0, 0))]),
        rot("RightUpperLeg", [(0, (0, 0, 0)), (0.25, (-70, 0, 20)), (0.5, (-20, 0, 0)), (0.7, (0, 0, 0))]),
        rot("LeftLowerLeg", [(0, (0, 0, 0)), (0.25, (100, 0, 0)), (0.5, (30, 0, 0)), (0.7, (0, 0, 0))]),
        rot("RightLowerLeg", [(0, (0, 0, 0)), (0.25, (90, 0, 0)), (0.5, (20, 0, 0)), (0.7, (0, 0, 0))]),
    ]))
    out.append(clip("Climb", 0.9, False, [
        hips_at([(0, 0.95), (0.4, 1.1), (0.9, 0.95)]),
        rot("LeftUpperArm", [(0, (-160, 0, 0)), (0.4, (-120, 0, 0)), (0.7, (-20, 0, 0)), (0.9, (0, 0, 0))]),
        rot("RightUpperArm", [(0, (-160, 0, 0)), (0.4, (-120, 0, 0)), (0.7, (-20, 0, 0)), (0.9, (0, 0, 0))]),
        rot("LeftUpperLeg", [(0, (-60, 0, 0)), (0.45, (-90, 0, 0)), (0.9, (0, 0, 0))]),
        rot("LeftLowerLeg", [(0, (80, 0, 0)), (0.45, (100, 0, 0)), (0.9, (0, 0, 0))]),
        rot("Spine", [(0, (20, 0, 0)), (0.5, (30, 0, 0)), (0.9, (0, 0, 0))]),
    ]))

    # Hit and alive: laid over any pose as an offset from rest, so every key is a turn away from
    # it. The chest and head snap back at once, the arms jerk out, and all settle in 0.3 s. The
    # spine is left to the motor's hit tilt, which leans it away from the shot's side over the
    # same time: the clip says "hit", the tilt says from where, and the two do not pile up into
    # a backbend on a shot from the front.
    snap, settle, flinch = 0.05, 0.14, 0.3
    jerk = {"Chest": (-8, 0, 0), "Head": (-20, 0, 0),
            "LeftUpperArm": (-12, 0, -18), "RightUpperArm": (-12, 0, 18),
            "LeftLowerArm": (-22, 0, 0), "RightLowerArm": (-22, 0, 0)}
    zero = (0, 0, 0)
    out.append(clip("Flinch", flinch, False, [
        rot(b, [(0, zero), (snap, e), (settle, tuple(v * 0.45 for v in e)), (flinch, zero)])
        for b, e in jerk.items()]))
    return out
