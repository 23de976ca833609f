"""What each character wears: the hero's outfit, and the enemies' by type (outfit and build) and
by rank (a colour and a shape cue).

Every character is lit like the club, with a little light of its own and a rim light along its
silhouette, so that it stands out from the floor whatever the floor's colour under it: the test
tests/game/characters measures the contrast from screenshots.

Rank colours run light grey, azure, yellow, dark red, violet: apart on the blue-yellow
axis and in lightness, which is what a deuteranope (green-blind) still sees, under the club's
purple light too (the test checks the distance in a simulation of that sight). The rank's cloth
gives off more of its own light than the rest, so its hue holds under coloured lights. Each
rank adds a shape on top: nothing (Private), a cap
(Specialist), shoulder plates (Corporal), a helmet (Sergeant), a helmet, shoulder plates and a
chest plate (Veteran).
"""
import humanoid

RANKS = ["Private", "Specialist", "Corporal", "Sergeant", "Veteran"]
RANK_COLOURS = [
    (0.80, 0.80, 0.80),
    (0.15, 0.50, 1.00),
    (1.00, 0.85, 0.10),
    (0.60, 0.12, 0.05),
    (0.28, 0.06, 0.56),
]

GLOW = 0.25  # share of its own colour a character's cloth gives off
RIM = (0.45, 0.45, 0.5)
OUTLINE = [1.0, 1.0, 1.0, 0.04]  # white, 40 mm wide: about two pixels from the follow camera


def mat(colour, glow=GLOW, rim=RIM):
    c = [round(v, 3) for v in colour]
    return {"color": c + [1], "emission": [round(v * glow, 3) for v in c], "rim": list(rim),
            "outline": OUTLINE}


# Guns: dark steel, outlined like the bodies that hold them.
GUN_METAL = {"color": [0.2, 0.21, 0.24, 1], "outline": OUTLINE}

SKIN = (0.96, 0.76, 0.62)
DARK_SKIN = (0.72, 0.5, 0.36)

HERO_BUILD = humanoid.Build(height=1.0, girth=0.95, shoulders=1.0, limbs=0.95)
HERO_RIM = (0.3, 0.7, 0.9)


def hero():
    suit = mat((0.3, 0.55, 1.0), rim=HERO_RIM)
    return {"skin": mat(SKIN, rim=HERO_RIM), "hair": mat((0.95, 0.8, 0.45), rim=HERO_RIM),
            "top": suit, "sleeves": suit, "forearms": suit,
            "hands": mat(SKIN, rim=HERO_RIM), "legs": mat((0.22, 0.3, 0.6), rim=HERO_RIM),
            "shoes": mat((0.9, 0.9, 0.95), rim=HERO_RIM)}


def hero_extras():
    return {"Chest": [humanoid.part("Collar", "Box", mat((0.95, 0.95, 1.0), rim=HERO_RIM),
                                    (0, 0.22, 0.06), (0.2, 0.05, 0.12))]}


def motor_bones():
    return {"HitBone": humanoid.bone_path("Spine"),
            "RecoilBone": humanoid.bone_path("RightUpperArm")}


# ---------------------------------------------------------------- enemies by type

TYPE_BUILDS = {
    "Thug": humanoid.Build(height=0.97, girth=1.3, shoulders=1.18, limbs=1.25),
    "Henchman": humanoid.Build(height=1.0, girth=1.0, shoulders=1.0, limbs=1.0),
    "Bodyguard": humanoid.Build(height=1.07, girth=1.18, shoulders=1.12, limbs=1.1),
    "Officer": humanoid.Build(height=1.03, girth=0.88, shoulders=0.95, limbs=0.9),
    "Soldier": humanoid.Build(height=1.0, girth=1.06, shoulders=1.05, limbs=1.05),
}


RANK_GLOW = 0.45


