"""The build list: every scene the game ships, by build index. Each module of
scripts/courses declares its own entry; content/build.json, the home screen's
cards and the scene table of docs/host-guide.md are all written from them, so
they cannot disagree."""
import json
from dataclasses import dataclass


@dataclass(frozen=True)
class Card:
    """The colours of a scene's picture on its home card (drawn from the
    scene itself): what lies where the scene has nothing, and its tracks."""
    ground: str
    track: str


@dataclass(frozen=True, kw_only=True)
class Entry:
    """A scene of the build list. `about` is its line in the hosts' scene
    table ({cards} stands for the build indices that have a home card); a
    scene with a `title` and a `card` gets a button on the home screen."""
    index: int
    name: str
    about: str
    title: str = None
    card: Card = None


def ordered(modules):
    """The modules' entries by build index. The indices must run from 0 with
    no gap or repeat, since a host opens a scene by its index."""
    entries = sorted((m.ENTRY for m in modules), key=lambda e: e.index)
    for a, b in zip(entries, entries[1:]):
        if a.index == b.index:
            raise ValueError("index %d is given to both %s and %s" % (a.index, a.name, b.name))
    for k, e in enumerate(entries):
        if e.index != k:
            raise ValueError("the build list has no scene at index %d (next: %s at %d)" % (k, e.name, e.index))
        if (e.title is None) != (e.card is None):
            raise ValueError("%s: a home card needs both a title and its colours" % e.name)
    names = [e.name for e in entries]
    for name in names:
        if names.count(name) > 1:
            raise ValueError("%s is in the build list twice" % name)
    return entries


def cards(entries):
    """The entries that have a button on the home screen, in build order."""
    return [e for e in entries if e.card]


def build_json(entries):
    """The text of content/build.json."""
    return json.dumps({"scenes": [e.name for e in entries]}, ensure_ascii=False) + "\n"


def spans(numbers):
    """'1 to 6, 9 to 13' for 1..6 and 9..13."""
    out, run = [], []
    for n in numbers:
        if run and n != run[-1] + 1:
            out.append(run)
            run = []
        run.append(n)
    if run:
        out.append(run)
    return ", ".join(str(r[0]) if len(r) == 1 else "%d to %d" % (r[0], r[-1]) for r in out)


TABLE_START = "<!-- The scene table is written by scripts/gen_scenes.py from the build list in scripts/courses: edit it there. -->"
TABLE_END = "<!-- End of the generated scene table. -->"


def scene_table(entries):
    """The markdown table of the scenes by build index."""
    on_cards = spans([e.index for e in cards(entries)])
    rows = ["| index | scene | what it is |", "|---|---|---|"]
    rows += ["| %d | `%s` | %s |" % (e.index, e.name, e.about.replace("{cards}", on_cards)) for e in entries]
    return "\n".join(rows)


def with_scene_table(doc, entries):
    """`doc` with the text between the table's two markers written anew."""
    start, end = doc.find(TABLE_START), doc.find(TABLE_END)
    if start < 0 or end < start:
        raise ValueError("the host guide has lost the scene table's markers")
    return doc[:start + len(TABLE_START)] + "\n" + scene_table(entries) + "\n" + doc[end:]
