"""The power-up screen "CanvasPowerUp" of the endless scenes, a prefab. It
sits under the workout screen (a lower sort order), whose own readings
panel the endless scenes hide: this screen shows every reading once, and
keeps clear of the workout screen's back button and machine controls on the
right, its start button at the bottom centre (520..760 x 608..684 at the
1280x720 reference) and, in the trail, its turn buttons in the bottom
corners (up to 200 px in and 184 px up). So this screen holds, down the top
left:

  the top bar (topTitle) with time, steps (not on the kayak), heart rate
  and energy, its close and open tab beside it (the speed is on the
  workout screen's speed control); the distance and the
  machine's cadence and resistance (with its minus and plus) in a row
  under it, the distance on the goal backdrop (BG_MB) when there is a goal;
  the two hint tags (buttons 6 and 7) and the indulge toggle; the eight
  status icons and the power-up panel (buffPlan), hidden until a power-up
  runs;
  at the bottom, left of the start button, the power-up dock (the bottom
  frame) with one button that unfolds the six power-up buttons into a row
  above the start button (friendly bright, hostile dark, as their pickups)
  and one that folds them away again; they start folded;
  down the top right, above the machine controls: the back button (10),
  the boat's stop/start (11) and the two buttons nothing shows (8, 9).

The top bar's distance, mileage and speed labels are kept, hidden: the
distance shows once, in the row under the bar, the speed on the control.

Every object a field of ImageBootUIPage links is named after the field and
is a direct child of the canvas, except the top bar's readings (under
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
          ("titleText4_时间", "时间", "00:00:00"), ("titleText5_里程", "里程", "0m"), ("titleText6_心率", "心率", "--"),
          ("titleText7_燃脂", "燃脂", "0卡")]
# The bar's columns from the left (indices into TITLES); the boat has no
# steps to count. Distance and mileage are the row's distance, the speed is
# the workout screen's speed control's.
BAR_COLUMNS, BOAT_BAR_COLUMNS = (3, 1, 5, 6), (3, 5, 6)
COLUMN, BAR_HEIGHT, LEFT, TOP_Y = 112, 84, 16, -12
ROW_Y, ROW_HEIGHT, ROW_WIDTH = -104, 56, 560
HINTS_Y = -168
# The boat keeps to its river and takes what lies on it: its hints ask for
# nothing but effort.
BOAT_HINTS = ("道具沿途自动拾取", "运动越快船越快")
# Where the user steers into pickups or round them (the power-up park).
STEERING_HINTS = ("收集亮色道具", "避开暗色道具")
RUNNER_HINTS = ("无尽跑道", "尽情奔跑")
PANEL = "#0f1724b8"
TOP_LEFT, TOP, BOTTOM, TOP_RIGHT = (0, 1), (0.5, 1), (0.5, 0), (1, 1)


def label(name, pos, size, t, font, color="#ffffff", bold=False, alignment=4, anchor=TOP_LEFT, pivot=None, **keys):
    return obj(name, pos=pos, comps=[rect(size, anchor, pivot or anchor), text(t, font, color, bold, alignment)], **keys)


def plate(name, pos, size, color, corner, anchor=TOP_LEFT, children=None, pivot=None, **keys):
    return obj(name, pos=pos, comps=[rect(size, anchor, pivot or anchor), image(color, corner)], children=children,
               **keys)


def button(name, pos, size, color, caption, font, anchor=TOP_LEFT, corner=12, **keys):
    """A rounded plate with a centred caption, as the workout screen's buttons."""
    return obj(name, pos=pos, comps=[rect(size, anchor, anchor), image(color, corner, raycast=True),
                                     {"type": "Button", "normalColor": "#ffffff", "pressedColor": "#c8c8c8"}],
               children=[obj("Text", comps=[rect(size), text(caption, font, bold=True)])], **keys)


# The six power-up buttons unfolded: a row above the start button.
POWER_UP_XS, POWER_UP_Y, POWER_UP_SIZE = [-210, -126, -42, 42, 126, 210], 124, (76, 48)
# The dock, left of the start button, with the fold buttons.
DOCK_X = -214


