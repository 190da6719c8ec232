"""The home screen: a button for each scene of the build list that has a
card, with its Chinese title and a picture of the course drawn from its own
scene seen from above (the button
at position i of the list opens build index i + 1; scenes without a card,
such as the home and sample screens, leave their places empty), and on it a
挑战最佳 button shown when the scene has a finished workout kept (it races
the best), over a slow camera flight above a 3D backdrop."""
import json
import os
import random

import courses
from scenegen import build_list, card_picture, pickups, pieces, powerup_effects, powerup_screen, runner_pickups
from scenegen.build_list import Entry
from scenegen.objects import mr, obj
from scenegen.pieces import random_tree
from scenegen.screen import camera, image, rect, show_fps, text

ENTRY = Entry(index=7, name="Home",
              about="the home screen: a button per game scene ({cards}); "
                    "the program starts here when no `--scene` is given")

COLUMNS = 6


CELL = 3  # canvas units of a picture cell
CARD = "#1f2d3d"


def course_scene(module):
    """The scene a card shows: as generated, or its file where it is kept by
    hand."""
    if hasattr(module, "build"):
        return module.build()
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "scenes",
                        module.ENTRY.name + ".json")
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def picture(module, templates):
    """The card's picture of the course seen from above (card_picture), its
    cells of one colour merged into plates."""
    card = module.ENTRY.card
    grid = card_picture.cells(course_scene(module), templates, card.ground, card.track)
    w, h = card_picture.COLS * CELL, card_picture.ROWS * CELL
    plates = [obj("C%d" % k, pos=(c * CELL, -r * CELL, 0),
                  comps=[rect((cols * CELL, rows * CELL), (0, 1), (0, 1)), image(color)])
              for k, (c, r, cols, rows, color) in enumerate(card_picture.rectangles(grid))]
    return obj("Picture", pos=(0, 24, 0), comps=[rect((w, h)), image(card.ground)], children=plates)


def button(k, module, templates):
    entry = module.ENTRY
    col, row = k % COLUMNS, k // COLUMNS
    # Shown by HomeGhostButtons on a card whose scene has a finished workout.
    challenge = obj("Challenge", active=False, pos=(0, 50, 0),
                    comps=[rect((120, 32)), image("#ffb300", 16, raycast=True),
                           {"type": "Button", "normalColor": "#ffffff", "pressedColor": "#c8c8c8"}],
                    children=[obj("Text", comps=[rect((120, 32)), text("挑战最佳", 18, color="#2b1d00", bold=True)])])
    return obj("Button%d" % entry.index, pos=((col - (COLUMNS - 1) / 2) * 208, 95 - row * 210, 0),
               comps=[rect((200, 170)), image(CARD, 18, raycast=True),
                      {"type": "Button", "normalColor": "#ffffff", "pressedColor": "#c8c8c8"}],
               children=[picture(module, templates), obj("Text", pos=(0, -52, 0), comps=[rect((200, 40)), text(entry.title, 24, bold=True)]),
                         challenge])


def backdrop(rng):
    out = [obj("Ground", comps=[mr("plane", [600, 1, 600], "#6fae58")]),
           obj("Track", pos=(0, 0.02, 0), comps=[mr("cylinder", [90, 0.04, 60], "#c0392b")]),
           obj("Infield", pos=(0, 0.04, 0), comps=[mr("cylinder", [78, 0.04, 48], "#3f8f3a")]),
           obj("Lake", pos=(70, 0.03, -40), comps=[mr("cylinder", [50, 0.04, 36], "#3d8fd1")])]
    for k in range(40):
        x, z = rng.uniform(-140, 140), rng.uniform(-140, 140)
        if abs(x) < 55 and abs(z) < 40:
            continue
        out.append(random_tree("round", "Tree%d" % (k + 1), (round(x, 3), 0, round(z, 3)), rng))
    return out


def build():
    rng = random.Random(5)
    offered = build_list.cards(build_list.ordered(courses.BUILD_LIST))
    modules = {m.ENTRY.index: m for m in courses.BUILD_LIST}
    templates = card_picture.prefab_templates(pieces.ALL + [powerup_screen.SCREEN, pickups.PICKUPS,
                                                            runner_pickups.PICKUPS, powerup_effects.EFFECTS_PIECE])
    buttons = [button(k, modules[entry.index], templates) for k, entry in enumerate(offered)]
    by_index = {entry.index for entry in offered}
    home = {"type": "HomeSceneFreeCamera", "buttons": [
        "CanvasHome/Buttons/Button%d" % i if i in by_index else None for i in range(1, max(by_index) + 1)]}
    ghosts = {"type": "HomeGhostButtons", "buttons": [
        "CanvasHome/Buttons/Button%d/Challenge" % i if i in by_index else None for i in range(1, max(by_index) + 1)]}
    canvas = obj("CanvasHome", comps=[{"type": "Canvas", "referenceResolution": [1280, 720]}, rect((1280, 720)), home,
                                      ghosts],
                 children=[obj("Title", pos=(0, 290, 0), comps=[rect((800, 70)), text("选择运动场景", 44, bold=True)]),
                           # One plate under the cards: the flight behind shows above
                           # them, never through the gaps between them.
                           obj("Buttons", pos=(0, -30, 0), comps=[rect((1260, 440)), image("#101a26", 24)],
                               children=buttons)])
    return {"name": ENTRY.name,
            "comment": "The home screen: a button per game scene over a slow flight above a backdrop.",
            "objects": [obj("Directional Light", rot=(50, -30, 0), comps=[{"type": "Light", "intensity": 1.05}]),
                        obj("Main Camera", tag="MainCamera",
                            comps=[camera("#2f74d0", "#d6e8f8", fieldOfView=55, farClip=1500),
                                   {"type": "CameraFlight", "radius": 110, "height": 32, "degreesPerSecond": 3}]),
                        obj("Backdrop", children=backdrop(rng)),
                        canvas,
                        obj("ReceiveMobelData", comps=[{"type": "ReceiveMobelData"}]),
                        show_fps()]}
