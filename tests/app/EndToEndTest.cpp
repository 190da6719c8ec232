// The whole game through the executable, on the first game scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppFixture.h"
#include "ChildProcess.h"

using apptest::RunFitgame;
using nlohmann::json;

namespace {

// Gives the index of the first line at or after `from` that starts with `prefix`, or npos. Calling
// rfind with position 0 can match only at the very start, so it serves as a prefix test. Assert
// the result before searching on from it: npos + 1 wraps to 0 and would search from the top again,
// hiding a wrong order.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& prefix, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return i;
  return std::string::npos;
}

// Cuts the tag off the matching lines and parses the rest as JSON, keeping output order, so
// front() is the first reading sent and back() the last. Text that is not JSON makes json::parse
// throw, which fails the calling test.
std::vector<json> SentReadings(const std::vector<std::string>& lines) {
  const std::string tag = "log sim: send ReceiveData ";
  std::vector<json> out;
  for (auto& l : lines)
    if (l.rfind(tag, 0) == 0) out.push_back(json::parse(l.substr(tag.size())));
  return out;
}

}  // namespace

// Without a --host option the simulated machine answers, which is where the "log sim:" lines come
// from. The script waits a second, presses start, lets sixty seconds pass and then asks for the
// speed label.
TEST(EndToEnd, TheSimulatedMachineRunsAWholeWorkoutHeadless) {
  const std::string script = apptest::TempPath("workout.txt");
  apptest::WriteFile(script,
                     "@seconds 1\n@click CanvasMain/buttonStart\n@seconds 60\n@frames 1\n@text CanvasMain/TextSpeed\n");
  auto r = RunFitgame({"--headless", "--scene", "S1_OlympicStadium", "--scene-info",
                       R"({"endPoint":false,"pointDistance":0})", "--auto-speed", "12", "--script", script});
  ASSERT_EQ(r.code, 0) << r.errors;
  const auto& l = r.lines;
  // The exchange in its order: user info, scene info, start.
  size_t i = IndexOf(l, "host requestUserInfo");
  ASSERT_NE(i, std::string::npos);
  // The search for an entry starts one line past the previous hit, so this checks an ordered
  // subsequence: other output may stand between the entries, but swapping two of them fails.
  for (const char* next : {"log sim: send ReceiveUserInfo {", "host requestReceiveSceneInfo",
                           R"(log sim: send ReceiveSceneInfo {"endPoint":false,"pointDistance":0})",
                           "host startMachine", "host requestBluetoothInfo", "log sim: send ReceiveData "}) {
    i = IndexOf(l, next, i + 1);
    ASSERT_NE(i, std::string::npos) << "missing, or out of order: " << next;
  }
  const auto readings = SentReadings(l);
  // Sixty seconds follow the click, so about one reading a second is expected, with one to spare
  // at the edges.
  ASSERT_GE(readings.size(), 59u);
  // A slow first reading and a last one of exactly 12 show that the speed ramps up to --auto-speed
  // instead of jumping there.
  EXPECT_LT(readings.front()["speed"].get<double>(), 2.0);
  EXPECT_DOUBLE_EQ(readings.back()["speed"].get<double>(), 12.0);
  // Starts at 1 because a reading is compared with the one before it. Speed travels as a JSON
  // number but distance as a string, hence stoi.
  for (size_t k = 1; k < readings.size(); ++k) {
    EXPECT_GE(readings[k]["speed"].get<double>(), readings[k - 1]["speed"].get<double>());
    EXPECT_GE(std::stoi(readings[k]["distance"].get<std::string>()),
              std::stoi(readings[k - 1]["distance"].get<std::string>()));
  }
  // 12 km/h is 3.33 m/s, or 200 m in sixty seconds; 150 leaves room for the ramp at the start.
  EXPECT_GT(std::stoi(readings.back()["distance"].get<std::string>()), 150);
  EXPECT_TRUE(r.Has("text CanvasMain/TextSpeed 速度：12.0km/h")) << ::testing::PrintToString(r.Starting("text "));
}

TEST(EndToEnd, ReadingsShowOnTheWorkoutScreenAndItsButtonsCallTheHost) {
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds, shown as 01:02:05. The Add button goes up by
  // 1 from the speed last reported, so 6.5 asks the host for 7.5.
  auto r = RunFitgame({"--headless", "--host", "stdio", "--scene", "S1_OlympicStadium"},
                      "ReceiveData {\"speed\":6.5,\"elapsedTime\":\"3725\"}\n"
                      "@text CanvasMain/TextTime\n"
                      "@click CanvasMain/speedSetting/Add\n");
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_TRUE(r.Has("text CanvasMain/TextTime 01:02:05"));
  EXPECT_TRUE(r.Has("host setSpeed 7.5"));
}

