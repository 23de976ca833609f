"""The tutorial's part of each HUD layout: one explanation panel per lesson, each beside the
control it explains with an arrow and a frame on that control, the skip and reload buttons.

make_hud.py calls write_prefabs(); the tutorial scene adds content/prefabs/HUD/Tutorial/<Layout>
to its copy of each layout as the child "Tutorial", where the director finds its panels by
name. Panels start hidden except the intro; the director shows one at a time.
"""

import os

DIRECTOR = "/TutorialManager"
MATCH = "/GameManager"
PLAYER = "/Player"

# panel name, text key, what it points at, the director step its continue button enters (None:
# the lesson ends when the player has done what it asks).
# A target is a HUD element's name, "Reload" (the tutorial's own button), "top" (something in
# the scene ahead of the player: a marker, the locator at the far edge, the aiming area),
# "enemy" (the panel follows the tutorial enemy) or None (a centred panel).
PANELS = [
    ("introPanel", "labelTutorialIntro", None, "IntroDone"),
    ("movePanel", "labelTutorialMove", "Analog Pad", "MoveIntroDone"),
    ("moveTipPanel", "labelTutorialMoveTip", "Analog Pad", "MoveOutroDone"),
    ("moveStopPanel", "labelTutorialMoveStop", "top", None),
    ("coverPanel", "labelTutorialCover", "top", None),
    ("coverExplanationPanel", "labelTutorialCoverExplanation", "top", "VaultTutorialIntroDone"),
    ("vaultPanel", "labelTutorialVault", "Vault", None),
    ("shootPanel", "labelTutorialShoot", "Aiming", "StartShootTutorial"),
    ("shootExplanationPanel", "labelTutorialShootExplanation", "Aiming", None),
    ("ammoCounterPanel", "labelTutorialAmmoCounter", "Ammo Counter", "StartReloadTutorialIntro"),
    ("reloadPanel", "labelTutorialReload", "Reload", None),
    ("automaticFirePanel", "labelTutorialAutomaticFire", "Primary Weapon", None),
    ("automaticFireShootPanel", "labelTutorialAutomaticFireShoot", "Aiming", None),
    ("pistolPanel", "labelTutorialPistol", "Secondary Weapon", None),
    ("armorPanel", "labelTutorialArmor", "Armor Icon", "StartAbilityTutorialIntro"),
    ("abilityPanel", "labelTutorialAbility", "Dodge Icon", None),
    ("locatorPanel", "labelTutorialLocator", "top", "StartEnemyAimIntro"),
    ("pursuitPanel", "labelTutorialPursuit", "top", None),
    ("enemyAimPanel", "labelTutorialEnemyAim", "enemy", "StartEnemyKillIntro"),
    ("killPanel", "labelTutorialKill", "enemy", None),
    ("symbolPanel", "labelTutorialSymbol", "enemy", "StartScoreIntro"),
    ("scorePanel", "labelTutorialScore", "Upper Score", "StartPauseTutorial"),
    ("pausePanel", "labelTutorialPause", "PauseButton", "StartFarewell"),
]

ENDINGS = [
    ("farewellPanel", "labelTutorialFarewell", "labelTutorialBackToMenu", "QuitTutorial"),
    ("goToGamePanel", "labelTutorialGoToGamePanel", "labelTutorialGoToGame", "GoToGame"),
]

ARROW = 34      # the arrow's size, canvas units
GAP = 10        # between a control and its arrow
FRAME = 6       # how far the frame stands out of the control
BORDER = 4


def write_prefabs(hud):
    """`hud` is the make_hud module, whose helpers and arrangements the panels share."""
    out = os.path.join(hud.PREFAB_DIR, "Tutorial")
    os.makedirs(out, exist_ok=True)
    for name, portrait, inverted, flipped in hud.LAYOUTS:
        hud.write_json(os.path.join(out, name + ".json"),
                       tutorial_part(hud, portrait, inverted, flipped))
    write_arrow_sprites(hud)