def buttons(hints, boat):
    out = []
    for k, (caption, color) in enumerate(POWER_UPS):
        out.append(button("Button%d" % k, (POWER_UP_XS[k], POWER_UP_Y, 0), POWER_UP_SIZE, color, caption, 22,
                          anchor=BOTTOM, active=False))
    out.append(button("Button6", (LEFT, HINTS_Y, 0), (150, 36), "#2e7d32cc", hints[0], 16, active=False))
    out.append(button("Button7", (LEFT + 158, HINTS_Y, 0), (150, 36), "#7b2d2dcc", hints[1], 16, active=False))
    out.append(button("Button8", (-114, -160, 0), (86, 40), "#44546acc", "帮助", 18, anchor=TOP_RIGHT, active=False))
    out.append(button("Button9", (-24, -160, 0), (86, 40), "#44546acc", "设置", 18, anchor=TOP_RIGHT, active=False))
    out.append(button("Button10", (-24, -24, 0), (132, 56), "#44546a", "返回", 26, anchor=TOP_RIGHT, active=False))
    out.append(button("Button11", (-24, -92, 0), (156, 56), "#0e7c86", "停船/开船", 22, anchor=TOP_RIGHT,
                      **({} if boat else {"active": False})))
    return obj("Buttons", comps=[rect((1280, 720))], children=out)


def fold_buttons():
    """One button unfolds the six power-up buttons, its twin folds them back
    (each gives way to the other, as the top bar's open and close). While
    the row is out the two hint tags give way to it, so that the panels
    still cover at most a quarter of the screen."""
    shown = ["Buttons/Button%d" % k for k in range(6)]
    hints = ["Buttons/Button6", "Buttons/Button7"]
    unfold = button("PowerUpsOpen", (DOCK_X, 36, 0), (88, 56), "#f39c12", "道具", 24, anchor=BOTTOM)
    fold = button("PowerUpsClose", (DOCK_X, 36, 0), (88, 56), "#44546a", "收起", 24, anchor=BOTTOM, active=False)
    unfold["components"].append({"type": "ShowOnClick", "show": shown + ["PowerUpsClose"],
                                 "hide": ["PowerUpsOpen"] + hints})
    fold["components"].append({"type": "ShowOnClick", "show": ["PowerUpsOpen"] + hints,
                               "hide": shown + ["PowerUpsClose"]})
    return [unfold, fold]


def top_bar(boat):
    """The bar of readings, as wide as the row under it: a caption over each
    value, in columns."""
    cols = []
    order = BOAT_BAR_COLUMNS if boat else BAR_COLUMNS
    column = (ROW_WIDTH - 16) / len(order)
    for k, (field, caption, first) in enumerate(TITLES):
        shown = k in order
        x = round(8 + column * ((order.index(k) if shown else 0) + 0.5), 3)
        keys = {} if shown else {"active": False}
        cols.append(label("Caption%d" % (k + 1), (x, -8, 0), (COLUMN - 4, 26), caption, 18, "#8fa6bf", anchor=(0, 1),
                          pivot=(0.5, 1), **keys))
        cols.append(label(field, (x, -36, 0), (COLUMN - 4, 40), first, 24, bold=True, anchor=(0, 1), pivot=(0.5, 1),
                          **keys))
    return plate("topTitle", (LEFT, TOP_Y, 0), (ROW_WIDTH, BAR_HEIGHT), PANEL, 16, children=cols)


def status_icons():
    icons = []
    for k, (sign, color) in enumerate(BUFF_ICONS):
        icons.append(obj("Buff%d" % k, active=False, pos=(k * 52, 0, 0),
                         comps=[rect((44, 44), TOP_LEFT, TOP_LEFT), image(color, 22)],
                         children=[obj("Text", comps=[rect((44, 44)), text(sign, 22, bold=True)])]))
    return obj("Buffs", pos=(LEFT, HINTS_Y - 44, 0), comps=[rect((412, 44), TOP_LEFT, TOP_LEFT)], children=icons)


def buff_panel():
    return plate("buffPlan", (LEFT, HINTS_Y - 96, 0), (400, 92), "#0f1724d8", 16, active=False, children=[
        label("textBuffName", (-90, -10, 0), (200, 36), "道具", 26, "#ffd54f", True, 3, anchor=TOP),
        label("textBuffTime", (140, -10, 0), (100, 36), "0s", 26, bold=True, alignment=5, anchor=TOP),
        label("textBuffInfo", (0, -50, 0), (370, 32), "", 20, "#c8d6e5", alignment=3, anchor=TOP)])


