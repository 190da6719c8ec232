/*
 * Races the game against a ghost taken from a workout history and checks what the game prints
 * about it. A test first fills a database in a temporary file, by playing a run or directly
 * through KeepSteady, and only then starts the run that races it. A script makes that run print
 * label texts, positions and active states at set moments. The small parsers turn those lines back
 * into numbers, which are compared with what the kept pace predicts.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "ChildProcess.h"
#include "HistoryFixture.h"
#include "app/history/HistoryStore.h"
#include "app/history/Sqlite.h"

using apptest::OpenStore;
using apptest::RunFitgame;

namespace {

using fitgame::history::Sample;
using fitgame::history::Workout;

// A kept workout on S1 at a steady `metresPerSecond` for `seconds`.
long long KeepSteady(const std::string& db, double metresPerSecond, int seconds, bool finished,
                     const std::string& scene = "S1_OlympicStadium") {
  auto store = OpenStore(db);
  // 0 stands for failure; the gap test asserts an id above 0 before it races the workout.
  if (!store) return 0;
  Workout w;
  w.startedUtc = "2027-01-03T09:00:00Z";
  w.scene = scene;
  w.machineType = "1";
  w.userName = "小明";
  w.targetDistance = 1000;
  std::string error;
  auto id = store->Insert(w, error);
  EXPECT_TRUE(id) << error;
  if (!id) return 0;
  w.id = *id;
  // Both ends are kept, so 250 seconds at 4 m/s give 251 samples, from 0 m at t = 0 to 1000 m at t
  // = 250. This is why `samples` is seconds + 1 below.
  for (int t = 0; t <= seconds; ++t) {
    Sample s;
    s.t = t;
    s.distance = metresPerSecond * t;
    // Samples hold km/h while the parameter is in m/s: 4 m/s is stored as 14.4.
    s.speed = metresPerSecond * 3.6;
    EXPECT_TRUE(store->AddSample(w.id, s, error)) << error;
  }
  // Insert had no totals to store, so they are written once the samples are in.
  w.distance = metresPerSecond * seconds;
  w.duration = seconds;
  w.finished = finished;
  w.samples = seconds + 1;
  EXPECT_TRUE(store->UpdateTotals(w, error)) << error;
  return w.id;
}

// Returns the path it wrote to, so that the call can stand directly in an argument list.
std::string Script(const std::string& name, const std::string& text) {
  const std::string path = apptest::TempPath(name);
  apptest::WriteFile(path, text);
  return path;
}

// The value after "text PATH " of the first such line from `from` on.
std::string TextOf(const std::vector<std::string>& lines, const std::string& path, size_t& from) {
  // `from` is left just past the line found, so successive calls read the answers in the order the
  // script asked for them. After a miss it stands at the end, and the marker returned carries the
  // path into the failure message.
  const std::string prefix = "text " + path + " ";
  for (; from < lines.size(); ++from)
    if (lines[from].rfind(prefix, 0) == 0) return lines[from++].substr(prefix.size());
  return "<no text " + path + ">";
}

// "00:01:05" as seconds.
int Seconds(const std::string& clock) {
  int h = 0, m = 0, s = 0;
  // Text of another shape gives -1, which the caller's check for a value above 0 catches.
  // "00:01:05" gives 0 + 60 + 5 = 65.
  if (std::sscanf(clock.c_str(), "%d:%d:%d", &h, &m, &s) != 3) return -1;
  return h * 3600 + m * 60 + s;
}

// "路程：123m" as metres.
int Metres(const std::string& label) {
  const std::string head = "路程：";
  if (label.rfind(head, 0) != 0) return -1;
  // size() counts bytes, not characters, which is the offset the UTF-8 label needs; atoi then
  // stops at the "m".
  return std::atoi(label.c_str() + head.size());
}

std::vector<double> Pos(const std::string& line) {
  double x, y, z;
  // The search starts behind "pos ", so the space it finds is the one that ends the object's name.
  // An empty result means that no three numbers followed; callers check the size before they
  // index.
  const size_t at = line.find(' ', 4);
  if (at == std::string::npos || std::sscanf(line.c_str() + at, "%lf %lf %lf", &x, &y, &z) != 3) return {};
  return {x, y, z};
}

const std::string kRace[] = {"--scene", "S1_OlympicStadium", "--headless", "--fps", "20", "--seed", "1"};

// `kmh` is in km/h, so "18" is 5 m/s and "10.8" is 3 m/s.
std::vector<std::string> RaceArgs(const std::string& db, const std::string& kmh, std::vector<std::string> more) {
  std::vector<std::string> args(std::begin(kRace), std::end(kRace));
  args.insert(args.end(), {"--history-db", db, "--auto-speed", kmh});
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

}  // namespace

// The issue's own check: a workout on the simulated machine, then a second
// run racing it at the same speed. The ghost keeps the first run's pace, so
// the label reads no gap and the ghost runs beside the player.
TEST(GhostRun, ASecondRunRacesTheFirstAtItsPace) {
  const std::string db = apptest::TempPath("ghost-pace.db");
  // At 5 m/s the 1000 m need 200 s, plus the time to get going, so 260 s take the run over the
  // finish line. A "best" ghost needs a finished workout.
  auto first = RunFitgame(RaceArgs(db, "18", {"--seconds", "260"}));
  ASSERT_EQ(first.code, 0) << first.errors;
  std::string script;
  // Each round asks for the label and both positions, so the answers come back in matching order
  // and ghost[i] belongs to player[i].
  for (int at : {30, 60, 60, 60})
    script += fmt::format("@seconds {}\n@text CanvasMain/GhostGap\n@pos Ghost\n@pos DollyCart1\n", at);
  auto second = RunFitgame(RaceArgs(db, "18", {"--ghost", "best", "--script", Script("ghost-pace.txt", script)}));
  ASSERT_EQ(second.code, 0) << second.errors;
  EXPECT_TRUE(
      second.Has("log Ghost Ghost: ghost best: workout 1 of " + OpenStore(db)->Find(1)->startedUtc + ", 1000m in 209s"))
      << "the first run took 209 s";
  const auto gaps = second.Starting("text CanvasMain/GhostGap ");
  ASSERT_EQ(gaps.size(), 4u);
  for (const auto& g : gaps) EXPECT_EQ(g, "text CanvasMain/GhostGap 领先 0m");
  const auto ghost = second.Starting("pos Ghost ");
  const auto player = second.Starting("pos DollyCart1 ");
  ASSERT_EQ(ghost.size(), 4u);
  ASSERT_EQ(player.size(), 4u);
  for (size_t i = 0; i < ghost.size(); ++i) {
    const auto a = Pos(ghost[i]), b = Pos(player[i]);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    // Only x and z are compared; a difference in y does not count.
    EXPECT_LT(std::hypot(a[0] - b[0], a[2] - b[2]), 0.5) << ghost[i] << " / " << player[i];
  }
}

// A kept workout at 4 m/s: a faster user leads it by metres, a slower one
// trails it by the seconds since it was where the user is.
TEST(GhostRun, TheGapLabelReadsAheadAndBehindOfAKeptWorkout) {
  // The kept pace is 4 m/s: 18 km/h (5 m/s) gets ahead of it and 10.8 km/h (3 m/s) falls behind.
  const struct {
    const char* kmh;
    bool ahead;
  } cases[] = {{"18", true}, {"10.8", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kmh) + " km/h");
    const std::string db = apptest::TempPath(fmt::format("ghost-gap-{}.db", c.kmh));
    ASSERT_GT(KeepSteady(db, 4, 250, true), 0);
    std::string script;
    for (int at : {100, 60})
      script += fmt::format(
          "@seconds {}\n@text CanvasMain/TextDistance\n@text CanvasMain/TextTime\n@text CanvasMain/GhostGap\n", at);
    auto run = RunFitgame(RaceArgs(db, c.kmh, {"--ghost", "best", "--script", Script("ghost-gap.txt", script)}));
    ASSERT_EQ(run.code, 0) << run.errors;
    // Shared by both rounds and moved on by each TextOf call, so the three reads below must keep
    // the order of the script's @text lines.
    size_t from = 0;
    for (int k = 0; k < 2; ++k) {
      const int metres = Metres(TextOf(run.lines, "CanvasMain/TextDistance", from));
      const int seconds = Seconds(TextOf(run.lines, "CanvasMain/TextTime", from));
      const std::string gap = TextOf(run.lines, "CanvasMain/GhostGap", from);
      ASSERT_GT(metres, 0);
      ASSERT_GT(seconds, 0);
      // The ghost has covered 4 m for each second on the clock. A player at 450 m after 100 s
      // leads by 50 m. One at 270 m has a lead of -130; the ghost passed 270 m at 67.5 s, so the
      // label must read 32.5 s behind.
      const int lead = metres - 4 * seconds;
      EXPECT_EQ(lead >= 0, c.ahead) << metres << " m at " << seconds << " s";
      EXPECT_EQ(gap, lead >= 0 ? fmt::format("领先 {}m", lead) : fmt::format("落后 {:.1f}s", seconds - metres / 4.0))
          << metres << " m at " << seconds << " s";
    }
  }
}

// No workout to race, or a history that cannot be read: one log line, and the
// race runs as it would without a ghost.
TEST(GhostRun, AGhostThatCannotBeFoundIsALogLineAndTheRaceRunsAlone) {
  const struct {
    const char* name;
    const char* ghost;
    int keep;  // 1: a workout of S1, 2: of S2 only, 3: S1 without samples, 4: a damaged file, 5: nothing kept
    const char* says;
  } cases[] = {
      {"unknown id", "99", 1, "ghost 99: no workout of S1_OlympicStadium over 1000m to race"},
      {"another course", "best", 2, "ghost best: no workout of S1_OlympicStadium over 1000m to race"},
      {"an empty history", "last", 5, "ghost last: no workout of S1_OlympicStadium over 1000m to race"},
      {"no seconds kept", "1", 3, "ghost 1: workout 1 holds no seconds to replay"},
      {"a damaged file", "best", 4, "ghost best: no workout history is kept; the race runs without a ghost"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string db = apptest::TempPath(fmt::format("ghost-missing-{}.db", c.keep));
    if (c.keep == 1) KeepSteady(db, 4, 250, true);
    if (c.keep == 2) KeepSteady(db, 4, 250, true, "S2_Demo_Scene_Lake");
    if (c.keep == 3) {
      KeepSteady(db, 4, 250, true);
      // Only the seconds go; the row and its totals stay, so workout 1 is still found and the
      // refusal comes from its missing samples. The temporary store lives until the statement
      // ends, longer than the Statement that uses it.
      fitgame::history::Statement(OpenStore(db)->db(), "DELETE FROM samples").Step();
    }
    // The text begins like an SQLite header, but a real one has a zero byte after the "3".
    if (c.keep == 4) apptest::WriteFile(db, "SQLite format 3 but not really: the first page is gone");
    auto run = RunFitgame(RaceArgs(db, "12",
                                   {"--ghost", c.ghost, "--script",
                                    Script("ghost-missing.txt",
                                           "@seconds 12\n@active Ghost/Role\n"
                                           "@active CanvasMain/GhostGap\n")}));
    ASSERT_EQ(run.code, 0) << run.errors;
    bool said = false;
    // Matched anywhere in a line, because the log puts its own prefix before the message.
    for (const auto& l : run.lines) said = said || l.find(c.says) != std::string::npos;
    EXPECT_TRUE(said) << c.says;
    EXPECT_TRUE(run.Has("host startMachine")) << "the race started";
    EXPECT_TRUE(run.Has("active Ghost/Role false"));
    EXPECT_TRUE(run.Has("active CanvasMain/GhostGap false"));
  }
}