def tutorial_part(hud, portrait, inverted, flipped):
    places, frame = hud.arrangement(portrait, inverted)
    screen = hud.PORTRAIT if portrait else hud.LANDSCAPE
    places = dict(places)
    places["Aiming"] = ((0.5, 0.5), (frame[0], frame[1]), (frame[2], frame[3]))
    places.update(own_buttons(places, inverted, portrait))
    if flipped:
        places = {k: hud.mirror(v) for k, v in places.items()}
    w, h = screen
    panel_w = 480 if portrait else 440
    children = [skip_button(hud, places["Skip"]), reload_button(hud, places["Reload"])]
    for name, key, target, step in PANELS:
        if target == "enemy":
            children.append(enemy_panel(hud, name, key, step, panel_w))
        elif target in (None, "top"):
            children.append(free_panel(hud, name, key, step, panel_w, portrait, inverted,
                                       flipped, target == "top"))
        else:
            children.append(pointing_panel(hud, name, key, step, places[target], panel_w, w, h,
                                           stack_edge(places, target, w, h), places))
    for name, key, button_key, step in ENDINGS:
        children.append(ending_panel(hud, name, key, button_key, step, panel_w))
    part = hud.obj("Tutorial", [hud.stretch()], children)
    # The scene opens on the first lesson.
    intro = next(c for c in children if c["name"] == "introPanel")
    intro.pop("active", None)
    return part


def own_buttons(places, inverted, portrait):
    """The reload button over the ammunition counter; the skip button under (or over) the armour
    icon in portrait. A landscape screen is too short for the armour's lesson below the icon
    beside a skip button there, so the skip button goes beyond the reload button instead."""
    (ax, ay), (x, y), (cw, ch) = places["Ammo Counter"]
    s = 1 if ay == 0 else -1
    reload_ = ((ax, ay), (x, y + s * (ch / 2 + 10 + 26)), (cw, 52))
    (bx, by), (ix, iy), (bw, bh) = places["Armor Icon"]
    if portrait:
        t = -1 if by == 1 else 1
        skip = ((bx, by), (ix - 40, iy + t * (bh / 2 + 12 + 24)), (160, 48))
    else:
        skip = ((ax, ay), (ix - 40, reload_[1][1] + s * (26 + 10 + 24)), (160, 48))
    return {"Skip": skip, "Reload": reload_}


def skip_button(hud, place):
    anchor, pos, size = place
    b = hud.text_button("SkipButton", "labelTutorialSkip", "SkipCallback", pos, size,
                        color=hud.BUTTON, font=22, anchor=anchor)
    return b


def reload_button(hud, place):
    anchor, pos, size = place
    b = hud.text_button("ReloadButton", "labelHudReload", None, pos, size, color=hud.BUTTON,
                        font=22, anchor=anchor)
    b["components"][2]["onClick"] = [{"target": PLAYER, "component": "CharacterMotor",
                                      "method": "InputReload"}]
    return b


def body(hud, key, w, h, step):
    """The panel's box contents: its text, and a continue button when the step waits for one."""
    text_h = h - (80 if step else 20)
    parts = [hud.caption("Text", key, 22, hud.rect((0.5, 1), (0, -12 - text_h / 2),
                                                   (w - 36, text_h)),
                         bold=False, min_size=12, wrap=True)]
    if step:
        parts.append(continue_button(hud, "Continue", "labelTutorialContinue", step,
                                     (0, 12 + 26), (220, 52)))
    return parts


def continue_button(hud, name, key, step, pos, size):
    b = hud.text_button(name, key, None, pos, size, color=hud.ACCENT, font=22, anchor=(0.5, 0))
    b["components"][2]["onClick"] = [{"target": DIRECTOR, "component": "TutorialManager",
                                      "method": step}]
    return b


