"""Build index 0, the loading scene: the page the game shows while the scene
the host asked for loads (TestLoad with its LoadingPage: the percentage, two
sliders, a car driving along a road and ten trees that grow in turn), and the
receiver, so the host's orders work here too."""
from scenegen.build_list import Entry
from scenegen.objects import obj
from scenegen.screen import camera, image, rect, show_fps, text

ENTRY = Entry(index=0, name="Loading",
              about="the loading scene")

TREES = 10


def car():
    return obj("Car", active=False, pos=(-620, -34, 0), comps=[rect((120, 40)), image("#e63946", 10)], children=[
        obj("Cabin", pos=(6, 32, 0), comps=[rect((70, 28)), image("#f1faee", 8)]),
        obj("WheelBack", pos=(-36, -22, 0), comps=[rect((30, 30)), image("#1d1d1f", 15)]),
        obj("WheelFront", pos=(36, -22, 0), comps=[rect((30, 30)), image("#1d1d1f", 15)])])


def tree(k):
    x = -450 + k * 100
    return obj("Tree%d" % (k + 1), pos=(x, 40, 0), scale=[0, 0, 0], comps=[rect((60, 110))], children=[
        obj("Trunk", pos=(0, -30, 0), comps=[rect((14, 50)), image("#7f5539")]),
        obj("Crown", pos=(0, 20, 0), comps=[rect((64, 64)), image("#52b788", 32)])])


def page():
    """The page's pieces, children of the canvas: ground, road, the trees, the
    car's three points, the car and the two sliders."""
    marks = [obj(name, pos=(x, -34, 0), comps=[rect((1, 1))])
             for name, x in (("CarStart", -620), ("CarStop", -480), ("CarEnd", 480))]
    return [obj("Grass", pos=(0, -200, 0), comps=[rect((1280, 320)), image("#74b056")]),
            obj("Road", pos=(0, -70, 0), comps=[rect((1280, 56)), image("#5c5f66")]),
            obj("RoadLine", pos=(0, -70, 0), comps=[rect((1200, 4)), image("#f1faee")]),
            *[tree(k) for k in range(TREES)],
            *marks,
            car(),
            obj("slider", pos=(0, -200, 0), comps=[rect((800, 26)), {"type": "Slider"}]),
            obj("slider2", pos=(0, -240, 0), comps=[rect((800, 10)), {"type": "Slider"}])]


LOADING_PAGE = {"type": "LoadingPage", "slider": "CanvasLoading/slider", "slider2": "CanvasLoading/slider2",
                "car": "CanvasLoading/Car", "carStartPos": "CanvasLoading/CarStart",
                "carStopPos": "CanvasLoading/CarStop", "carEndPos": "CanvasLoading/CarEnd",
                "allTree": ["CanvasLoading/Tree%d" % (k + 1) for k in range(TREES)]}


def build():
    canvas = obj("CanvasLoading", comps=[
        {"type": "Canvas", "referenceResolution": [1280, 720]}, rect((1280, 720)),
        {"type": "TestLoad", "TextBFB": "CanvasLoading/TextBFB", "loadingPage": "CanvasLoading"}, LOADING_PAGE],
        children=[obj("Sky", comps=[rect((1280, 720)), image("#9fd3f5")]),
                  *page(),
                  obj("Title", pos=(0, 250, 0), comps=[rect((600, 60)), text("正在加载", 40, bold=True)]),
                  obj("TextBFB", pos=(0, 180, 0), comps=[rect((300, 60)), text("0%", 44, bold=True)])])
    return {"name": ENTRY.name,
            "comment": "The loading scene (build index 0): TestLoad loads the scene the host asked for and the page shows its progress.",
            "objects": [obj("Main Camera", tag="MainCamera", comps=[camera("#9fd3f5", "#d6eefc")]),
                        canvas,
                        obj("ReceiveMobelData", comps=[{"type": "ReceiveMobelData"}]),
                        show_fps()]}
