"""The power-up screen "CanvasPowerUp" of the endless scenes, a prefab. It
sits under the workout screen (a lower sort order) and keeps clear of its
panels at the 1280x720 reference: the workout readings fill the top left
(24..384 x 24..300), its back button the top right, its machine controls the
right middle (956..1256 x 260..516), its start button the bottom centre
(520..760 x 608..684) and, in the trail, its turn buttons the bottom corners
(up to 200 px in and 184 px up). So this screen holds:

  the top bar (topTitle, 400..1100 x 12..108) with its six readings, the
  close and open tab under it, the eight status icons under that and the
  power-up panel (buffPlan) below them, all hidden but the bar and the tab;
  a readings panel under the workout readings: cadence, resistance with its
  minus and plus, the distance or goal line on the goal backdrop (BG_MB);
  the two hint tags (buttons 6 and 7) and the indulge toggle below it;
  the six power-up buttons along the bottom frame, three each side of the
  start button (friendly bright, hostile dark, as their pickups);
  down the top right, above the machine controls: the back button (10),
  the boat's stop/start (11) and the two buttons nothing shows (8, 9).

Every object a field of ImageBootUIPage links is named after the field and
is a direct child of the canvas, except the six top-bar readings (under
topTitle) and the panel's three texts (under buffPlan)."""
from .objects import Piece, obj
from .screen import image, rect, text

NAME = "CanvasPowerUp"
# The six boat power-ups in their buttons' order: caption, colour (the
# hostile ones, 1, 3 and 5, dark).
POWER_UPS = [("速度", "#f39c12"), ("减速", "#5b3f8c"), ("轻松", "#27ae60"),
             ("沉重", "#3a3f47"), ("护盾", "#1e9be0"), ("冰冻", "#24496e")]
# Status icons 0..7: the sign and colour of each (2 shield, 4 ice, 5 and 6
# ink, 7 booster; 0, 1 and 3 are shown by nothing the screen does).
BUFF_ICONS = [("快", "#f39c12"), ("慢", "#5b3f8c"), ("盾", "#1e9be0"), ("阻", "#8e44ad"),
              ("冰", "#3d7fc4"), ("墨", "#2b2f36"), ("重", "#6d4c41"), ("轻", "#27ae60")]
# The top bar's readings: field name, caption, text before the first reading.
TITLES = [("titleText1_路程", "路程", "0m"), ("titleText2_步数", "步数", "0"), ("titleText3_速度", "速度", "0.0km/h"),
          ("titleText4_时间", "时间", "00:00:00"), ("titleText5_里程", "里程", "0m"), ("titleText6_心率", "心率", "--")]
# The boat keeps to its river and takes what lies on it: its hints ask for
# nothing but effort.
BOAT_HINTS = ("道具沿途自动拾取", "运动越快船越快")
# Where the user steers into pickups or round them (the power-up park).
STEERING_HINTS = ("收集亮色道具", "避开暗色道具")
RUNNER_HINTS = ("无尽跑道", "尽情奔跑")
PANEL = "#0f1724b8"
TOP_LEFT, TOP, BOTTOM, TOP_RIGHT = (0, 1), (0.5, 1), (0.5, 0), (1, 1)


def label(name, pos, size, t, font, color="#ffffff", bold=False, alignment=4, anchor=TOP_LEFT, **keys):
    return obj(name, pos=pos, comps=[rect(size, anchor, anchor), text(t, font, color, bold, alignment)], **keys)


def plate(name, pos, size, color, corner, anchor=TOP_LEFT, children=None, **keys):
    return obj(name, pos=pos, comps=[rect(size, anchor, anchor), image(color, corner)], children=children, **keys)


def button(name, pos, size, color, caption, font, anchor=TOP_LEFT, corner=12, **keys):
    """A rounded plate with a centred caption, as the workout screen's buttons."""
    return obj(name, pos=pos, comps=[rect(size, anchor, anchor), image(color, corner, raycast=True),
                                     {"type": "Button", "normalColor": "#ffffff", "pressedColor": "#c8c8c8"}],
               children=[obj("Text", comps=[rect(size), text(caption, font, bold=True)])], **keys)


