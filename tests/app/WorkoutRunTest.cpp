// Workouts, the heart-rate mode and the cues on a real scene with the
// simulated machine, as the command line sets them up.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "AppFixture.h"
#include "app/CommandLine.h"
#include "app/HostSetup.h"
#include "app/Protocol.h"
#include "app/Training.h"
#include "game/host/MachineCapabilities.h"

namespace {

// One out line and the game time it was written at.
struct Timed {
  double t;
  std::string line;
};

// Runs one session set up from command-line arguments. The constructor parses them, starts the
// host side, applies the training options and loads the scene, while a sink stamps each output
// line with the game time. Tests then drive the session through Lines and read the record back
// with TimeOf and Since.
struct WorkoutRig {
  explicit WorkoutRig(std::vector<std::string> args) {
    // Added after the case's own arguments, so no case here starts as a race with an end point; a
    // test that wants one sends ReceiveSceneInfo itself.
    args.insert(args.end(), {"--scene-info", R"({"endPoint":false,"pointDistance":0})"});
    auto parsed = fitgame::ParseCommandLine(args);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    options = parsed.options;
    // Added before the host and the scene start, so that their lines are recorded too. The sink
    // captures this, so a rig must stay where it was built.
    session.output().AddSink([this](const std::string& l) { out.push_back({session.gameTime(), l}); });
    session.PrintLog(true);
    std::string error;
    EXPECT_TRUE(hosts.Start(options, session, error)) << error;
    EXPECT_TRUE(fitgame::ApplyTraining(options, session, error)) << error;
    // Loaded last, once the host and the training are in place; a case without --scene gets the
    // stadium.
    EXPECT_TRUE(session.LoadStartScene(options.scene.empty() ? "S1_OlympicStadium" : options.scene));
  }
  void Lines(const std::string& text) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
      const auto r = protocol.Handle(l, "test", true);
      for (long f = 0; f < r.runFrames; ++f) session.Frame();
      // Seconds become whole frames by rounding: at 60 frames a second, "@seconds 36" is 2160
      // calls of Frame. Game time therefore moves only by frames, however fast the test itself
      // runs.
      for (long f = r.runSeconds > 0 ? std::lround(r.runSeconds * session.fps()) : 0; f > 0; --f) session.Frame();
    }
  }
  // Out lines starting with `prefix`, with their time from `from`.
  std::vector<Timed> Since(double from, const std::string& prefix) const {
    std::vector<Timed> got;
    // rfind from position 0 can match only at the start of the line, so this is a starts-with
    // test. The times returned count from `from`, not from the session's start.
    for (auto& o : out)
      if (o.t >= from && o.line.rfind(prefix, 0) == 0) got.push_back({o.t - from, o.line});
    return got;
  }
  // Gives the first line that matches in full. If there is none the test is marked failed but goes
  // on with -1, so time checks after it may fail as well.
  double TimeOf(const std::string& line) const {
    for (auto& o : out)
      if (o.line == line) return o.t;
    ADD_FAILURE() << "never written: " << line;
    return -1;
  }

  // The body runs before any member is destroyed, so the session is still there to have its log
  // switched off.
  ~WorkoutRig() { session.PrintLog(false); }

  // The order of these members matters: they are destroyed in reverse, so the protocol goes before
  // the session it refers to, and the session before the hosts.
  fitgame::Options options;
  fitgame::HostSetup hosts;  // outlives the session
  fitgame::GameSession session{fitgame::SessionOptions{}};
  fitgame::Protocol protocol{session};
  std::vector<Timed> out;
};

// The machine calls of a workout against the moments the plan gives them,
// within a frame or two of game time.
void ExpectCalls(const std::vector<Timed>& got, const std::vector<Timed>& want) {
  // A different count ends this function here, since the loop below indexes both lists by the size
  // of `want`. The lambda runs only on failure and lists the calls that were really made.
  ASSERT_EQ(got.size(), want.size()) << [&] {
    std::string s;
    for (auto& g : got) s += std::to_string(g.t) + " " + g.line + "\n";
    return s;
  }();
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].line, want[i].line) << i;
    // Two and a half frames, about 0.042 s.
    EXPECT_NEAR(got[i].t, want[i].t, 2.5 / 60) << got[i].line;
  }
}

// Seven steps once the repeat is unrolled, starting at 0, 12, 32, 38, 42, 48 and 52 s and ending
// at 57 s.
const char* kRun = R"(<workout_file><name>Tempo</name><sportType>run</sportType><workout>
<Warmup Duration="12" PowerLow="0.6" PowerHigh="0.8"/>
<SteadyState Duration="20" Power="0.9" Cadence="170"><textevent timeoffset="3" message="保持节奏"/></SteadyState>
<IntervalsT Repeat="2" OnDuration="6" OffDuration="4" OnPower="1.4" OffPower="0.5"/>
<FreeRide Duration="5"/>
</workout></workout_file>)";

