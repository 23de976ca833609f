#!/usr/bin/env python3
"""Writes the front end's scenes: the splash, the main menu, the loading screen and the tips
loading screen, plus the shader collections the loading screens warm up.

    python3 tools/frontend/make_frontend.py            # from anywhere

Every screen is one canvas tree that serves both orientations: an element that must move when
the screen turns carries an OrientationLayout with its portrait and landscape placements
(canvas units of a 540 x 960 or 960 x 540 reference screen). Panels that the keyboard and a
gamepad work carry a NavigationScope naming their back button.

Outputs (commit them together with this script):
    content/scenes/Splash.json, MenuScene.json, LoadingScene.json, TipsLoadingScene.json
    content/shaders/Base.json, content/shaders/nightclub1.json
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "hud"))
from make_hud import (ACCENT, BUTTON, CYAN, DIM, INK, MUTED, PANEL, caption, image,  # noqa: E402
                      label, numbers, obj, rect, stretch, text, write_json)

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SCENES = os.path.join(ROOT, "content", "scenes")
SHADERS = os.path.join(ROOT, "content", "shaders")

TIPS = 30
MENU = "/MenuManager"
SETUP = "/MenuCanvas/LevelSelection"
BACKGROUND = [0.03, 0.02, 0.05, 1]
PAGE = PANEL[:3] + [1]  # a page over a panel hides the panel's buttons entirely


# ---------------------------------------------------------------- helpers

def placed(portrait, landscape):
    """An OrientationLayout: each placement is (anchor, centre offset, size)."""
    (pa, pp, ps), (la, lp, ls) = portrait, landscape
    return {"type": "OrientationLayout",
            "portraitAnchorMin": numbers(pa), "portraitAnchorMax": numbers(pa),
            "portraitPosition": numbers(pp), "portraitSize": numbers(ps),
            "landscapeAnchorMin": numbers(la), "landscapeAnchorMax": numbers(la),
            "landscapePosition": numbers(lp), "landscapeSize": numbers(ls)}


def call(target, component, method, argument=None):
    c = {"target": target, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def tinted_button(calls):
    return {"type": "Button", "onClick": calls}


def menu_button(name, key, calls, portrait, landscape=None, color=BUTTON, font=26, group=False,
                active=True):
    """A text button; `portrait` and `landscape` are (anchor, centre, size)."""
    landscape = landscape or portrait
    components = [rect(portrait[0], portrait[1], portrait[2]), placed(portrait, landscape),
                  image(color, raycast=True), tinted_button(calls)]
    if group:
        components.append({"type": "CanvasGroup"})
    w = min(portrait[2][0], landscape[2][0])
    return obj(name, components, [
        obj("Label", [stretch(), text(font, bold=True, min_size=12), label(key)])], active=active)


def fixed_text(name, value, size, r, bold=False, color=None, align="MiddleCenter", wrap=False,
               min_size=10):
    return obj(name, [r, text(size, value, bold=bold, color=color, align=align, wrap=wrap,
                              min_size=min_size)])


OFFSET = 5.5  # the menu's cameraOffset: world units between the panels' places


def world_panel(x):
    """The panel stands at camera x `x`: the menu's camera slides carry it across the screen."""
    return {"type": "WorldPanel", "worldX": x, "unitsPerScreen": OFFSET}


def scope(back=None, priority=0):
    """Escape and a pad's back press `back` while this panel leads."""
    c = {"type": "NavigationScope", "priority": priority}
    if back:
        c["backButton"] = back
    return c


def camera(position=(0, 0, -1), rotation=(0, 0, 0)):
    return {"name": "Main Camera", "tag": "MainCamera",
            "transform": {"position": list(position), "rotation": list(rotation)},
            "components": [{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3,
                            "farClipPlane": 60, "backgroundColor": BACKGROUND}]}


def analytics():
    return {"name": "AnalyticsManager", "tag": "AnalyticsManager",
            "components": [{"type": "AnalyticsManager"}, {"type": "SocialEventManager"}]}


