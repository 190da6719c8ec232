"""Writing or checking a generator's output: the scenes' and the sounds'
generators both commit what they write, and --check is how CI and ctest
catch a change to a generator that was not run."""
import os


def _as_bytes(content):
    return content.encode("utf-8") if isinstance(content, str) else content


def stale(files):
    """[(path, why)] for each of {path: text or bytes} whose file differs."""
    out = []
    for path, content in files.items():
        try:
            with open(path, "rb") as f:
                if f.read() != _as_bytes(content):
                    out.append((path, "differs from the generator's output"))
        except FileNotFoundError:
            out.append((path, "is missing"))
    return out


def write_or_check(tool, files, check, shown=lambda path: path):
    """Writes {path: text or bytes}, or with `check` compares them with the
    files and names each that differs. Returns the exit status: 1 when a file
    is stale, else 0. `shown` turns a path into the name printed for it."""
    if check:
        bad = stale(files)
        for path, why in bad:
            print("%s: %s %s" % (tool, shown(path), why))
        if bad:
            print("%s: run python3 scripts/%s.py and commit the result" % (tool, tool))
            return 1
        print("%s: %d generated files match" % (tool, len(files)))
        return 0
    for path, content in files.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(_as_bytes(content))
        print(shown(path))
    return 0