// The steps start at 0, 10, 25 and 30 s and end at 40 s. The tests expect no machine call for the
// MaxEffort step at 25 s.
const char* kBike = R"(<workout_file><name>Sweet spot</name><sportType>bike</sportType><workout>
<Ramp Duration="10" PowerLow="0.5" PowerHigh="0.9"/>
<SteadyState Duration="15" Power="0.9" Cadence="90"/>
<MaxEffort Duration="5"/>
<Cooldown Duration="10" PowerLow="0.6" PowerHigh="0.4"/>
</workout></workout_file>)";

}  // namespace

TEST(WorkoutRun, ARunFileSetsTheTreadmillAtItsStepsAndItsClockStopsWhilePaused) {
  const std::string file = apptest::TempPath("tempo.zwo");
  apptest::WriteFile(file, kRun);
  // Threshold 4:00 a km: 15 km/h; the top speed 18 bounds 1.4 x 15 = 21.
  WorkoutRig rig({"--workout", file, "--threshold-pace", "4:00", "--max-speed", "18"});
  // The pause falls 4 s into the first 6 s interval, leaving 2 s of it for after the restart. The
  // last 30 s reach 76 s after the start, past the finish.
  rig.Lines(
      "@seconds 1\n@click CanvasMain/buttonStart\n@seconds 36\n@click CanvasMain/buttonPause\n"
      "@seconds 10\n@click CanvasMain/buttonStart\n@seconds 30\n");
  // Plan times count from the machine's start, not from the scene's load a second earlier.
  const double start = rig.TimeOf("host startMachine");
  ExpectCalls(rig.Since(start, "host set"), {
                                                {0, "host setSpeed 9.0"},    // 0.6 x 15
                                                {5, "host setSpeed 10.3"},   // 0.6 + 0.2 x 5/12
                                                {10, "host setSpeed 11.5"},  // 0.6 + 0.2 x 10/12
                                                {12, "host setSpeed 13.5"},  // steady 0.9
                                                {32, "host setSpeed 18.0"},  // bounded
                                                // paused from 36 to 46: the off step starts at 48
                                                {48, "host setSpeed 7.5"},
                                                {52, "host setSpeed 18.0"},
                                                {58, "host setSpeed 7.5"},
                                                // the free ride sends nothing
                                            });
  // Three beeps before each change, a message for its time, the finish.
  const auto beeps = rig.Since(start, "event sound step_beep");
  ASSERT_FALSE(beeps.empty());
  // Three seconds before the step change at 12 s. The warm-up's own speed updates at 5 and 10 s
  // get no beeps, or the first would come at 2 s.
  EXPECT_NEAR(beeps[0].t, 9, 2.5 / 60);
  // 57 s of plan plus the 10 s pause.
  EXPECT_NEAR(rig.Since(start, "event sound finish").at(0).t, 67, 2.5 / 60);
  EXPECT_TRUE(rig.Since(start, "log WorkoutPlayer").size() >= 2);
  bool summary = false;
  for (auto& l : rig.Since(start, "log WorkoutPlayer"))
    summary |= l.line.find("time within 5% of each target: 1:") != std::string::npos;
  EXPECT_TRUE(summary);
}

TEST(WorkoutRun, TheStepPanelShowsTheTargetTimeLeftCadenceNextStepAndMessage) {
  const std::string file = apptest::TempPath("tempo.zwo");
  apptest::WriteFile(file, kRun);
  // 5:00 a km is 12 km/h, so the steady step's 0.9 gives 10.8. The next step would be 1.4 x 12 =
  // 16.8, but 16.0 is expected: without --max-speed the target is still bounded.
  WorkoutRig rig({"--workout", file, "--threshold-pace", "5:00"});
  rig.Lines(
      "@seconds 1\n@click CanvasMain/buttonStart\n@seconds 16\n"
      "@text CanvasMain/Workout/Panel/TextStep\n@text CanvasMain/Workout/Panel/TextLeft\n"
      "@text CanvasMain/Workout/Panel/TextCadence\n@text CanvasMain/Workout/Panel/TextNext\n"
      "@text CanvasMain/Workout/Panel/TextMessage\n@active CanvasMain/Workout/Panel\n");
  std::vector<std::string> texts;
  for (auto& t : rig.Since(0, "text ")) texts.push_back(t.line);
  // At 16 s the steady step, which runs from 12 to 32 s, has 16 s left. Its message was due at 12
  // + 3 = 15 s and is still up a second later.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "text CanvasMain/Workout/Panel/TextStep 第2/7段 稳定  目标 10.8 km/h",
                       "text CanvasMain/Workout/Panel/TextLeft 剩余 00:16",
                       "text CanvasMain/Workout/Panel/TextCadence 踏频 170",
                       "text CanvasMain/Workout/Panel/TextNext 下一段 间歇 16.0 km/h",
                       "text CanvasMain/Workout/Panel/TextMessage 保持节奏",
                   }));
  EXPECT_FALSE(rig.Since(0, "active CanvasMain/Workout/Panel true").empty());
}