def box(hud, w, h, key, step, anchor, pos):
    # The box lets presses through to the game: lessons are played under it.
    return hud.obj("Box", [hud.rect(anchor, pos, (w, h)), hud.image(hud.PANEL)],
                   [hud.obj("Edge", [hud.rect((0.5, 1), (0, -2), (w, 4)),
                                     hud.image(hud.ACCENT)])] + body(hud, key, w, h, step))


def panel_height(step):
    # Low enough that a landscape free panel clears the controls under it.
    return 140 if step else 100


def arrow(hud, anchor, pos, up=True, direction=None):
    direction = direction or ("up" if up else "down")
    return hud.obj("Arrow", [hud.rect(anchor, pos, (ARROW, ARROW)),
                             hud.image(hud.ACCENT, "hud/arrow_" + direction)])


def highlight(hud, place):
    """A frame around the control the panel explains."""
    anchor, pos, (cw, ch) = place
    fw, fh = cw + 2 * FRAME, ch + 2 * FRAME
    bar = lambda n, p, s: hud.obj(n, [hud.rect((0.5, 0.5), p, s), hud.image(hud.CYAN)])
    return hud.obj("Highlight", [hud.rect(anchor, pos, (fw, fh))], [
        bar("Top", (0, fh / 2 - BORDER / 2), (fw, BORDER)),
        bar("Bottom", (0, -fh / 2 + BORDER / 2), (fw, BORDER)),
        bar("Left", (-fw / 2 + BORDER / 2, 0), (BORDER, fh)),
        bar("Right", (fw / 2 - BORDER / 2, 0), (BORDER, fh)),
    ])


def stack_edge(places, target, sw, sh):
    """How far from its edge of the screen the controls stacked with `target` reach: the box
    goes beyond them, so it never covers a control."""
    (ax, ay), (x, y), (cw, ch) = places[target]
    cx, cy = ax * sw + x, ay * sh + y
    from_bottom = cy < sh / 2
    edge = cy + ch / 2 if from_bottom else cy - ch / 2
    for name, ((bx, by), (px, py), (w, h)) in places.items():
        if name == "Aiming" or by != ay:
            continue
        ox, oy = bx * sw + px, by * sh + py
        if abs(ox - cx) * 2 >= w + cw:  # not in the target's column
            continue
        edge = max(edge, oy + h / 2) if from_bottom else min(edge, oy - h / 2)
    return edge


