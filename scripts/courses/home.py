"""The home screen: one button per game scene, each with the course's
Chinese name and a small picture in its colours (the button at position i
opens build index i + 1), over a slow camera flight above a 3D backdrop."""
import random

from scenegen.objects import mr, obj
from scenegen.pieces import random_tree
from scenegen.screen import camera, image, rect, show_fps, text

# Build index 1 onwards, in order: name, picture colours (ground, track, sky).
SCENES = [("奥林匹克体育场", ("#3f8f3a", "#c0392b", "#7fb8e8")),
          ("湖畔环线", ("#6fae58", "#8a8f98", "#3d8fd1")),
          ("泻湖群岛", ("#e7d7a5", "#b8a888", "#2bb3c0")),
          ("红岩峡谷", ("#c2653a", "#8c6f5a", "#f0b27a")),
          ("雪林小径", ("#eef3f8", "#9aa6b2", "#a9c7e0")),
          ("自由公园", ("#74b056", "#cdb891", "#9fd3f5"))]


def button(k, name, colours):
    ground, track, sky = colours
    col, row = k % 3, k // 3
    picture = obj("Picture", pos=(0, 22, 0), comps=[rect((200, 100)), image(sky, 10)], children=[
        obj("Ground", pos=(0, -25, 0), comps=[rect((200, 50)), image(ground, 10)]),
        obj("Track", pos=(0, -22, 0), comps=[rect((150, 14)), image(track, 7)])])
    return obj("Button%d" % (k + 1), pos=(-300 + col * 300, 70 - row * 230, 0),
               comps=[rect((240, 190)), image("#1f2d3ddd", 18, raycast=True),
                      {"type": "Button", "normalColor": "#ffffff", "pressedColor": "#c8c8c8"}],
               children=[picture, obj("Text", pos=(0, -62, 0), comps=[rect((240, 44)), text(name, 28, bold=True)])])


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
    buttons = [button(k, name, colours) for k, (name, colours) in enumerate(SCENES)]
    home = {"type": "HomeSceneFreeCamera", "buttons": ["CanvasHome/Buttons/Button%d" % (k + 1) for k in range(len(SCENES))]}
    canvas = obj("CanvasHome", comps=[{"type": "Canvas", "referenceResolution": [1280, 720]}, rect((1280, 720)), home],
                 children=[obj("Title", pos=(0, 290, 0), comps=[rect((800, 70)), text("选择运动场景", 44, bold=True)]),
                           obj("Buttons", pos=(0, -30, 0), comps=[rect((1000, 500))], children=buttons)])
    return {"name": "Home",
            "comment": "The home screen: a button per game scene over a slow flight above a backdrop.",
            "objects": [obj("Directional Light", rot=(50, -30, 0), comps=[{"type": "Light", "intensity": 1.05}]),
                        obj("Main Camera", tag="MainCamera",
                            comps=[camera("#2f74d0", "#d6e8f8", fieldOfView=55, farClip=1500),
                                   {"type": "CameraFlight", "radius": 110, "height": 32, "degreesPerSecond": 3}]),
                        obj("Backdrop", children=backdrop(rng)),
                        canvas,
                        obj("ReceiveMobelData", comps=[{"type": "ReceiveMobelData"}]),
                        show_fps()]}
