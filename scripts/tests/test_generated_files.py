"""Writing or checking generated files (generated_files), shared by the
scenes' and the sounds' generators: --check names each stale or missing
file and fails, and writing makes the check pass.
  python3 scripts/tests/test_generated_files.py"""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from generated_files import write_or_check  # noqa: E402


def run(files, check):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        status = write_or_check("gen_things", files, check, shown=os.path.basename)
    return status, out.getvalue()


class WriteOrCheck(unittest.TestCase):
    def test_check_names_each_file_that_does_not_match(self):
        with tempfile.TemporaryDirectory() as d:
            same, changed, gone = (os.path.join(d, "sub", n) for n in ("same.json", "changed.wav", "gone.json"))
            files = {same: "{}\n", changed: b"RIFF\x01", gone: "[]\n"}
            os.makedirs(os.path.join(d, "sub"))
            for path, content in ((same, b"{}\n"), (changed, b"RIFF\x02")):
                with open(path, "wb") as f:
                    f.write(content)
            status, text = run(files, check=True)
            self.assertEqual(status, 1)
            self.assertIn("gen_things: changed.wav differs from the generator's output", text)
            self.assertIn("gen_things: gone.json is missing", text)
            self.assertNotIn("same.json", text)
            self.assertFalse(os.path.exists(gone), "a check writes nothing")

    def test_writing_makes_the_check_pass(self):
        with tempfile.TemporaryDirectory() as d:
            files = {os.path.join(d, "a", "b", "text.json"): "名字\n", os.path.join(d, "sound.wav"): b"\x00\xff"}
            self.assertEqual(run(files, check=False)[0], 0)
            status, text = run(files, check=True)
            self.assertEqual(status, 0)
            self.assertIn("gen_things: 2 generated files match", text)
            with open(os.path.join(d, "a", "b", "text.json"), "rb") as f:
                self.assertEqual(f.read(), "名字\n".encode("utf-8"))


if __name__ == "__main__":
    unittest.main()
