"""The text of a generated file: JSON that keeps what fits on a line on one
line, so an instance or a waypoint reads as one; a long list of numbers or
of number triples (a mesh's indices, its vertices) fills its lines instead
of taking one line an item."""
import json

WIDTH = 120


def _flat(value):
    return json.dumps(value, ensure_ascii=False)


def _number(x):
    return isinstance(x, (int, float)) and not isinstance(x, bool)


# A track's waypoints keep a line each; a mesh's vertices are many more.
MANY = 40


def _packable(value):
    if all(_number(x) for x in value):
        return True
    return len(value) > MANY and all(isinstance(x, list) and x and all(_number(y) for y in x) for x in value)


def _packed(items, pad):
    lines, line = [], ""
    for item in items:
        if line and len(pad) + len(line) + len(item) + 2 > WIDTH:
            lines.append(pad + line + ",")
            line = ""
        line = item if not line else line + ", " + item
    return lines + [pad + line]


def _dumps(value, indent, column):
    flat = _flat(value)
    if column + len(flat) <= WIDTH or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list) and _packable(value):
        return "[\n" + "\n".join(_packed([_flat(x) for x in value], pad)) + "\n" + " " * indent + "]"
    if isinstance(value, list):
        items = [pad + _dumps(x, indent + 2, indent + 2) for x in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = []
    for k, x in value.items():
        key = _flat(k) + ": "
        items.append(pad + key + _dumps(x, indent + 2, indent + 2 + len(key)))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def text(value):
    return _dumps(value, 0, 0) + "\n"
