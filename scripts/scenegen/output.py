"""The text of a generated file: JSON that keeps what fits on a line on one
line, so an instance or a waypoint reads as one."""
import json

WIDTH = 120


def _flat(value):
    return json.dumps(value, ensure_ascii=False)


def _dumps(value, indent, column):
    flat = _flat(value)
    if column + len(flat) <= WIDTH or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 2)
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