TEST(EndToEnd, AReplayWithoutAHostPrintsTheRecordedRunsHostCalls) {
  const std::string script = apptest::TempPath("replayed.txt");
  const std::string record = apptest::TempPath("replayed.jsonl");
  apptest::WriteFile(script,
                     "@seconds 1\n@click CanvasMain/buttonStart\n@seconds 12\n@click CanvasMain/speedSetting/Cut\n"
                     "@seconds 2\n@click CanvasMain/buttonPause\n@seconds 2\n");
  auto first = RunFitgame({"--headless", "--scene", "S1_OlympicStadium", "--auto-speed", "10", "--seed", "5",
                           "--script", script, "--record", record});
  ASSERT_EQ(first.code, 0) << first.errors;
  // Scene, speed, seed and script are not passed again, so equal output shows that the record
  // alone is enough to repeat the run.
  auto again = RunFitgame({"--headless", "--replay", record});
  ASSERT_EQ(again.code, 0) << again.errors;
  const auto calls = first.Starting("host ");
  // Keeps the comparison below from passing on two empty lists.
  EXPECT_GE(calls.size(), 6u);
  EXPECT_EQ(again.Starting("host "), calls);
  EXPECT_EQ(again.Starting("text "), first.Starting("text "));
}

TEST(EndToEnd, AResistanceMachineShowsItsPanelAndTheTestButtonEndsTheWorkout) {
  const std::string script = apptest::TempPath("resistance.txt");
  apptest::WriteFile(script,
                     "@frames 3\n@active CanvasMain/resistanceSetting\n@active CanvasMain/speedSetting\n@seconds 5\n"
                     "@click CanvasMain/resistanceSetting/Add\n@seconds 3\n@click CanvasMain/buttonTest\n@seconds 3\n");
  auto r = RunFitgame({"--headless", "--scene", "S1_OlympicStadium", "--machine-type", "2", "--auto-speed", "10",
                       "--script", script, "--debug-ui"});
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_TRUE(r.Has("active CanvasMain/resistanceSetting true"));
  EXPECT_TRUE(r.Has("active CanvasMain/speedSetting false"));
  EXPECT_TRUE(r.Has("host setResistance 10"));
  size_t i = IndexOf(r.lines, "host testFunc CloseAndCheckout");
  ASSERT_NE(i, std::string::npos);
  // The test button's call must be followed by the checkout message, the machine's stop and the
  // end of the run, in that order.
  for (const char* next : {"log sim: send CloseAndCheckout", "host stopMachine", "event quit"}) {
    i = IndexOf(r.lines, next, i + 1);
    ASSERT_NE(i, std::string::npos) << "missing, or out of order: " << next;
  }
  // A resistance machine's readings: speed from cadence, the resistance set.
  const auto readings = SentReadings(r.lines);
  ASSERT_FALSE(readings.empty());
  // Resistance is a string in the reading, so it is compared with "10", the value the single Add
  // click asked for.
  EXPECT_EQ(readings.back()["resistance"], "10");
  EXPECT_GT(std::stoi(readings.back()["cadence"].get<std::string>()), 0);
}

// 20 km/h is 5.56 m/s, so 110 seconds cover at most about 611 m. That passes the 500 m checked
// below with some 110 m to spare for the ramp; a shorter wait or a lower speed could miss it.
TEST(EndToEnd, ACheckoutAfterHalfAKilometreUploadsTheWorkoutSummary) {
  const std::string script = apptest::TempPath("upload.txt");
  const std::string out = apptest::TempPath("workout-summary.json");
  apptest::WriteFile(
      script, "@seconds 1\n@click CanvasMain/buttonStart\n@seconds 110\n@click CanvasMain/buttonTest\n@seconds 3\n");
  // The 测试 button is a test control: --debug-ui shows it.
  auto r = RunFitgame({"--headless", "--scene", "S1_OlympicStadium", "--scene-info",
                       R"({"endPoint":false,"pointDistance":0})", "--auto-speed", "20", "--script", script,
                       "--workout-out", out, "--debug-ui"});
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_TRUE(r.Has("host uploadScore"));
  bool summary = false;
  for (auto& l : r.lines) summary = summary || l.rfind("log sim: workout: ", 0) == 0;
  EXPECT_TRUE(summary);
  const json w = json::parse(apptest::ReadFile(out));
  EXPECT_GE(w["distance"].get<int>(), 500);
  EXPECT_DOUBLE_EQ(w["maxSpeed"].get<double>(), 20.0);
  EXPECT_GT(w["expendedEnergy"].get<int>(), 0);
}

// A host's scene request through the protocol: the loading page, then the
// scene, its progress logged on the way.
TEST(EndToEnd, AHostsSceneRequestShowsTheLoadingPageThenTheScene) {
  // The label is read after two frames, between the 0.3 and 0.9 progress logs, and already says
  // 100%. The six further frames let the load finish before the input ends.
  auto r = RunFitgame({"--headless", "--scene", "S1_OlympicStadium", "--host", "stdio"},
                      "LoadSceneByIndex 2\n@frames 2\n@text CanvasLoading/TextBFB\n@frames 6\n");
  ASSERT_EQ(r.code, 0) << r.errors;
  size_t i = IndexOf(r.lines, "event scene S1_OlympicStadium");
  for (const char* next : {"event scene Loading", "log TestLoad CanvasLoading: 0.3", "text CanvasLoading/TextBFB 100%",
                           "log TestLoad CanvasLoading: 0.9", "event scene S2_Demo_Scene_Lake"}) {
    // Checked before the search, since i + 1 on npos would start again at the first line.
    ASSERT_NE(i, std::string::npos);
    i = IndexOf(r.lines, next, i + 1);
    EXPECT_NE(i, std::string::npos) << "missing, or out of order: " << next;
  }
}