def enemy_outfit(type_name, rank_index):
    rank = mat(RANK_COLOURS[rank_index], glow=RANK_GLOW)
    skin = mat(DARK_SKIN if type_name in ("Bodyguard", "Soldier") else SKIN)
    o = {"skin": skin, "hands": skin, "top": rank, "sleeves": rank, "forearms": rank}
    if type_name == "Thug":  # a vest over bare arms, jeans, white trainers, a shaved head
        o.update(sleeves=skin, forearms=skin, hair=mat((0.35, 0.25, 0.2)),
                 legs=mat((0.35, 0.48, 0.75)), shoes=mat((0.95, 0.95, 0.95)))
    elif type_name == "Henchman":  # a suit in the rank's colour, grey trousers
        o.update(hair=mat((0.3, 0.2, 0.12)), legs=mat((0.45, 0.45, 0.5)),
                 shoes=mat((0.2, 0.15, 0.12)), hands=skin)
    elif type_name == "Bodyguard":  # big, close-cropped, dark trousers, gloves
        o.update(hair=mat((0.12, 0.1, 0.1)), legs=mat((0.3, 0.3, 0.36)),
                 shoes=mat((0.15, 0.15, 0.15)), hands=mat((0.2, 0.2, 0.22)))
    elif type_name == "Officer":  # a long coat, light trousers, grey hair
        o.update(hair=mat((0.75, 0.75, 0.75)), legs=mat((0.62, 0.58, 0.5)),
                 shoes=mat((0.25, 0.2, 0.15)))
    else:  # Soldier: fatigues and boots
        o.update(hair=mat((0.2, 0.15, 0.1)), legs=mat((0.5, 0.56, 0.34)),
                 shoes=mat((0.3, 0.25, 0.18)))
    return o


def type_extras(type_name, rank_index):
    rank = mat(RANK_COLOURS[rank_index], glow=RANK_GLOW)
    black = mat((0.08, 0.08, 0.1), glow=0)
    p = humanoid.part
    if type_name == "Thug":
        return {"Chest": [p("Chain", "Box", mat((1.0, 0.85, 0.3)), (0, 0.2, 0.13), (0.16, 0.03, 0.03))]}
    if type_name == "Henchman":
        return {"Chest": [p("Tie", "Box", black, (0, 0.06, 0.125), (0.05, 0.26, 0.02)),
                          p("Shirt", "Box", mat((0.95, 0.95, 0.95)), (0, 0.17, 0.115), (0.12, 0.1, 0.02))]}
    if type_name == "Bodyguard":
        return {"Head": [p("Shades", "Box", black, (0, 0.14, 0.11), (0.2, 0.05, 0.03)),
                         p("Earpiece", "Box", black, (-0.115, 0.1, 0), (0.02, 0.05, 0.03))]}
    if type_name == "Officer":
        return {"Hips": [p("Coat Tail", "Box", rank, (0, -0.2, -0.02), (0.38, 0.48, 0.26))],
                "Chest": [p("Lapels", "Box", black, (0, 0.12, 0.125), (0.14, 0.18, 0.02))]}
    return {"Chest": [p("Pack", "Box", mat((0.4, 0.45, 0.28)), (0, 0.05, -0.2), (0.3, 0.32, 0.14))],
            "Spine": [p("Belt", "Box", black, (0, 0.0, 0), (0.36, 0.05, 0.23))]}


def rank_extras(rank_index):
    rank = mat(RANK_COLOURS[rank_index], glow=RANK_GLOW)
    steel = mat((0.55, 0.58, 0.62))
    p = humanoid.part
    out = {}

    def add(bone, *parts):
        out.setdefault(bone, []).extend(parts)

    if rank_index == 1:  # a cap with its peak to the front
        add("Head", p("Cap", "Sphere", rank, (0, 0.19, -0.01), (0.25, 0.14, 0.25)),
            p("Peak", "Box", rank, (0, 0.18, 0.14), (0.2, 0.025, 0.12)))
    if rank_index in (2, 4):  # armour plates on the shoulders
        for side, x in (("Left", -1), ("Right", 1)):
            add(f"{side}UpperArm", p("Plate", "Box", steel if rank_index == 4 else rank,
                                     (0.02 * x, 0.0, 0), (0.16, 0.07, 0.18), (0, 0, -20 * x)))
    if rank_index >= 3:  # a helmet
        add("Head", p("Helmet", "Sphere", rank, (0, 0.17, -0.01), (0.29, 0.22, 0.3)),
            p("Helmet Rim", "Cylinder", rank, (0, 0.13, -0.01), (0.3, 0.012, 0.31)))
    if rank_index == 4:  # a chest plate
        add("Chest", p("Chest Plate", "Box", steel, (0, 0.1, 0.13), (0.34, 0.26, 0.04)))
    return out
