"""UI pieces of the screens that are not courses: rects, images, texts."""


def rect(size, anchor=None, pivot=None):
    d = {"type": "RectTransform", "size": list(size)}
    if anchor:
        d["anchor"] = list(anchor)
    if pivot:
        d["pivot"] = list(pivot)
    return d


def image(color, corner=0, raycast=False):
    d = {"type": "Image", "color": color}
    if corner:
        d["cornerRadius"] = corner
    if raycast:
        d["raycastTarget"] = True
    return d


def text(t, size, color="#ffffff", bold=False, alignment=4):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": alignment, "bold": bold}


def camera(sky_top, sky_horizon, **fields):
    d = {"type": "Camera", "skyTop": sky_top, "skyHorizon": sky_horizon}
    d.update(fields)
    return d


def show_fps(shown=False):
    """The frame-rate label every scene has; F2 shows and hides it."""
    return {"name": "ShowFPS", "components": [{"type": "ShowFPS", "shown": shown}]}