def buttons(hints, boat):
    out = []
    for k, (caption, color) in enumerate(POWER_UPS):
        x = [-384, -282, -180, 180, 282, 384][k]
        out.append(button("Button%d" % k, (x, 24, 0), (92, 56), color, caption, 24, anchor=BOTTOM))
    out.append(button("Button6", (24, -436, 0), (176, 40), "#2e7d32cc", hints[0], 18, active=False))
    out.append(button("Button7", (208, -436, 0), (176, 40), "#7b2d2dcc", hints[1], 18, active=False))
    out.append(button("Button8", (-114, -212, 0), (86, 40), "#44546acc", "帮助", 18, anchor=TOP_RIGHT, active=False))
    out.append(button("Button9", (-24, -212, 0), (86, 40), "#44546acc", "设置", 18, anchor=TOP_RIGHT, active=False))
    out.append(button("Button10", (-24, -24, 0), (132, 56), "#44546a", "返回", 26, anchor=TOP_RIGHT, active=False))
    out.append(button("Button11", (-24, -148, 0), (156, 56), "#0e7c86", "停船/开船", 22, anchor=TOP_RIGHT,
                      **({} if boat else {"active": False})))
    return obj("Buttons", comps=[rect((1280, 720))], children=out)


def top_bar():
    cols = []
    for k, (field, caption, first) in enumerate(TITLES):
        x = -350 + 700 / 6 * (k + 0.5)
        cols.append(label("Caption%d" % (k + 1), (x, -10, 0), (112, 28), caption, 18, "#8fa6bf", anchor=TOP))
        cols.append(label(field, (x, -42, 0), (116, 40), first, 24, bold=True, anchor=TOP))
    return plate("topTitle", (110, -12, 0), (700, 92), PANEL, 16, anchor=TOP, children=cols)


def status_icons():
    icons = []
    for k, (sign, color) in enumerate(BUFF_ICONS):
        icons.append(obj("Buff%d" % k, active=False, pos=(-243 + 26 + k * 62, 0, 0),
                         comps=[rect((52, 52)), image(color, 26)],
                         children=[obj("Text", comps=[rect((52, 52)), text(sign, 26, bold=True)])]))
    return obj("Buffs", pos=(110, -166, 0), comps=[rect((486, 52), TOP, TOP)], children=icons)


def buff_panel():
    return plate("buffPlan", (110, -228, 0), (400, 92), "#0f1724d8", 16, anchor=TOP, active=False, children=[
        label("textBuffName", (-90, -10, 0), (200, 36), "道具", 26, "#ffd54f", True, 3, anchor=TOP),
        label("textBuffTime", (140, -10, 0), (100, 36), "0s", 26, bold=True, alignment=5, anchor=TOP),
        label("textBuffInfo", (0, -50, 0), (370, 32), "", 20, "#c8d6e5", alignment=3, anchor=TOP)])


def readings():
    """The readings panel under the workout readings, the goal line's
    backdrop and the resistance buttons."""
    return [plate("ReadingsBG", (24, -312, 0), (360, 120), PANEL, 16),
            label("Caption踏频", (44, -318, 0), (80, 34), "踏频", 22, "#8fa6bf", alignment=3),
            label("text1_踏频", (124, -318, 0), (120, 34), "0", 26, bold=True, alignment=3),
            label("Caption阻力", (44, -354, 0), (80, 34), "阻力", 22, "#8fa6bf", alignment=3),
            label("text2_阻力", (124, -354, 0), (110, 34), "0", 26, bold=True, alignment=3),
            button("btZLSub阻力", (244, -353, 0), (56, 32), "#3b5b8c", "－", 24, corner=8),
            button("btZLAdd阻力", (308, -353, 0), (56, 32), "#3b5b8c", "＋", 24, corner=8),
            plate("BG_MB", (32, -391, 0), (344, 36), "#8d5a00d8", 10, active=False),
            label("text3_路程", (44, -392, 0), (330, 34), "路程：0m", 24, "#ffe082", alignment=3)]