namespace {
// Changes just the one answer that decides between setPower and setResistance.
struct PowerHost : MachineCapabilities {
  bool TakesTargetPower() const override { return true; }
};
}  // namespace

// A bike takes its target power from a host that can, else a resistance.
TEST(WorkoutRun, ABikeFileSetsPowerOrResistanceAtItsSteps) {
  const std::string file = apptest::TempPath("sweet.zwo");
  apptest::WriteFile(file, kBike);
  // Both cases play the same file. Power is the step's fraction of the 250 W threshold: halfway up
  // the ramp 0.7 x 250 = 175. The resistance expected is 50 times the fraction, so 35 there.
  struct Case {
    bool power;
    std::vector<Timed> want;
  } cases[] = {
      {false,
       {{0, "host setResistance 25"},
        {5, "host setResistance 35"},
        {10, "host setResistance 45"},
        {30, "host setResistance 30"},
        {35, "host setResistance 25"}}},
      {true,
       {{0, "host setPower 125"},
        {5, "host setPower 175"},
        {10, "host setPower 225"},
        {30, "host setPower 150"},
        {35, "host setPower 125"}}},
  };
  for (const auto& c : cases) {
    // The park offers a resistance machine's user the start button.
    WorkoutRig rig(
        {"--workout", file, "--machine-type", "2", "--ftp", "250", "--auto-speed", "15", "--scene", "S3_FreePark"});
    // Installed after the rig has set up its host and before the start is pressed. The resistance
    // case comes first, so it runs before this test installs a PowerHost.
    if (c.power) MachineCapabilities::Install(std::make_shared<PowerHost>());
    rig.Lines("@seconds 1\n@click CanvasMain/buttonStart\n@seconds 42\n");
    SCOPED_TRACE(c.power ? "target power" : "resistance");
    ExpectCalls(rig.Since(rig.TimeOf("host startMachine"), "host set"), c.want);
  }
}

// Where the screen's start is never pressed (the user starts the machine on
// the machine), the workout's clock runs while the readings' time moves.
TEST(WorkoutRun, AMachineStartedOnItsOwnRunsTheWorkoutWhileItsTimeMoves) {
  const std::string file = apptest::TempPath("sweet.zwo");
  apptest::WriteFile(file, kBike);
  WorkoutRig rig({"--workout", file, "--machine-type", "2", "--auto-speed", "15"});
  rig.Lines("@seconds 1\nCanvasMain:startMachine\n@seconds 15\nCanvasMain:pauseMachine\n@seconds 30\n");
  // Each call comes a second later than in the plan, as the clock waits for the readings' time to
  // move. The pause at 15 s must hold it: were it still running, the cooldown would send a
  // resistance at 31 s, within the 45 s played.
  ExpectCalls(rig.Since(rig.TimeOf("host startMachine"), "host set"),
              {{1, "host setResistance 25"}, {6, "host setResistance 35"}, {11, "host setResistance 45"}});
}

TEST(WorkoutRun, TheHeartRateModeHoldsTheSimulatedHeartRateWithinItsBand) {
  WorkoutRig rig({"--hr-target", "150", "--auto-speed", "8"});
  rig.Lines("@seconds 1\n@click CanvasMain/buttonStart\n@seconds 360\n");
  const double start = rig.TimeOf("host startMachine");
  const std::string tag = "log sim: send ReceiveData ";
  int checked = 0;
  for (auto& r : rig.Since(start, tag)) {
    const auto j = nlohmann::json::parse(r.line.substr(tag.size()));
    // The first five minutes are left for the heart rate to settle; only the last minute is held
    // to the band.
    if (r.t < 300) continue;
    ++checked;
    EXPECT_NEAR(std::stoi(j["heartRate"].get<std::string>()), 150, 3) << "at " << r.t << " s";
    EXPECT_LE(j["speed"].get<double>(), 16);
  }
  // Guards against a loop that checked nothing: about one reading a second is expected over the
  // last 60 s, with one to spare at the edge.
  EXPECT_GE(checked, 59);
  // Its changes: 0.2 to 0.5 km/h, at least 15 s apart.
  const auto sets = rig.Since(start, "host setSpeed ");
  ASSERT_GE(sets.size(), 2u);
  // The speed given by --auto-speed, from which the first change is measured.
  double last = 8;
  for (size_t i = 0; i < sets.size(); ++i) {
    // 14 is the length of "host setSpeed ".
    const double v = std::stod(sets[i].line.substr(14));
    // The margin absorbs binary rounding: 8.2 - 8 comes out slightly below 0.2.
    EXPECT_GE(std::abs(v - last), 0.2 - 1e-9) << sets[i].line;
    EXPECT_LE(std::abs(v - last), 0.5 + 1e-9) << sets[i].line;
    if (i) {
      EXPECT_GE(sets[i].t - sets[i - 1].t, 15 - 1e-6);
    }
    last = v;
  }
}