def event_system():
    return {"name": "EventSystem", "components": [{"type": "EventSystem"}]}


def canvas(name, children, order=0, active=True):
    return obj(name, [stretch(), {"type": "Canvas", "sortingOrder": order},
                      {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                       "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5}],
               children, active=active)


def box(name, color, at, children=None, raycast=False, active=True, extra=()):
    """A coloured rect; `at` is (portrait, landscape) placements."""
    p, l = at
    return obj(name, [rect(p[0], p[1], p[2]), placed(p, l), image(color, raycast=raycast)]
               + list(extra), children, active=active)


def title(key, at, size=44, color=ACCENT):
    p, l = at
    return obj("Title", [rect(p[0], p[1], p[2]), placed(p, l),
                         text(size, bold=True, color=color), label(key)])


# ---------------------------------------------------------------- the club behind the menu

def backdrop():
    """A wall of the club facing the camera, with a neon sign behind each panel position."""
    def cube(name, pos, scale, material):
        return {"name": name, "transform": {"position": list(pos), "scale": list(scale)},
                "components": [{"type": "MeshRenderer", "mesh": "Box", "material": material}]}
    parts = [
        {"name": "Lighting", "components": [{"type": "RenderSettings",
                                             "ambientColor": [0.25, 0.2, 0.34, 1], "fog": True,
                                             "fogColor": BACKGROUND, "fogStart": 10,
                                             "fogEnd": 30}]},
        cube("Back Wall", (0, 0, 7), (30, 12, 0.5), "ClubWall"),
        cube("Floor", (0, -3.2, 3), (30, 0.2, 10), "ClubFloor"),
    ]
    signs = [(-5.5, "NeonCyan", "NeonViolet"), (0, "NeonPink", "NeonAmber"),
             (5.5, "NeonViolet", "NeonCyan")]
    for i, (x, a, b) in enumerate(signs):
        parts.append({"name": f"Sign {i + 1}", "transform": {"position": [x, 0, 6.7]},
                      "children": [cube("Top", (0, 3.3, 0), (3.7, 0.1, 0.05), a),
                                   cube("Bottom", (0, -3.1, 0), (3.7, 0.1, 0.05), a),
                                   cube("Left", (-1.8, 0.1, 0), (0.1, 6.4, 0.05), b),
                                   cube("Right", (1.8, 0.1, 0), (0.1, 6.4, 0.05), b)]})
    return {"name": "Backdrop", "children": parts}


# ---------------------------------------------------------------- splash

def splash_scene():
    ui = canvas("SplashCanvas", [
        obj("Background", [stretch(), image(PANEL)]),
        fixed_text("GameTitle", "LAST CALL", 72, rect((0.5, 0.5), (0, 80), (500, 110)), bold=True,
                   color=ACCENT),
        caption("Tagline", "labelSplashTagline", 26, rect((0.5, 0.5), (0, -6), (500, 40)),
                bold=False, color=CYAN),
        caption("Loading", "labelSplashLoading", 22, rect((0.5, 0), (0, 80), (400, 40)),
                bold=False, color=MUTED),
    ])
    return {"objects": [
        camera(),
        analytics(),
        {"name": "SplashManager", "components": [{"type": "SplashManager"},
                                                 {"type": "FadingScene"}]},
        event_system(),
        ui,
    ]}


# ---------------------------------------------------------------- main menu

MAIN_BUTTONS = [
    # name, label key, callback (MenuManager), argument
    ("PlayButton", "labelMainMenuPlay", "LevelSelectionCallback", None),
    ("TutorialButton", "labelMainMenuTutorial", "TutorialCallback", 0),
    ("SettingsButton", "labelMainMenuSettings", "SettingsCallback", None),
    ("ExtrasButton", "labelMainMenuExtras", "ExtrasCallback", None),
    ("SafehouseButton", "labelMainMenuSafehouse", "SafehouseCallback", None),
    ("CalibrationButton", "labelMainMenuCalibration", "CalibrationCallback", None),
    ("RankingsButton", "labelMainMenuRankings", "LeaderboardsCallback", None),
    ("AchievementsButton", "labelMainMenuAchievements", "AchievementsCallback", None),
    ("QuitButton", "labelMainMenuQuit", "QuitCallback", None),
]


def main_menu():
    children = [
        fixed_text("GameTitle", "LAST CALL", 64, rect((0.5, 1), (0, -96), (500, 90)), bold=True,
                   color=ACCENT),
    ]
    children[0]["components"].append(placed(((0.5, 1), (0, -96), (500, 90)),
                                            ((0.5, 1), (0, -62), (500, 80))))
    for i, (name, key, method, arg) in enumerate(MAIN_BUTTONS):
        portrait = ((0.5, 1), (0, -200 - i * 78), (320, 64))
        # Landscape: two columns under the title, the last button alone in the middle.
        col, row = (i % 2, i // 2) if i < 8 else (0.5, 4)
        landscape = ((0.5, 1), (-135 + col * 270, -150 - row * 72), (250, 60))
        color = ACCENT if i == 0 else BUTTON
        children.append(menu_button(name, key, [call(MENU, "MenuManager", method, arg)],
                                    portrait, landscape, color=color, font=24, group=True))
    return obj("MainMenu", [stretch(), scope(), world_panel(0)],
               children)


def setup_panel():
    """The match setup: the level picture and name, the mode and difficulty, start and rankings."""
    def at(p, l):
        return (p, l)
    setup_call = lambda m: [call(SETUP, "GameSetupManager", m)]
    stage = at(((0.5, 1), (0, -270), (440, 248)), ((0, 0.5), (250, 40), (440, 248)))
    children = [
        obj("Background", [stretch(), image(PANEL, raycast=True)]),
        title("labelSetupTitle", at(((0.5, 1), (0, -70), (440, 60)), ((0.5, 1), (0, -44), (700, 56)))),
        box("Stage", [0, 0, 0, 1], stage, [
            obj("StageImage", [stretch(), image([1, 1, 1, 1], preserve=True)]),
            box("LockedStageImage", [0, 0, 0, 0.7], at(((0.5, 0.5), (0, 0), (440, 248)),
                                                        ((0.5, 0.5), (0, 0), (440, 248))), [
                caption("LockedText", "labelGalleryLocked", 40, rect((0.5, 0.5), (0, 0), (400, 60)),
                        color=ACCENT)], active=False),
        ]),
        menu_button("PreviousLevel", "labelSetupPrevious", setup_call("CycleLevelBackward"),
                    ((0.5, 1), (-195, -430), (72, 56)), ((0, 0.5), (70, -130), (80, 56))),
        obj("StageName", [rect((0.5, 1), (0, -430), (300, 56)),
                          placed(((0.5, 1), (0, -430), (300, 56)), ((0, 0.5), (250, -130), (260, 56))),
                          text(30, bold=True, color=INK)]),
        menu_button("NextLevel", "labelSetupNext", setup_call("CycleLevelForward"),
                    ((0.5, 1), (195, -430), (72, 56)), ((0, 0.5), (430, -130), (80, 56))),
    ]
    rows = [("Mode", "labelSetupMode", "ToggleGameMode", "GameModeStatus"),
            ("Difficulty", "labelSetupDifficulty", "ToggleDifficulty", "DifficultyStatus")]
    for i, (name, key, method, status) in enumerate(rows):
        p = ((0.5, 1), (0, -520 - i * 84), (440, 70))
        l = ((1, 0.5), (-250, 150 - i * 90), (420, 70))
        children.append(obj(name + "Button", [rect(*p), placed(p, l), image(BUTTON, raycast=True),
                                              tinted_button(setup_call(method))], [
            obj("Caption", [rect((0, 0.5), (100, 0), (180, 60)), text(20, color=MUTED, min_size=10),
                            label(key)]),
            obj(status, [rect((1, 0.5), (-120, 0), (220, 60)), text(26, bold=True, color=CYAN,
                                                                   min_size=12),
                         label("labelDifficultyEasy")]),
        ]))
    actions = [("StartButton", "labelSetupStart", [call(MENU, "MenuManager", "PlayCallback")],
                ((0.5, 0), (0, 268), (320, 64)), ((1, 0.5), (-250, -40), (320, 72)), ACCENT),
               ("RankingsButton", "labelSetupRankings",
                [call(MENU, "MenuManager", "LeaderboardsCallback")],
                ((0.5, 0), (0, 190), (320, 64)), ((1, 0.5), (-250, -124), (320, 64)), BUTTON),
               ("BackButton", "labelBack", [call(MENU, "MenuManager", "LeaveLevelSelectionCallback")],
                ((0.5, 0), (0, 112), (320, 64)), ((1, 0.5), (-250, -208), (320, 64)), BUTTON)]
    for name, key, calls, p, l, color in actions:
        children.append(menu_button(name, key, calls, p, l, color=color))
    levels = obj("Levels", [], [
        obj("Nightclub", [{"type": "GameLevelDescription", "levelValue": "XYCLUB",
                           "levelImage": "frontend/level_nightclub", "levelName": "XY CLUB",
                           "levelScene": "Nightclub 1", "sceneName": "Nightclub 1"}]),
        obj("Rooftop", [{"type": "GameLevelDescription", "levelValue": "NULL",
                         "levelImage": "frontend/level_locked", "levelName": "ROOFTOP",
                         "levelScene": None, "sceneName": ""}]),
    ])
    children.append(levels)
    base = SETUP
    manager = {"type": "GameSetupManager",
               "difficultyStatus": base + "/DifficultyButton/DifficultyStatus",
               "gameModeStatus": base + "/ModeButton/GameModeStatus",
               "stageImage": base + "/Stage/StageImage",
               "lockedStageImage": base + "/Stage/LockedStageImage",
               "stageName": base + "/StageName",
               # Entry 1 is the default selection: the nightclub.
               "availableLevels": [base + "/Levels/Rooftop", base + "/Levels/Nightclub"],
               "tutorialLevel": "Tutorial",
               "startButton": base + "/StartButton",
               "rankingsButton": base + "/RankingsButton"}
    return obj("LevelSelection", [stretch(), manager, world_panel(0),
                                  scope(back=base + "/BackButton")],
               children, active=False)


def side_panel(name, key, children, back, active=False, priority=0):
    return obj(name, [stretch(), scope(back=back, priority=priority)], [
        title(key, (((0.5, 1), (0, -90), (500, 64)), ((0.5, 1), (0, -50), (800, 60)))),
    ] + children, active=active)


EXTRAS_BUTTONS = [
    ("CreditsButton", "labelExtrasCredits", "CreditsCallback"),
    ("GalleryButton", "labelExtrasGallery", "GalleryCallback"),
    ("HelpButton", "labelExtrasHelp", "HelpCallback"),
    ("PrivacyButton", "labelExtrasPrivacy", "PrivacyCallback"),
    ("SupporterButton", "labelExtrasSupporter", "SupporterPageCallback"),
    ("BackButton", "labelBack", "BackCallback"),
]


def extras_panel():
    children = []
    for i, (name, key, method) in enumerate(EXTRAS_BUTTONS):
        p = ((0.5, 1), (0, -220 - i * 84), (340, 68))
        l = ((0.5, 0.5), (-170 + (i % 2) * 340, 120 - (i // 2) * 96), (300, 72))
        children.append(menu_button(name, key, [call(MENU, "MenuManager", method)], p, l,
                                    color=ACCENT if name == "BackButton" else BUTTON, group=True))
    panel = side_panel("Extras", "labelMainMenuExtras", children,
                       back="/MenuCanvas/Extras/BackButton")
    panel["components"].append(world_panel(-OFFSET))
    return panel


CREDITS = [
    # role, who (a label key, or a fixed text for names that are not translated)
    ("labelCreditsDesign", "labelCreditsTeam"),
    ("labelCreditsCode", "labelCreditsTeam"),
    ("labelCreditsArt", "labelCreditsArtBy"),
    ("labelCreditsSound", "labelCreditsSoundBy"),
    ("labelCreditsLibraries", "labelCreditsLibraryList"),
]


def back_to_extras(path):
    return menu_button("BackButton", "labelBack", [call(MENU, "MenuManager", "BackCallback")],
                       ((0.5, 0), (0, 90), (320, 68)), ((0.5, 0), (0, 60), (320, 64)),
                       color=ACCENT)


def credits_page():
    rows = []
    for i, (key, who) in enumerate(CREDITS):
        p = ((0.5, 1), (0, -200 - i * 120), (480, 110))
        l = ((0.5, 1), (-220 + (i % 2) * 440, -130 - (i // 2) * 110), (420, 100))
        rows.append(obj(key[len("labelCredits"):], [rect(*p), placed(p, l)], [
            caption("Role", key, 22, rect((0.5, 1), (0, -18), (460, 34)), color=CYAN),
            caption("Who", who, 20, rect((0.5, 0), (0, 36), (420, 64)), bold=False, wrap=True)
            if who.startswith("label") else
            fixed_text("Who", who, 20, rect((0.5, 0), (0, 36), (420, 64)), wrap=True),
        ]))
    page = "/MenuCanvas/Extras/Credits"
    return obj("Credits", [stretch(), scope(back=page + "/BackButton", priority=1)], [
        obj("Background", [stretch(), image(PAGE, raycast=True)]),
        title("labelCreditsTitle", (((0.5, 1), (0, -90), (500, 64)), ((0.5, 1), (0, -50), (800, 60)))),
    ] + rows + [back_to_extras(page)], active=False)


GALLERY = [
    # object name, caption key, picture, locked
    ("DanceFloor", "labelGalleryDanceFloor", "frontend/level_nightclub", False),
    ("Showroom", "labelGalleryShowroom", "frontend/level_locked", False),
    ("Rooftop", "labelGalleryRooftop", "frontend/level_locked", True),
    ("Basement", "labelGalleryBasement", "frontend/level_nightclub", True),
]


def gallery_page():
    items = []
    page = "/MenuCanvas/Extras/Gallery"
    for i, (name, key, sprite, locked) in enumerate(GALLERY):
        p = ((0.5, 1), (-122 + (i % 2) * 244, -250 - (i // 2) * 190), (232, 170))
        l = ((0.5, 0.5), (-345 + i * 230, 10), (220, 170))
        path = f"{page}/{name}"
        items.append(obj(name, [rect(*p), placed(p, l), image([0.12, 0.1, 0.18, 1]),
                                {"type": "GalleryItem", "locked": locked,
                                 "picture": path + "/Picture", "cover": path + "/Cover"}], [
            obj("Picture", [rect((0.5, 1), (0, -62), (224, 126)),
                            image([1, 1, 1, 1], sprite=sprite, preserve=True)]),
            obj("Cover", [rect((0.5, 1), (0, -62), (224, 126)), image([0.05, 0.04, 0.08, 1])], [
                caption("Locked", "labelGalleryLocked", 26, rect((0.5, 0.5), (0, 0), (200, 40)),
                        color=ACCENT)]),
            caption("Name", key, 18, rect((0.5, 0), (0, 20), (220, 30)), color=CYAN),
        ]))
    return obj("Gallery", [stretch(), scope(back=page + "/BackButton", priority=1)], [
        obj("Background", [stretch(), image(PAGE, raycast=True)]),
        title("labelGalleryTitle", (((0.5, 1), (0, -90), (500, 64)), ((0.5, 1), (0, -50), (800, 60)))),
    ] + items + [back_to_extras(page)], active=False)


def menu_scene():
    extras = extras_panel()
    extras["children"] += [credits_page(), gallery_page()]
    ui = canvas("MenuCanvas", [main_menu(), setup_panel(), extras])
    b = "/MenuCanvas/MainMenu/"
    e = "/MenuCanvas/Extras/"
    manager = {"type": "MenuManager", "mainMenuPanel": "/MenuCanvas/MainMenu",
               "levelSelectionPanel": SETUP, "settingsPanel": "/SettingsPanel",
               "extrasPanel": "/MenuCanvas/Extras", "creditsPanel": e + "Credits",
               "galleryPanel": e + "Gallery", "cameraOffset": OFFSET,
               "ExtrasButton": b + "ExtrasButton", "SettingsButton": b + "SettingsButton",
               "SafehouseButton": b + "SafehouseButton", "PlayButton": b + "PlayButton",
               "AchievementsButton": b + "AchievementsButton", "QuitButton": b + "QuitButton",
               "CreditsButton": e + "CreditsButton", "PrivacyButton": e + "PrivacyButton",
               "HelpButton": e + "HelpButton", "GalleryButton": e + "GalleryButton",
               "BackButton": e + "BackButton"}
    return {"objects": [
        camera(),
        backdrop(),
        analytics(),
        {"name": "MenuManager", "components": [manager, {"type": "FadingScene"}]},
        {"name": "Music", "components": [{"type": "MusicManager", "songs": ["MenuTheme"]}]},
        event_system(),
        ui,
        # Its own canvas with the settings component (tools/frontend/make_settings_panel.py).
        {"prefab": "Frontend/SettingsPanel", "components": [world_panel(OFFSET)]},
    ]}


# ---------------------------------------------------------------- loading screens

def loading_layout(name, portrait):
    w, h = (540, 960) if portrait else (960, 540)
    root = "/LoadingManager"
    if portrait:
        t, lt, cd, pb, bb = ((0, 300), (440, 80)), ((0, 210), (460, 50)), ((0, 60), (440, 200)), \
            ((0, -250), (360, 84)), ((0, -380), (300, 64))
    else:
        t, lt, cd, pb, bb = ((0, 170), (760, 76)), ((0, 96), (760, 46)), ((0, 0), (760, 120)), \
            ((-180, -160), (340, 84)), ((200, -160), (280, 64))
    start = [call(root, "SimpleLoadingManager", "StartCallback")]
    back = [call(root, "SimpleLoadingManager", "BackCallback")]
    path = "/LoadingScene" + name
    return obj(name, [stretch(), {"type": "Canvas", "sortingOrder": 0},
                      {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                       "referenceResolution": [w, h], "matchWidthOrHeight": 0.5},
                      scope(back=f"/{name}/BackButton")], [
        obj("Background", [stretch(), image(PANEL)]),
        fixed_text("Title", "", 48, rect((0.5, 0.5), *t), bold=True, color=ACCENT),
        fixed_text("LevelTitle", "", 28, rect((0.5, 0.5), *lt), bold=True, color=CYAN),
        fixed_text("ContractDescription", "", 24, rect((0.5, 0.5), *cd), wrap=True),
        obj("PlayButton", [rect((0.5, 0.5), *pb), image(BUTTON, raycast=True), tinted_button(start)], [
            obj("LoadingBar", [rect((0, 0), (0, 0), (0, 0), anchor_max=(0, 1)),
                               image(ACCENT)]),
            obj("LoadingText", [stretch(), text(30, bold=True), label("labelLoadingMessage")]),
            obj("PlayText", [stretch(), text(34, bold=True), label("labelLoadingPlay")],
                active=False),
        ]),
        menu_button("BackButton", "labelBack", back, ((0.5, 0.5), bb[0], bb[1])),
    ], active=portrait)


def loading_scene():
    return {"objects": [
        camera(),
        analytics(),
        {"name": "LoadingManager", "components": [
            {"type": "SimpleLoadingManager", "portraitCanvas": "/PortraitCanvas",
             "landscapeCanvas": "/LandscapeCanvas"}]},
        event_system(),
        loading_layout("PortraitCanvas", True),
        loading_layout("LandscapeCanvas", False),
    ]}


def tips_scene():
    root = "/TipsLoading"
    pages = []
    for i in range(1, TIPS + 1):
        pages.append(obj(f"LoadingPanel{i}", [stretch()], [
            fixed_text("Number", f"{i} / {TIPS}", 22, rect((0.5, 1), (0, -24), (200, 36)),
                       color=MUTED),
            caption("Tip", f"labelLoadingTip{i}", 30, rect((0.5, 0.5), (0, -14), (380, 150)),
                    bold=False, wrap=True),
        ], active=i == 1))
    ui = canvas("TipsCanvas", [
        obj("Background", [stretch(), image(PANEL)]),
        # Anywhere on the screen enters the level once it has loaded (the next tip on the help).
        obj("StartArea", [stretch(), image([0, 0, 0, 0], raycast=True),
                          {"type": "Button", "onClick": [call(root, "LoadingManager",
                                                              "TapCallback")]}]),
        title("labelLoadingTipTitle", (((0.5, 1), (0, -120), (400, 64)),
                                       ((0.5, 1), (0, -60), (400, 60)))),
        box("Tips", [0.12, 0.1, 0.18, 0.9], (((0.5, 0.5), (0, 60), (460, 260)),
                                            ((0.5, 0.5), (0, 30), (560, 240))), pages),
        menu_button("LeftButton", "labelSetupPrevious",
                    [call(root, "LoadingManager", "LeftCallback")],
                    ((0.5, 0.5), (-150, -130), (120, 64)), ((0.5, 0.5), (-340, 30), (90, 64))),
        menu_button("RightButton", "labelSetupNext",
                    [call(root, "LoadingManager", "RightCallback")],
                    ((0.5, 0.5), (150, -130), (120, 64)), ((0.5, 0.5), (340, 30), (90, 64))),
        obj("LoadingText", [rect((0.5, 0), (0, 160), (400, 50)), text(30, bold=True, color=CYAN),
                            label("labelLoadingMessage")]),
        obj("TapText", [rect((0.5, 0), (0, 160), (460, 50)), text(30, bold=True, color=ACCENT),
                        label("labelLoadingTapToStart")], active=False),
        obj("HelpText", [rect((0.5, 0), (0, 160), (460, 50)), text(26, bold=True, color=CYAN,
                                                                    min_size=12),
                         label("labelHelpNextTip")], active=False),
        menu_button("BackButton", "labelBack", [call(root, "LoadingManager", "BackCallback")],
                    ((0.5, 0), (0, 70), (260, 60)), ((1, 0), (-150, 50), (220, 56))),
    ])
    ui["components"].append(scope(back="/TipsCanvas/BackButton"))
    return {"objects": [
        camera(),
        analytics(),
        {"name": "TipsLoading", "components": [
            {"type": "LoadingManager",
             "LoadingPanels": [f"/TipsCanvas/Tips/LoadingPanel{i}" for i in range(1, TIPS + 1)],
             "LoadingLabel": "/TipsCanvas/LoadingText", "TapLabel": "/TipsCanvas/TapText",
             "HelpLabel": "/TipsCanvas/HelpText"}]},
        event_system(),
        ui,
    ]}


# ---------------------------------------------------------------- shader collections

def materials_in(path):
    found = set()

    def walk(node):
        if isinstance(node, dict):
            m = node.get("material")
            if isinstance(m, str):
                found.add(m)
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)
    with open(path) as f:
        walk(json.load(f))
    return sorted(found)


def main():
    os.makedirs(SHADERS, exist_ok=True)
    write_json(os.path.join(SCENES, "Splash.json"), splash_scene())
    write_json(os.path.join(SCENES, "MenuScene.json"), menu_scene())
    write_json(os.path.join(SCENES, "LoadingScene.json"), loading_scene())
    write_json(os.path.join(SCENES, "TipsLoadingScene.json"), tips_scene())
    prefabs = os.path.join(ROOT, "content", "prefabs")
    club = materials_in(os.path.join(prefabs, "Nightclub.json"))
    people = sorted(set(materials_in(os.path.join(prefabs, "Player.json"))))
    write_json(os.path.join(SHADERS, "nightclub1.json"), {"materials": club})
    write_json(os.path.join(SHADERS, "Base.json"), {"materials": sorted(set(club + people))})


if __name__ == "__main__":
    main()
