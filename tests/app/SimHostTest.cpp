/*
 * Checks the simulated host from the game's side: methods are called by name through the bridge,
 * time is moved on by hand, and the messages sent back are read from a list. The rig ties these
 * together and parses the machine's readings out of that list. Readings begin with startMachine,
 * so a test that needs them starts the machine and then lets seconds pass. Where a refusal shows
 * in the log, TestWorld captures it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppFixture.h"
#include "app/SimHost.h"
#include "game/host/HostCalls.h"
#include "support/TestWorld.h"

using fitgame::SimHost;
using fitgame::SimHostOptions;
using nlohmann::json;

namespace {

// A simulated host whose messages land in a list, called through the bridge
// as the game calls it.
struct SimRig {
  // The callback holds this, so a rig must stay where it was built. sent and bridge are declared
  // above host and so exist before it.
  explicit SimRig(SimHostOptions o = {}) : host(std::move(o), [this](fe::HostMessage m) { sent.push_back(m); }) {
    host.Register(bridge);
  }
  void Call(const std::string& method, std::optional<std::string> arg = std::nullopt) {
    bridge.Call(kHostClass, kHostInstanceField, method, arg);
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) host.Advance(1.0 / 60);
  }
  // Gives the readings since the rig was made, not since the last look, so r[9] is the tenth one
  // sent.
  std::vector<json> Readings() const {
    std::vector<json> out;
    for (auto& m : sent)
      if (m.operation == "ReceiveData") out.push_back(json::parse(m.text));
    return out;
  }
  std::vector<fe::HostMessage> sent;
  fe::RegistryHostBridge bridge;
  SimHost host;
};

}  // namespace

TEST(SimHost, AnswersUserAndSceneRequestsWithDefaultsOrTheGivenRecords) {
  SimRig plain;
  plain.Call("requestUserInfo");
  plain.Call("requestReceiveSceneInfo");
  ASSERT_EQ(plain.sent.size(), 2u);
  EXPECT_EQ(plain.sent[0].operation, "ReceiveUserInfo");
  EXPECT_EQ(json::parse(plain.sent[0].text)["machineTypeIndex"], "1");
  EXPECT_EQ(plain.sent[1].operation, "ReceiveSceneInfo");
  // Compared as parsed JSON, so key order and spacing do not count; the given record further down
  // is compared as text and must pass through unchanged.
  EXPECT_EQ(json::parse(plain.sent[1].text), json::parse(R"({"endPoint":true,"pointDistance":1000})"));

  SimHostOptions o;
  o.user = R"({"userName":"王芳","sex":"2","machineTypeIndex":"1"})";
  o.machineType = "2";
  o.sceneInfo = R"({"endPoint":false,"pointDistance":0})";
  SimRig given(o);
  given.Call("requestUserInfo");
  given.Call("requestReceiveSceneInfo");
  const json user = json::parse(given.sent[0].text);
  EXPECT_EQ(user["userName"], "王芳");
  EXPECT_EQ(user["machineTypeIndex"], "2");  // --machine-type wins
  EXPECT_EQ(given.sent[1].text, *o.sceneInfo);
  EXPECT_EQ(given.host.machine().type(), fitgame::SimMachine::Type::Resistance);
}

TEST(SimHost, SendsAReadingEachSecondOnceStartedWithTextFields) {
  SimHostOptions o;
  o.autoSpeed = 12;
  SimRig rig(o);
  rig.Seconds(3);
  EXPECT_TRUE(rig.Readings().empty()) << "no readings before the machine starts";
  rig.Call("startMachine");
  rig.Seconds(20);
  const auto r = rig.Readings();
  ASSERT_EQ(r.size(), 20u);
  for (const char* k :
       {"distance", "elapsedTime", "slop", "expendedEnergy", "heartRate", "cadence", "resistance", "stepCount"})
    EXPECT_TRUE(r[0][k].is_string()) << k;
  EXPECT_TRUE(r[0]["speed"].is_number());
  EXPECT_EQ(r[0]["elapsedTime"], "1");
  EXPECT_EQ(r[19]["elapsedTime"], "20");
  // The belt gains 1 km/h a second, so it needs 12 of the 20 seconds to reach 12; from then on the
  // speed stays equal, hence GE and not GT.
  for (size_t i = 1; i < r.size(); ++i) {
    EXPECT_GE(r[i]["speed"].get<double>(), r[i - 1]["speed"].get<double>());
    EXPECT_GE(std::stoi(r[i]["distance"].get<std::string>()), std::stoi(r[i - 1]["distance"].get<std::string>()));
  }
  EXPECT_DOUBLE_EQ(r[19]["speed"].get<double>(), 12.0);
}

TEST(SimHost, ReadingRateFollowsTheOption) {
  SimHostOptions o;
  o.readingHz = 4;
  SimRig rig(o);
  rig.Call("startMachine");
  rig.Seconds(5);
  EXPECT_EQ(rig.Readings().size(), 20u);
}

TEST(SimHost, PauseStopsTheBeltAndStopEndsTheReadings) {
  SimHostOptions o;
  o.autoSpeed = 8;
  SimRig rig(o);
  rig.Call("startMachine");
  rig.Seconds(10);
  rig.Call("pauseMachine");
  rig.Seconds(5);
  auto r = rig.Readings();
  // Readings go on during the pause, now with speed 0 and the elapsed time of the tenth reading,
  // the last before it.
  EXPECT_EQ(r.back()["speed"], 0.0);
  EXPECT_EQ(r.back()["elapsedTime"], r[9]["elapsedTime"]);
  rig.Call("stopMachine");
  // Counted after the stop, so a reading sent by the stop itself would not fail the test.
  const size_t n = rig.Readings().size();
  rig.Seconds(5);
  EXPECT_EQ(rig.Readings().size(), n);
}

TEST(SimHost, SetTargetsParseTheirTextAndIgnoreWhatDoesNotParse) {
  fe::test::TestWorld tw;  // captures the log lines
  SimRig rig;
  rig.Call("startMachine");
  struct Case {
    const char* method;
    const char* arg;
    bool applied;
  };
  // 1e400 is written like a number but is too large for a double. Slope takes whole numbers, so
  // 3.5 is ignored while 3 is not.
  const Case cases[] = {
      {"setSpeed", "7.5", true},     {"setSpeed", "fast", false},     {"setSpeed", "", false},
      {"setSpeed", "1e400", false},  {"setSlope", "3", true},         {"setSlope", "3.5", false},
      {"setResistance", "40", true}, {"setResistance", "x40", false},
  };
  for (const auto& c : cases) {
    tw.logs.clear();
    rig.Call(c.method, std::string(c.arg));
    const bool ignored = tw.Logged("; ignored");
    EXPECT_EQ(ignored, !c.applied) << c.method << " " << c.arg;
  }
  // 7.5 has outlived the three bad speeds after it; 99 below does parse and is cut to the limit of
  // 20 instead of ignored.
  EXPECT_DOUBLE_EQ(rig.host.machine().targetSpeed(), 7.5);
  EXPECT_DOUBLE_EQ(rig.host.machine().resistance(), 40);
  rig.Call("setSpeed", std::string("99"));
  EXPECT_DOUBLE_EQ(rig.host.machine().targetSpeed(), 20);
}

TEST(SimHost, EveryHostMethodOfTheGameExists) {
  SimRig rig;
  for (const char* m : {"requestUserInfo", "requestReceiveSceneInfo", "startMachine", "requestBluetoothInfo",
                        "pauseMachine", "stopMachine", "uploadScore", "setSpeed", "setSlope", "setResistance",
                        "setIndulgeModel", "showMainActivity", "testFunc"})
    EXPECT_TRUE(rig.host.object()->Has(m)) << m;
}

TEST(SimHost, TestFuncCloseAndCheckoutMakesTheHostSendIt) {
  SimRig rig;
  rig.Call("testFunc", std::string("CloseAndCheckout"));
  ASSERT_EQ(rig.sent.size(), 1u);
  EXPECT_EQ(rig.sent[0].operation, "CloseAndCheckout");
  rig.Call("testFunc", std::string("other"));
  EXPECT_EQ(rig.sent.size(), 1u);
}

TEST(SimHost, UploadScoreLogsTheSummaryAndWritesTheWorkoutFile) {
  fe::test::TestWorld tw;
  SimHostOptions o;
  o.autoSpeed = 10;
  o.workoutOut = apptest::TempPath("workout.json");
  SimRig rig(o);
  rig.Call("startMachine");
  rig.Seconds(30);
  rig.Call("uploadScore");
  EXPECT_TRUE(tw.Logged("sim: workout: "));
  // Getting up to 10 km/h in 10 s covers about 14 m and 20 s at 2.78 m/s about 56 m, so roughly 70
  // m in all, well above 40. Time, distance and speed are JSON numbers here, while the readings
  // carry time and distance as text.
  const json w = json::parse(apptest::ReadFile(o.workoutOut));
  EXPECT_EQ(w["elapsedTime"], 30);
  EXPECT_GT(w["distance"].get<int>(), 40);
  EXPECT_DOUBLE_EQ(w["maxSpeed"].get<double>(), 10.0);
  EXPECT_EQ(w["machineTypeIndex"], "1");
}

TEST(SimHost, ResistanceMachineAutoSpeedPedalsToThatSpeedAndRefusesSetSpeed) {
  fe::test::TestWorld tw;
  SimHostOptions o;
  o.machineType = "2";
  o.autoSpeed = 9;
  SimRig rig(o);
  rig.Call("startMachine");
  rig.Seconds(10);
  EXPECT_NEAR(rig.host.machine().speed(), 9.0, 1e-6);
  rig.Call("setSpeed", std::string("5"));
  EXPECT_TRUE(tw.Logged("has no speed to set"));
  // More resistance slows the machine below the 9 km/h it was pedalled to, so auto speed is not
  // held against a heavier load.
  rig.Call("setResistance", std::string("100"));
  rig.Seconds(1);
  EXPECT_LT(rig.host.machine().speed(), 9.0);
}
