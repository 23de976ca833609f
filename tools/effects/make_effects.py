#!/usr/bin/env python3
"""Writes the pooled effect templates: muzzle flashes, shells, bullet impacts, blood, footprints.

    python3 tools/effects/make_effects.py        # from anywhere

Outputs (commit them together with this script): content/prefabs/Effects/<Name>.json

How each template is placed decides how it is drawn:
- a muzzle flash is parented to the gun's muzzle without rotation, so it fires along the muzzle's
  forward axis;
- a shell stands unrotated at the gun; its particle system is tilted up and to the right;
- an impact is turned to (90, yaw toward the shooter, 0), which lays its forward axis down and
  points its up axis at the shooter: the sparks and dust are tilted onto that up axis, so they
  fly back toward the gun whether the bullet struck a wall or the floor;
- blood takes the shooter's rotation, so it sprays on along the bullet's way;
- a footprint is turned to (x + 90, yaw, z) of the enemy, which lays the quad flat on the floor.
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "prefabs", "Effects")

TOWARD_SHOOTER = [-90, 0, 0]  # a child's forward onto its impact's up axis


def particles(burst, lifetime, speed, spread, size, end_size, color, end_color, gravity=0.0,
              additive=False, max_particles=None, duration=0.1):
    return {
        "type": "ParticleSystem",
        "maxParticles": max_particles or burst,
        "emissionRate": 0,
        "burst": burst,
        "duration": duration,
        "loop": False,
        "playOnAwake": False,
        "lifetime": lifetime,
        "speed": speed,
        "spread": spread,
        "size": size,
        "endSize": end_size,
        "color": color,
        "endColor": end_color,
        "gravity": gravity,
        "additive": additive,
    }


def child(name, components, rotation=(0, 0, 0), position=(0, 0, 0)):
    return {"name": name, "transform": {"position": list(position), "rotation": list(rotation)},
            "components": components}


def muzzle_flash(name, scale):
    return {"name": name, "components": [], "children": [
        child("Core", [particles(1, 0.1, 0.0, 0, 0.6 * scale, 0.35 * scale,
                                 [1, 0.95, 0.75, 1], [1, 0.6, 0.2, 0], additive=True)]),
        child("Sparks", [particles(round(6 * scale), 0.12, 5.0 * scale, 14, 0.3 * scale,
                                   0.08, [1, 0.85, 0.4, 1], [1, 0.4, 0.1, 0], additive=True)]),
    ]}


def shell():
    return {"name": "Shell", "components": [], "children": [
        child("Brass", [particles(1, 0.8, 2.6, 25, 0.1, 0.08, [0.95, 0.75, 0.3, 1],
                                  [0.8, 0.6, 0.25, 0.7], gravity=1.0)], rotation=(-55, 90, 0)),
    ]}


def impact(name, size, scale):
    return {"name": name, "components": [{"type": "BulletImpact", "impactSize": size}],
            "children": [
                child("Sparks", [particles(round(8 * scale), 0.3, 4.0 * scale, 45, 0.14,
                                           0.04, [1, 0.8, 0.35, 1], [1, 0.35, 0.05, 0],
                                           gravity=1.0, additive=True)],
                      rotation=TOWARD_SHOOTER),
                child("Dust", [particles(round(5 * scale), 0.8, 0.7 * scale, 60,
                                         0.12 * scale, 0.45 * scale, [0.62, 0.6, 0.66, 0.55],
                                         [0.5, 0.5, 0.55, 0])],
                      rotation=TOWARD_SHOOTER),
            ]}


def blood():
    return {"name": "Blood", "components": [], "children": [
        child("Spray", [particles(18, 0.6, 3.0, 30, 0.2, 0.08, [0.7, 0.02, 0.04, 1],
                                  [0.35, 0.0, 0.0, 0], gravity=1.3)]),
        child("Mist", [particles(6, 0.6, 0.8, 70, 0.35, 0.9, [0.6, 0.0, 0.03, 0.7],
                                 [0.4, 0.0, 0.0, 0])]),
    ]}


def footprint():
    size = [0.13, 0.28, 1]
    return {"name": "Footprint", "transform": {"scale": size}, "components": [
        {"type": "MeshRenderer", "mesh": "Quad",
         "material": {"color": [0.02, 0.02, 0.05, 0.6], "transparent": True, "unlit": True}},
        {"type": "Animation", "playAutomatically": False, "clips": [
            {"name": "Fade", "length": 3.0, "loop": False, "tracks": [
                {"path": "", "property": "localScale", "keys": [
                    {"time": 0, "value": size},
                    {"time": 2.2, "value": size},
                    {"time": 3.0, "value": [0.03, 0.06, 1]}]}]}]},
    ]}


def templates():
    return [
        muzzle_flash("MuzzleFlashSmall", 1.0),
        muzzle_flash("MuzzleFlashLarge", 1.7),
        shell(),
        impact("ImpactNormal", 1, 1.0),
        impact("ImpactHeavy", 2, 1.5),
        impact("ImpactMassive", 3, 2.4),
        blood(),
        footprint(),
    ]


def main():
    os.makedirs(OUT, exist_ok=True)
    for t in templates():
        with open(os.path.join(OUT, t["name"] + ".json"), "w", encoding="utf-8") as f:
            json.dump(t, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
