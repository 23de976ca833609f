"""Draws the close-quarters pictures: the takedown sequences (three pictures each), the fighting
poses shown behind the puzzle, and the puzzle's node, frame and give-up sprites.

Figures are drawn from a pose, a set of joints in picture units (x right, y up, the picture
1.0 high), as thick limbs with anti-aliased edges: the player in cyan, the enemy in pink.
"""

import math

from make_hud import write_png

PLAYER = (80, 230, 255)
ENEMY = (255, 70, 150)
NIGHT = (14, 11, 24)

# Limbs as (from, to, width) with widths in picture units.
LIMBS = [
    ("neck", "hip", 0.085),
    ("shoulder", "elbow_b", 0.05), ("elbow_b", "hand_b", 0.044),
    ("hip", "knee_b", 0.062), ("knee_b", "foot_b", 0.052),
    ("hip", "knee_f", 0.062), ("knee_f", "foot_f", 0.052),
    ("shoulder", "elbow_f", 0.05), ("elbow_f", "hand_f", 0.044),
]
HEAD = 0.055


def pose(x, y, joints, flip=False, scale=1.0):
    """A pose's joints placed at (x, y) (the hip), facing right unless `flip`."""
    out = {}
    for name, (jx, jy) in joints.items():
        out[name] = (x + (-jx if flip else jx) * scale, y + jy * scale)
    return out


# Joints relative to the hip, for a figure facing right; "head" is the head's centre.
STANCES = {
    "guard": {"neck": (0.02, 0.26), "shoulder": (0.02, 0.24), "head": (0.04, 0.33),
              "elbow_f": (0.1, 0.16), "hand_f": (0.14, 0.25), "elbow_b": (-0.02, 0.14),
              "hand_b": (0.07, 0.21), "hip": (0, 0), "knee_f": (0.09, -0.14),
              "foot_f": (0.12, -0.3), "knee_b": (-0.07, -0.15), "foot_b": (-0.12, -0.3)},
    "aim": {"neck": (0.0, 0.26), "shoulder": (0.0, 0.24), "head": (0.01, 0.33),
            "elbow_f": (0.12, 0.23), "hand_f": (0.24, 0.24), "elbow_b": (0.1, 0.2),
            "hand_b": (0.22, 0.23), "hip": (0, 0), "knee_f": (0.06, -0.15),
            "foot_f": (0.08, -0.3), "knee_b": (-0.05, -0.15), "foot_b": (-0.09, -0.3)},
    "grab": {"neck": (0.05, 0.25), "shoulder": (0.05, 0.23), "head": (0.08, 0.31),
             "elbow_f": (0.17, 0.22), "hand_f": (0.27, 0.25), "elbow_b": (0.14, 0.14),
             "hand_b": (0.25, 0.2), "hip": (0, 0), "knee_f": (0.11, -0.12),
             "foot_f": (0.16, -0.3), "knee_b": (-0.08, -0.14), "foot_b": (-0.15, -0.3)},
    "strike": {"neck": (0.06, 0.25), "shoulder": (0.06, 0.23), "head": (0.09, 0.31),
               "elbow_f": (0.18, 0.25), "hand_f": (0.3, 0.28), "elbow_b": (-0.02, 0.16),
               "hand_b": (0.05, 0.22), "hip": (0, 0), "knee_f": (0.12, -0.13),
               "foot_f": (0.18, -0.3), "knee_b": (-0.09, -0.13), "foot_b": (-0.17, -0.3)},
    "knee": {"neck": (0.03, 0.26), "shoulder": (0.03, 0.24), "head": (0.06, 0.32),
             "elbow_f": (0.14, 0.2), "hand_f": (0.22, 0.26), "elbow_b": (0.12, 0.14),
             "hand_b": (0.2, 0.2), "hip": (0, 0), "knee_f": (0.16, 0.06),
             "foot_f": (0.1, -0.1), "knee_b": (-0.03, -0.15), "foot_b": (-0.06, -0.3)},
    "kick": {"neck": (-0.05, 0.25), "shoulder": (-0.05, 0.23), "head": (-0.06, 0.32),
             "elbow_f": (0.02, 0.15), "hand_f": (0.08, 0.22), "elbow_b": (-0.14, 0.16),
             "hand_b": (-0.18, 0.24), "hip": (0, 0), "knee_f": (0.15, 0.04),
             "foot_f": (0.3, 0.08), "knee_b": (-0.02, -0.15), "foot_b": (-0.04, -0.3)},
    "reel": {"neck": (-0.08, 0.24), "shoulder": (-0.08, 0.22), "head": (-0.13, 0.29),
             "elbow_f": (-0.1, 0.1), "hand_f": (-0.02, 0.06), "elbow_b": (-0.2, 0.2),
             "hand_b": (-0.28, 0.28), "hip": (0, 0), "knee_f": (0.06, -0.15),
             "foot_f": (0.09, -0.3), "knee_b": (-0.1, -0.13), "foot_b": (-0.14, -0.3)},
    "doubled": {"neck": (0.14, 0.16), "shoulder": (0.13, 0.15), "head": (0.21, 0.16),
                "elbow_f": (0.14, 0.03), "hand_f": (0.08, -0.03), "elbow_b": (0.1, 0.03),
                "hand_b": (0.04, -0.02), "hip": (0, 0), "knee_f": (0.05, -0.15),
                "foot_f": (0.06, -0.3), "knee_b": (-0.06, -0.14), "foot_b": (-0.1, -0.3)},
    "down": {"neck": (-0.27, -0.2), "shoulder": (-0.25, -0.2), "head": (-0.35, -0.21),
             "elbow_f": (-0.2, -0.28), "hand_f": (-0.1, -0.28), "elbow_b": (-0.33, -0.14),
             "hand_b": (-0.42, -0.13), "hip": (0, -0.24), "knee_f": (0.12, -0.2),
             "foot_f": (0.25, -0.27), "knee_b": (0.13, -0.27), "foot_b": (0.27, -0.29)},
    "thrown": {"neck": (-0.2, 0.06), "shoulder": (-0.19, 0.06), "head": (-0.28, 0.04),
               "elbow_f": (-0.16, -0.04), "hand_f": (-0.22, -0.1), "elbow_b": (-0.24, 0.14),
               "hand_b": (-0.3, 0.22), "hip": (0, 0.02), "knee_f": (0.13, 0.1),
               "foot_f": (0.26, 0.16), "knee_b": (0.12, 0.02), "foot_b": (0.25, 0.06)},
    "crouch": {"neck": (0.06, 0.2), "shoulder": (0.06, 0.18), "head": (0.1, 0.26),
               "elbow_f": (0.15, 0.12), "hand_f": (0.2, 0.2), "elbow_b": (0.04, 0.08),
               "hand_b": (0.12, 0.15), "hip": (0, 0), "knee_f": (0.14, -0.06),
               "foot_f": (0.14, -0.22), "knee_b": (-0.1, -0.12), "foot_b": (-0.2, -0.22)},
    "uppercut": {"neck": (0.03, 0.27), "shoulder": (0.03, 0.25), "head": (0.05, 0.34),
                 "elbow_f": (0.12, 0.24), "hand_f": (0.16, 0.38), "elbow_b": (-0.04, 0.15),
                 "hand_b": (0.03, 0.2), "hip": (0, 0), "knee_f": (0.08, -0.14),
                 "foot_f": (0.12, -0.3), "knee_b": (-0.07, -0.14), "foot_b": (-0.12, -0.3)},
    "lifted": {"neck": (-0.05, 0.27), "shoulder": (-0.05, 0.25), "head": (-0.09, 0.34),
               "elbow_f": (-0.14, 0.3), "hand_f": (-0.2, 0.38), "elbow_b": (-0.15, 0.22),
               "hand_b": (-0.24, 0.28), "hip": (0, 0.02), "knee_f": (0.04, -0.13),
               "foot_f": (0.04, -0.26), "knee_b": (-0.06, -0.12), "foot_b": (-0.07, -0.26)},
}