TEST(WorkoutRun, WithoutAHeartRateTheModeStopsAndSaysSo) {
  // The host's readings carry no heart rate.
  WorkoutRig rig({"--hr-target", "150", "--host", "none"});
  // Distance and elapsed time grow with each reading, so the machine looks in use and the heart
  // rate is all that is lacking. Thirty seconds go well past the 10 s limit.
  std::string lines = "@click CanvasMain/buttonStart\n";
  for (int s = 1; s <= 30; ++s)
    lines += "ReceiveData {\"speed\":8,\"distance\":\"" + std::to_string(s * 2) + "\",\"elapsedTime\":\"" +
             std::to_string(s) + "\"}\n@seconds 1\n";
  lines += "@text CanvasMain/Workout/Panel/TextHeartRate\n";
  rig.Lines(lines);
  // Not one speed may be sent, even before the mode gives up.
  EXPECT_TRUE(rig.Since(0, "host setSpeed").empty());
  EXPECT_FALSE(rig.Since(0, "text CanvasMain/Workout/Panel/TextHeartRate 未检测到心率，已停止调速").empty());
  EXPECT_FALSE(rig.Since(0, "log WorkoutPlayer CanvasMain/Workout: heart-rate mode: no heart rate for 10 s").empty());
}

// Each cue as an out line at its moment: the countdown's 3-2-1-go a second
// apart, and at each kilometre the chime with the split said.
TEST(WorkoutRun, CuesAreToldAtTheirMoments) {
  WorkoutRig rig({"--host", "none"});
  // A race: the countdown runs, then the start is pressed for the user.
  rig.Lines("@frames 1\nReceiveSceneInfo {\"endPoint\":true,\"pointDistance\":3000}\n@seconds 5\n");
  // Readings as a machine sends them: the first kilometre at 312 s.
  rig.Lines(
      "ReceiveData {\"speed\":12,\"distance\":\"990\",\"elapsedTime\":\"310\"}\n@frames 1\n"
      "ReceiveData {\"speed\":12,\"distance\":\"1003\",\"elapsedTime\":\"312\"}\n@frames 1\n"
      "ReceiveData {\"speed\":12,\"distance\":\"1500\",\"elapsedTime\":\"460\"}\n@frames 1\n");
  const auto sounds = rig.Since(0, "event sound ");
  const std::vector<std::string> want = {"event sound countdown_3", "event sound countdown_2",
                                         "event sound countdown_1", "event sound countdown_go",
                                         "event sound km_chime",    "event sound split 一公里，用时五分十二秒"};
  // The exact count also shows that the reading at 1500 m adds no sound. The split says 5 min 12
  // s, the 312 s of the first reading past 1000 m, not the few frames of game time played.
  ASSERT_EQ(sounds.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(sounds[i].line, want[i]);
  const double t0 = sounds[0].t;
  // Only "2" and "1" follow at one-second steps; "go" is checked apart because it comes two
  // seconds after "1", at 4 s.
  for (int i = 1; i <= 2; ++i) EXPECT_NEAR(sounds[i].t - t0, i, 1.5 / 60) << want[i];
  EXPECT_NEAR(sounds[3].t - t0, 4, 1.5 / 60) << "go as the race starts";
  EXPECT_NEAR(rig.TimeOf("host startMachine"), sounds[3].t, 1.5 / 60);
}

TEST(WorkoutRun, APowerUpsSoundIsACueToo) {
  WorkoutRig rig({"--host", "none", "--scene", "S7_BoatOld"});
  rig.Lines("@frames 2\nCanvasPowerUp:SkillSpeed\n@frames 1\n");
  // Exactly one sound, so the cue is not told twice; the next line checks which one it is.
  EXPECT_EQ(rig.Since(0, "event sound ").size(), 1u);
  EXPECT_FALSE(rig.Since(0, "event sound powerup_speed").empty());
}
