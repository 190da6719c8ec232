"""The home screen: a button for each scene of the build list that has a
card, with its Chinese title and a small picture in its colours (the button
at position i of the list opens build index i + 1; scenes without a card,
such as the home and sample screens, leave their places empty), and on it a
挑战最佳 button shown when the scene has a finished workout kept (it races
the best), over a slow camera flight above a 3D backdrop."""
import random

import courses
from scenegen import build_list
from scenegen.build_list import Entry
from scenegen.objects import mr, obj
from scenegen.pieces import random_tree
from scenegen.screen import camera, image, rect, show_fps, text

ENTRY = Entry(index=7, name="Home",
              about="the home screen: a button per game scene ({cards}); "
                    "the program starts here when no `--scene` is given")

COLUMNS = 6


def button(k, entry):
    ground, track, sky = entry.card.ground, entry.card.track, entry.card.sky
    col, row = k % COLUMNS, k // COLUMNS
    picture = obj("Picture", pos=(0, 24, 0), comps=[rect((170, 84)), image(sky, 10)], children=[
        obj("Ground", pos=(0, -21, 0), comps=[rect((170, 42)), image(ground, 10)]),
        obj("Track", pos=(0, -18, 0), comps=[rect((128, 12)), image(track, 6)])])
    # Shown by HomeGhostButtons on a card whose scene has a finished workout.
    challenge = obj("Challenge", active=False, pos=(0, 50, 0),
                    comps=[rect((120, 32)), image("#ffb300", 16, raycast=True),
                           {"type": "Button", "normalColor": "#ffffff", "pressedColor": "#c8c8c8"}],
                    children=[obj("Text", comps=[rect((120, 32)), text("挑战最佳", 18, color="#2b1d00", bold=True)])])
    return obj("Button%d" % entry.index, pos=((col - (COLUMNS - 1) / 2) * 208, 95 - row * 210, 0),
               comps=[rect((200, 170)), image("#1f2d3ddd", 18, raycast=True),
                      {"type": "Button", "normalColor": "#ffffff", "pressedColor": "#c8c8c8"}],
               children=[picture, obj("Text", pos=(0, -52, 0), comps=[rect((200, 40)), text(entry.title, 24, bold=True)]),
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
    buttons = [button(k, entry) for k, entry in enumerate(offered)]
    by_index = {entry.index for entry in offered}
    home = {"type": "HomeSceneFreeCamera", "buttons": [
        "CanvasHome/Buttons/Button%d" % i if i in by_index else None for i in range(1, max(by_index) + 1)]}
    ghosts = {"type": "HomeGhostButtons", "buttons": [
        "CanvasHome/Buttons/Button%d/Challenge" % i if i in by_index else None for i in range(1, max(by_index) + 1)]}
    canvas = obj("CanvasHome", comps=[{"type": "Canvas", "referenceResolution": [1280, 720]}, rect((1280, 720)), home,
                                      ghosts],
                 children=[obj("Title", pos=(0, 290, 0), comps=[rect((800, 70)), text("选择运动场景", 44, bold=True)]),
                           obj("Buttons", pos=(0, -30, 0), comps=[rect((1260, 500))], children=buttons)])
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
