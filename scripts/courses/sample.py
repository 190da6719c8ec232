"""The sample bridge screen: a spinning cube the host may colour by name
(Cube:ChangeColor blue), five GUI buttons and a log label; the frame rate
shows. Its receiver takes the host's orders to load another scene or end,
as in every scene a host can load."""
from scenegen.build_list import Entry
from scenegen.objects import mr, obj
from scenegen.screen import camera, rect, show_fps, text

ENTRY = Entry(index=8, name="Sample",
              about="the sample bridge screen: a cube the host colours (`Cube:ChangeColor blue`) "
                    "and a `showMainActivity` call with the last colour")


def build():
    canvas = obj("CanvasSample", comps=[{"type": "Canvas", "referenceResolution": [1280, 720]}, rect((1280, 720))],
                 children=[obj("text", pos=(-20, 20, 0),
                               comps=[rect((560, 300), anchor=(1, 0), pivot=(1, 0)), text("", 22, alignment=6)])])
    return {"name": ENTRY.name,
            "comment": "The sample bridge screen: the cube, its GUI buttons and the host bridge's showMainActivity.",
            "objects": [obj("Directional Light", rot=(50, -30, 0), comps=[{"type": "Light"}]),
                        obj("Main Camera", tag="MainCamera", pos=(0, 1.5, -6), rot=(12, 0, 0),
                            comps=[camera("#30343f", "#5a6270")]),
                        obj("Cube", comps=[mr("box", [2, 2, 2], "#ffffff"), {"type": "Cube", "text": "CanvasSample/text"}]),
                        canvas,
                        obj("ReceiveMobelData", comps=[{"type": "ReceiveMobelData"}]),
                        show_fps(shown=True)]}