class Canvas:
    def __init__(self, width, height, background):
        self.w, self.h = width, height
        self.px = [[list(background) for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, color, coverage):
        if coverage <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        p = self.px[self.h - 1 - y][x]  # y up
        a = min(1.0, coverage) * (color[3] / 255 if len(color) > 3 else 1)
        for i in range(3):
            p[i] = p[i] * (1 - a) + color[i] * a
        p[3] = max(p[3], round(255 * a) if len(p) > 3 else 255)

    def capsule(self, a, b, width, color):
        """A segment from a to b (picture units) of `width`, with round ends."""
        s = self.h  # picture units to pixels
        ax, ay, bx, by = a[0] * s, a[1] * s, b[0] * s, b[1] * s
        r = width * s / 2
        x0, x1 = int(min(ax, bx) - r - 2), int(max(ax, bx) + r + 2)
        y0, y1 = int(min(ay, by) - r - 2), int(max(ay, by) + r + 2)
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1e-9
        for y in range(max(0, y0), min(self.h, y1 + 1)):
            for x in range(max(0, x0), min(self.w, x1 + 1)):
                cx, cy = x + 0.5, y + 0.5
                t = max(0.0, min(1.0, ((cx - ax) * dx + (cy - ay) * dy) / length2))
                d = math.hypot(cx - (ax + t * dx), cy - (ay + t * dy))
                self.blend(x, y, color, r + 0.5 - d)

    def disc(self, c, radius, color):
        self.capsule(c, c, radius * 2, color)

    def figure(self, joints, color):
        shade = tuple(int(v * 0.55) for v in color[:3]) + (255,)
        # The far limbs first and darker, so the figure reads in depth.
        for a, b, w in LIMBS:
            far = a.endswith("_b") or b.endswith("_b")
            self.capsule(joints[a], joints[b], w, shade if far else color + (255,))
        self.disc(joints["head"], HEAD, color + (255,))

    def floor(self, y, color):
        for x in range(self.w):
            for yy in range(0, int(y * self.h)):
                self.blend(x, yy, color, 1)

    def glow(self, cx, cy, radius, color, strength):
        """A soft light behind the fight."""
        s = self.h
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot((x + 0.5) / s - cx, (y + 0.5) / s - cy) / radius
                if d < 1:
                    self.blend(x, y, color, strength * (1 - d) ** 2)

    def burst(self, c, color, size=0.08):
        """The spark of a blow: a few short rays."""
        for k in range(8):
            ang = k * math.pi / 4 + 0.3
            a = (c[0] + math.cos(ang) * size * 0.35, c[1] + math.sin(ang) * size * 0.35)
            b = (c[0] + math.cos(ang) * size, c[1] + math.sin(ang) * size)
            self.capsule(a, b, 0.012, color)

    def rows(self):
        return [[tuple(int(round(v)) for v in p) for p in row] for row in self.px]


def picture(path, player, enemy, impact=None, width=320, height=240):
    """One takedown picture: the two figures over a lit floor, and the spark of a blow."""
    c = Canvas(width, height, NIGHT + (255,))
    aspect = width / height
    c.glow(aspect / 2, 0.55, 0.75, (120, 40, 160, 255), 0.7)
    c.floor(0.14, (30, 22, 48, 255))
    # The places are given for a square picture: a wider one centres them.
    dx = (aspect - 1) / 2
    c.figure(pose(enemy[1] + dx, enemy[2], STANCES[enemy[0]], flip=True), ENEMY)
    c.figure(pose(player[1] + dx, player[2], STANCES[player[0]]), PLAYER)
    if impact:
        c.burst((impact[0] + dx, impact[1]), (255, 240, 120, 255))
    write_png(path, width, height, c.rows())


# Each sequence: three pictures of (player stance, x, y), (enemy stance, x, y) and the spark.
SEQUENCES = [
    [  # the gun arm caught, a strike to the head, the enemy down
        (("grab", 0.4, 0.44), ("aim", 0.76, 0.44), (0.7, 0.69)),
        (("strike", 0.4, 0.44), ("reel", 0.76, 0.44), (0.72, 0.74)),
        (("guard", 0.36, 0.44), ("down", 0.62, 0.44), None),
    ],
    [  # a knee to the body, doubled over, thrown to the floor
        (("knee", 0.42, 0.44), ("doubled", 0.68, 0.44), (0.6, 0.5)),
        (("grab", 0.4, 0.44), ("doubled", 0.7, 0.44), None),
        (("strike", 0.36, 0.44), ("thrown", 0.76, 0.34), (0.64, 0.46)),
    ],
    [  # ducking under the gun, an uppercut, the enemy falls back
        (("crouch", 0.4, 0.38), ("aim", 0.76, 0.44), None),
        (("uppercut", 0.44, 0.44), ("lifted", 0.7, 0.46), (0.62, 0.8)),
        (("kick", 0.34, 0.44), ("down", 0.66, 0.44), (0.66, 0.3)),
    ],
]

# The poses shown faintly behind the puzzle, one figure each.
FIGHT_POSES = ["guard", "strike", "kick", "uppercut"]


def fight_pose(path, stance, size=192):
    c = Canvas(size, size, (0, 0, 0, 0))
    c.figure(pose(0.5, 0.45, STANCES[stance], scale=1.3), (255, 255, 255))
    write_png(path, size, size, c.rows())


def node(path, size=96):
    """A puzzle node: a dark disc in a white ring (the tint colours the ring)."""
    c = Canvas(size, size, (0, 0, 0, 0))
    c.disc((0.5, 0.5), 0.46, (255, 255, 255, 255))
    c.disc((0.5, 0.5), 0.38, (22, 18, 36, 255))
    write_png(path, size, size, c.rows())


def frame(path, width, height, border=4):
    """The play area's frame: a see-through dark field inside a neon border."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            edge = min(x, y, width - 1 - x, height - 1 - y)
            row.append((255, 70, 150, 255) if edge < border else (12, 9, 22, 150))
        rows.append(row)
    write_png(path, width, height, rows)


def cross(path, size=64):
    c = Canvas(size, size, (0, 0, 0, 0))
    c.capsule((0.28, 0.28), (0.72, 0.72), 0.12, (255, 255, 255, 255))
    c.capsule((0.28, 0.72), (0.72, 0.28), 0.12, (255, 255, 255, 255))
    write_png(path, size, size, c.rows())


def sequence_sprites():
    """The sprite names of each sequence's three pictures ("cqc/t<sequence><picture>")."""
    return [["cqc/t%d%d" % (s + 1, k + 1) for k in range(3)] for s in range(len(SEQUENCES))]


def make(sprite_dir, frames):
    """Writes every sprite into `sprite_dir`; `frames` maps a frame sprite's name to its size."""
    p = lambda name: "%s/%s.png" % (sprite_dir, name.split("/", 1)[1])
    for names, shots in zip(sequence_sprites(), SEQUENCES):
        for name, (player, enemy, impact) in zip(names, shots):
            picture(p(name), player, enemy, impact)
    for i, stance in enumerate(FIGHT_POSES):
        fight_pose(p("cqc/pose%d" % (i + 1)), stance)
    node(p("cqc/node"))
    cross(p("cqc/quit"))
    for name, (w, h) in frames.items():
        frame(p(name), w, h)