def pointing_panel(hud, name, key, step, place, pw, sw, sh, edge, places):
    """The box beyond the controls stacked with the one it explains, on the side towards the
    middle of the screen, an arrow from it towards the control and a frame on the control.
    Everything is anchored where the control is, so they move together when the window's
    shape changes. The box narrows to keep clear of the controls beside it."""
    (ax, ay), (x, y), (cw, ch) = place
    ph = panel_height(step)
    # Absolute centre of the control in the reference resolution (y up).
    cx, cy = ax * sw + x, ay * sh + y
    margin = 12
    blocks = obstacles(places, sw, sh)
    rel = lambda px, py: (px - ax * sw, py - ay * sh)
    if ch > sh * 0.4:
        # The aiming frame: the box sits inside its upper part, the arrow points down into it.
        box_cy = cy + ch / 2 - 12 - ph / 2
        arrow_y = box_cy - ph / 2 - ARROW / 2 + 2
        box_cx = min(max(cx, margin + pw / 2), sw - margin - pw / 2)
        pointer = arrow(hud, (ax, ay), rel(cx, arrow_y), up=False)
    else:
        # A control in the upper half gets its panel below it, one in the lower half above it.
        points_up = cy > sh / 2
        s = -1 if points_up else 1
        arrow_y = edge + s * (GAP + ARROW / 2)
        box_cy = arrow_y + s * (ARROW / 2 + ph / 2 - 2)
        box_cx = min(max(cx, margin + pw / 2), sw - margin - pw / 2)
        x0, x1 = clear_span(box_cx - pw / 2, box_cx + pw / 2, box_cy, ph, cx, blocks)
        if (x1 - x0 >= MIN_BOX_W and box_cy + ph / 2 <= sh - STATUS_ROW
                and box_cy - ph / 2 >= STATUS_ROW):
            box_cx, pw = (x0 + x1) / 2, x1 - x0
            pointer = arrow(hud, (ax, ay), rel(cx, arrow_y),
                            direction="up" if points_up else "down")
        else:
            # No room beyond the stack (a landscape screen): the box goes beside the cluster,
            # towards the middle, level with the control, and the arrow points sideways.
            left = cx > sw / 2
            side = cluster_side(places, place, sw, sh, left)
            s = -1 if left else 1
            arrow_x = side + s * (GAP + ARROW / 2)
            near = arrow_x + s * (ARROW / 2 - 2)
            # Level with the control, clear of the status row on the far edge.
            low = margin if cy < sh / 2 else STATUS_ROW
            high = sh - (STATUS_ROW if cy < sh / 2 else margin)
            box_cy = min(max(cy, low + ph / 2), high - ph / 2)
            far = near + s * min(pw, 400)
            x0, x1 = clear_span(min(near, far), max(near, far), box_cy, ph, cx, blocks)
            box_cx, pw = (x0 + x1) / 2, x1 - x0
            pointer = arrow(hud, (ax, ay), rel(arrow_x, cy), direction="right" if left else "left")
    box_rect = (box_cx - pw / 2, box_cy - ph / 2, box_cx + pw / 2, box_cy + ph / 2)
    hit = [n for n, r in blocks if overlaps(box_rect, r)]
    if pw < MIN_BOX_W or hit:
        raise SystemExit(f"tutorial panel {name}: no room for its box "
                         f"({pw:.0f} units wide, covering {hit})")
    children = [
        highlight(hud, place),
        pointer,
        box(hud, pw, ph, key, step, (ax, ay), rel(box_cx, box_cy)),
    ]
    return hud.obj(name, [hud.stretch()], children, active=False)


# The narrowest box that still holds its continue button and a line of text.
MIN_BOX_W = 240


def obstacles(places, sw, sh):
    """The controls a lesson's box keeps clear of, as (name, (x0, y0, x1, y1)). The aiming frame
    is the scene's own area, where the boxes about the scene sit; the enemies-left counter is
    hidden outside the kill-all mode."""
    out = []
    for name, ((bx, by), (px, py), (w, h)) in places.items():
        if name in ("Aiming", "EnemiesLeft"):
            continue
        ox, oy = bx * sw + px, by * sh + py
        out.append((name, (ox - w / 2, oy - h / 2, ox + w / 2, oy + h / 2)))
    return out


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def clear_span(x0, x1, cy, ph, towards, blocks):
    """The part of [x0, x1] that a box of height `ph` centred at `cy` keeps, a gap away from
    every control in its band: a control on the far side of `towards` (the centre of what the
    box explains) cuts the box's far end, one on the near side its near end."""
    for _, (bx0, by0, bx1, by1) in blocks:
        if not (by0 < cy + ph / 2 and cy - ph / 2 < by1 and bx0 < x1 and x0 < bx1):
            continue
        if (bx0 + bx1) / 2 > towards:
            x1 = min(x1, bx0 - GAP)
        else:
            x0 = max(x0, bx1 + GAP)
    return x0, x1


# Units along the top and bottom edges that the status row and the skip button take.
STATUS_ROW = 96