def readings():
    """The row under the bar: the distance (on the goal backdrop when there
    is a goal), the cadence and the resistance with its minus and plus."""
    y = ROW_Y - 8
    return [plate("ReadingsBG", (LEFT, ROW_Y, 0), (ROW_WIDTH, ROW_HEIGHT), PANEL, 16),
            plate("BG_MB", (LEFT + 6, ROW_Y - 6, 0), (208, 44), "#8d5a00d8", 10, active=False),
            label("text3_路程", (LEFT + 14, y, 0), (196, 40), "路程：0m", 22, "#ffe082", True, 3),
            label("Caption踏频", (LEFT + 220, y, 0), (48, 40), "踏频", 18, "#8fa6bf", alignment=3),
            label("text1_踏频", (LEFT + 268, y, 0), (60, 40), "0", 24, bold=True, alignment=3),
            label("Caption阻力", (LEFT + 332, y, 0), (48, 40), "阻力", 18, "#8fa6bf", alignment=3),
            label("text2_阻力", (LEFT + 380, y, 0), (60, 40), "0", 24, bold=True, alignment=3),
            button("btZLSub阻力", (LEFT + 440, ROW_Y - 6, 0), (52, 44), "#3b5b8c", "－", 24, corner=8),
            button("btZLAdd阻力", (LEFT + 500, ROW_Y - 6, 0), (52, 44), "#3b5b8c", "＋", 24, corner=8)]


def indulge_toggle():
    x = LEFT + 316
    return [obj("buttonCLMS", pos=(x, HINTS_Y, 0), comps=[
                rect((184, 36), TOP_LEFT, TOP_LEFT), image("#1f2d3dcc", 12, raycast=True),
                {"type": "Button", "normalColor": "#ffffff", "pressedColor": "#c8c8c8"}],
                children=[label("Text", (12, 0, 0), (110, 36), "沉浸模式", 18, bold=True, alignment=3, anchor=(0, 0.5))]),
            plate("cLMSOpen", (x + 122, HINTS_Y - 5, 0), (54, 26), "#27ae60", 13,
                  children=[obj("Text", comps=[rect((54, 26)), text("开", 16, bold=True)])]),
            plate("cLMSClose", (x + 122, HINTS_Y - 5, 0), (54, 26), "#6b7785", 13, active=False,
                  children=[obj("Text", comps=[rect((54, 26)), text("关", 16, bold=True)])])]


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
    hints and leaves the steps out of the bar, a runner's screen hides the
    one, words the other for a road and counts steps."""
    tab_x = LEFT + ROW_WIDTH + 8
    children = [plate("xzk下边框底图", (DOCK_X, 28, 0), (104, 72), "#0f172499", 18, anchor=BOTTOM, active=False),
                top_bar(boat),
                plate("szk上展开图标TopTitle", (LEFT + ROW_WIDTH / 2, -4, 0), (64, 6), "#c8d6e5", 3,
                      anchor=(0, 1), pivot=(0.5, 1), active=False),
                button("topTitleClose", (tab_x, TOP_Y, 0), (92, 40), "#2c3a4dcc", "收起 ▲", 18),
                button("topTitleOpen", (tab_x, TOP_Y, 0), (92, 40), "#2c3a4dcc", "展开 ▼", 18, active=False),
                status_icons(),
                buff_panel()]
    children += readings()
    children += indulge_toggle()
    children.append(buttons(BOAT_HINTS if boat else RUNNER_HINTS, boat))
    children += fold_buttons()
    children += [obj("itemEmenpty1", comps=[rect((1, 1))]), obj("itemEmenpty2", comps=[rect((1, 1))])]
    return obj(NAME, comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": -1},
                            rect((1280, 720)), page(**links)], children=children)


SCREEN = Piece(NAME, canvas(), "The power-up screen of the endless scenes (ImageBootUIPage): top bar, status icons, "
               "power-up panel, readings, indulge toggle and twelve buttons, laid out beside the workout screen's panels; "
               "instances link the scene's pickup templates, kayak, player and route follower.")


def instance(boat=True, **links):
    return SCREEN.instance(canvas(boat, **links))
