"""The summary bench/speed-figures prints from its rounds' outputs: each
figure under its scene's name, min / median / max over the rounds, and a
broken output left out with a word rather than stopping the summary.
  python3 scripts/tests/test_speed_figures.py"""
import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))

import speed_figures_summary  # noqa: E402


def bench_file(path, benchmarks):
    with open(path, "w") as f:
        json.dump({"context": {}, "benchmarks": benchmarks}, f)


def median_of(name, real_time, unit):
    return {"name": name + "_median", "aggregate_name": "median", "real_time": real_time, "time_unit": unit}


class Summary(unittest.TestCase):
    def summary(self, rounds):
        """Writes `rounds` (one dict of figures a round) as the script's
        outputs would be and returns what the summary prints."""
        with tempfile.TemporaryDirectory() as out:
            for r, fig in enumerate(rounds, 1):
                bench_file(f"{out}/frame.{r}.json", [
                    {"name": "BM_CourseFrameMidRace/S1_OlympicStadium/repeats:5", "real_time": 1, "time_unit": "us"},
                    median_of("BM_CourseFrameMidRace/S1_OlympicStadium/repeats:5", fig["s1_ns"], "ns")])
                bench_file(f"{out}/endless.{r}.json", [median_of("BM_KayakRiverFrame/repeats:5", fig["kayak_us"], "us")])
                with open(f"{out}/race.{r}.txt", "w") as f:
                    f.write(f"S5_CanyonRun {fig['race_s']} 24576\n")
                with open(f"{out}/peer.{r}.txt", "w") as f:
                    f.write(f"round 1: ours {fig['ours']} us   peer race {fig['peer']} us   "
                            f"peer race-remove_all {fig['remove']} us\n")
                bench_file(f"{out}/window.{r}.json", [
                    {"name": f"BM_RenderFrameMidRace/S1_OlympicStadium{box}/iterations:600/real_time", "median_ms": ms,
                     "p95_ms": ms * 1.5, "median_fps": 1000 / ms, "fragments": 2.72e6, "cpu_ms_all_threads": 2 * ms}
                    for box, ms in (("+500boxes", fig["window_ms"] + 3), ("", fig["window_ms"]))])
                bench_file(f"{out}/startup.{r}.json",
                           [{"name": "BM_Startup/windowed/Home/manual_time", "median_ms": fig["start_ms"]}])
            with open(f"{out}/window.{len(rounds) + 1}.json", "w") as f:
                f.write("{ cut short")
            printed = io.StringIO()
            with contextlib.redirect_stdout(printed):
                speed_figures_summary.main(out)
            return printed.getvalue()

    def test_every_figure_under_its_scene_with_its_spread(self):
        rounds = [dict(s1_ns=s1, kayak_us=k, race_s=race, ours=o, peer=p, remove=rm, window_ms=w, start_ms=st)
                  for s1, k, race, o, p, rm, w, st in (
                      (7800, 0.9, 0.22, 8.0, 120.0, 70.0, 12.0, 150),
                      (7600, 0.7, 0.21, 7.5, 110.0, 65.0, 11.0, 190),
                      (8200, 0.8, 0.28, 9.0, 115.0, 72.0, 15.0, 170))]
        lines = self.summary(rounds).splitlines()
        expected = [
            "S1_OlympicStadium              7.60 / 7.80 / 8.20",  # ns turned into us
            "S8_KayakRiver                  0.70 / 0.80 / 0.90",  # the bench named without the scene's number
            "S5_CanyonRun                   0.21 / 0.22 / 0.28   (24 / 24 / 24 MB)",
            "ours S1                        7.50 / 8.00 / 9.00",
            "peer race                      110.00 / 115.00 / 120.00",
            "ratio of medians: 14.4x (race-remove_all 8.8x); by round 15.0 14.7 12.8",
            "S1_OlympicStadium + 500 boxes  14.0 / 15.0 / 18.0 | 21.0 / 22.5 / 27.0 | 56 / 67 / 71 | 2.72 M | 30.0",
            "S1_OlympicStadium              11.0 / 12.0 / 15.0 | 16.5 / 18.0 / 22.5 | 67 / 83 / 91 | 2.72 M | 24.0",
            "windowed/Home                  150 / 170 / 190",
        ]
        for line in expected:
            self.assertIn(line, lines)
        self.assertTrue(any(line.startswith("(window.4.json left out:") for line in lines), lines)

    def test_a_sitting_without_a_window_prints_the_rest(self):
        with tempfile.TemporaryDirectory() as out:
            with open(f"{out}/race.1.txt", "w") as f:
                f.write("S1_OlympicStadium 0.19 23552\nCommand exited with non-zero status 1\n")
            printed = io.StringIO()
            with contextlib.redirect_stdout(printed):
                speed_figures_summary.main(out)
        text = printed.getvalue()
        self.assertIn("S1_OlympicStadium              0.19 / 0.19 / 0.19   (23 / 23 / 23 MB)", text)
        self.assertNotIn("== window", text)
        self.assertNotIn("== peer", text)


if __name__ == "__main__":
    unittest.main()