def indulge_toggle():
    return [obj("buttonCLMS", pos=(24, -484, 0), comps=[
                rect((360, 44), TOP_LEFT, TOP_LEFT), image("#1f2d3dcc", 12, raycast=True),
                {"type": "Button", "normalColor": "#ffffff", "pressedColor": "#c8c8c8"}],
                children=[label("Text", (20, 0, 0), (240, 44), "沉浸模式", 22, bold=True, alignment=3, anchor=(0, 0.5))]),
            plate("cLMSOpen", (300, -490, 0), (72, 32), "#27ae60", 16,
                  children=[obj("Text", comps=[rect((72, 32)), text("开", 20, bold=True)])]),
            plate("cLMSClose", (300, -490, 0), (72, 32), "#6b7785", 16, active=False,
                  children=[obj("Text", comps=[rect((72, 32)), text("关", 20, bold=True)])])]


def page(buff_items=(), kayak=None, player=None, follower=None):
    """The ImageBootUIPage: links inside the prefab are relative to the canvas;
    the scene's own (pickup templates, kayak, player, follower) are given."""
    b = "Buttons/Button%d#Button"
    d = {"type": "ImageBootUIPage",
         "buttons": [b % k for k in range(12)],
         "itemEmenpty1": "itemEmenpty1", "itemEmenpty2": "itemEmenpty2",
         "buttonCLMS": "buttonCLMS#Button", "cLMSOpen": "cLMSOpen", "cLMSClose": "cLMSClose",
         "buffs": ["Buffs/Buff%d" % k for k in range(8)],
         "buffItems": list(buff_items), "pht皮划艇": kayak, "playerTr": player, "roadPointMove": follower,
         "text1_踏频": "text1_踏频#Text", "text2_阻力": "text2_阻力#Text", "text3_路程": "text3_路程#Text",
         "topTitle": "topTitle", "BG_MB": "BG_MB"}
    for field, _, _ in TITLES:
        d[field] = "topTitle/%s#Text" % field
    d.update({"topTitleOpen": "topTitleOpen#Button", "topTitleClose": "topTitleClose#Button",
              "btZLAdd阻力": "btZLAdd阻力#Button", "btZLSub阻力": "btZLSub阻力#Button",
              "szk上展开图标TopTitle": "szk上展开图标TopTitle", "xzk下边框底图": "xzk下边框底图",
              "buffPlan": "buffPlan", "textBuffTime": "buffPlan/textBuffTime#Text",
              "textBuffName": "buffPlan/textBuffName#Text", "textBuffInfo": "buffPlan/textBuffInfo#Text"})
    return d


def canvas(boat=True, **links):
    """The whole screen; `boat` keeps the stop/start button and the pickup
    hints, a runner's screen hides the one and words the other for a road."""
    children = [plate("xzk下边框底图", (0, 0, 0), (880, 104), "#0f172499", 20, anchor=BOTTOM, active=False),
                top_bar(),
                plate("szk上展开图标TopTitle", (110, -4, 0), (64, 6), "#c8d6e5", 3, anchor=TOP, active=False),
                button("topTitleClose", (110, -108, 0), (120, 34), "#2c3a4dcc", "收起 ▲", 18, anchor=TOP),
                button("topTitleOpen", (110, -108, 0), (120, 34), "#2c3a4dcc", "展开 ▼", 18, anchor=TOP, active=False),
                status_icons(),
                buff_panel()]
    children += readings()
    children += indulge_toggle()
    children.append(buttons(BOAT_HINTS if boat else RUNNER_HINTS, boat))
    children += [obj("itemEmenpty1", comps=[rect((1, 1))]), obj("itemEmenpty2", comps=[rect((1, 1))])]
    return obj(NAME, comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": -1},
                            rect((1280, 720)), page(**links)], children=children)


SCREEN = Piece(NAME, canvas(), "The power-up screen of the endless scenes (ImageBootUIPage): top bar, status icons, "
               "power-up panel, readings, indulge toggle and twelve buttons, laid out beside the workout screen's panels; "
               "instances link the scene's pickup templates, kayak, player and route follower.")


def instance(boat=True, **links):
    return SCREEN.instance(canvas(boat, **links))