def cluster_side(places, place, sw, sh, left):
    """The inner edge of the corner cluster that holds `place`: the controls on the same edge
    and the same side of the screen."""
    (ax, ay), (x, y), (cw, ch) = place
    cx = ax * sw + x
    edge = cx - cw / 2 if left else cx + cw / 2
    for name, ((bx, by), (px, py), (w, h)) in places.items():
        if name == "Aiming" or by != ay:
            continue
        ox = bx * sw + px
        # The middle of the edge (the score) belongs to neither corner.
        if ox == sw / 2 or (ox > sw / 2) != (cx > sw / 2):
            continue
        edge = min(edge, ox - w / 2) if left else max(edge, ox + w / 2)
    return edge


def free_panel(hud, name, key, step, pw, portrait, inverted, flipped, points_up):
    """A box that explains something in the scene. In portrait it sits across the top (under
    the status row when it is there), pointing up into the scene ahead of the player when
    `points_up`; in landscape it sits in the corner on the pad's side, away from the player in
    the middle of the screen, beside the status row's buttons."""
    ph = panel_height(step)
    if portrait:
        # Clear of the status row and the skip button under it.
        top = 24 if inverted else 164
        y = -(top + (ARROW if points_up else 0) + ph / 2)
        children = [box(hud, pw, ph, key, step, (0.5, 1), (0, y))]
        if points_up:
            children.insert(0, arrow(hud, (0.5, 1), (0, -(top + ARROW / 2 - 2)), up=True))
        return hud.obj(name, [hud.stretch()], children, active=False)
    ax, ay = (1 if flipped else 0), (0 if inverted else 1)
    sx, sy = (-1 if flipped else 1), (1 if inverted else -1)
    pos = (sx * (16 + pw / 2), sy * (LANDSCAPE_EDGE + ph / 2))
    return hud.obj(name, [hud.stretch()], [box(hud, pw, ph, key, step, (ax, ay), pos)],
                   active=False)


# Units between a landscape free panel and its edge: past the pause button's row.
LANDSCAPE_EDGE = 84


def enemy_panel(hud, name, key, step, pw):
    """Placed by the director on the enemy's feet every frame: the arrow's tip is the panel's
    own position, the box hangs below it, towards the player."""
    ph = panel_height(step)
    w = min(pw, 360)
    return hud.obj(name, [hud.rect((0, 0), (0, 0), (0, 0))], [
        arrow(hud, (0.5, 0.5), (0, -ARROW / 2), up=True),
        box(hud, w, ph, key, step, (0.5, 0.5), (0, -(ARROW + ph / 2 - 2))),
    ], active=False)


def ending_panel(hud, name, key, button_key, step, pw):
    ph = 200
    text_h = ph - 100
    children = [
        hud.obj("Dim", [hud.rect((0.5, 0.5), (0, 0), (4000, 4000)), hud.image(hud.DIM, raycast=True)]),
        hud.obj("Box", [hud.rect((0.5, 0.5), (0, 0), (pw, ph)), hud.image(hud.PANEL, raycast=True)], [
            hud.obj("Edge", [hud.rect((0.5, 1), (0, -2), (pw, 4)), hud.image(hud.ACCENT)]),
            hud.caption("Text", key, 26, hud.rect((0.5, 1), (0, -16 - text_h / 2),
                                                  (pw - 40, text_h)),
                        bold=True, min_size=12, wrap=True),
            continue_button(hud, "Button", button_key, step, (0, 16 + 30), (280, 60)),
        ]),
    ]
    return hud.obj(name, [hud.stretch()], children, active=False)


def write_arrow_sprites(hud):
    # A triangle pointing up; the others are it turned.
    def up(u, v):
        return 0.1 <= v <= 0.9 and abs(u - 0.5) <= (0.9 - v) * 0.5

    turns = {"up": lambda u, v: (u, v), "down": lambda u, v: (u, 1 - v),
             "right": lambda u, v: (v, u), "left": lambda u, v: (v, 1 - u)}
    for name, turn in turns.items():
        hud.shape_sprite(os.path.join(hud.SPRITE_DIR, f"arrow_{name}.png"), 48, 48,
                         lambda u, v, t=turn: up(*t(u, v)))
