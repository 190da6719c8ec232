/*
 * Checks how a track's pitch becomes a resistance level and when that level reaches the host. The
 * scene tests build straight pitched tracks as JSON, run frames with the cart on one of them and
 * read back the setResistance calls the host recorded. The machine type sits in a shared static
 * record, set before loading and replaceable while the scene runs. Levels go out only for type "2"
 * and on frames divisible by 10, so a test must run up to ten frames after a change before it
 * reads the calls.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>
#include <string>
#include <vector>

#include "engine/path/PathCart.h"
#include "game/GameTest.h"
#include "game/course/SlopeTools.h"
#include "game/host/PlayerData.h"
#include "support/BuildList.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

// Pitches past 180 count as their distance from 360, and part steps are dropped: 352 is 8 degrees
// off level, one full step of five, so 10; 345 is 15 off, so 30.
TEST(SlopeToolsLevels, FiveDegreesAddTenEitherWay) {
  struct Case {
    float pitch;
    int level;
  };
  for (Case c : {Case{0, 0}, Case{4.9f, 0}, Case{5, 10}, Case{7, 10}, Case{9.99f, 10}, Case{12, 20}, Case{352, 10},
                 Case{355.5f, 0}, Case{345, 30}, Case{180, 360}, Case{359.99f, 0}})
    EXPECT_EQ(SlopeTools::LevelFor(c.pitch), c.level) << "pitch " << c.pitch;
  EXPECT_EQ(SlopeTools::FixedEulerAngles(350), 10);
  // A negative angle gives 0, not its size; only the 0 to 360 form is folded.
  EXPECT_EQ(SlopeTools::FixedEulerAngles(-3), 0);
  EXPECT_EQ(SlopeTools::FixedEulerAngles(0), 0);
}

// Straight tracks pitched by the given degrees (positive x looks down: a
// descent), the player's cart on the first, a workout screen for the host calls.
std::string SlopeScene(const std::vector<float>& pitches) {
  std::string tracks;
  for (size_t i = 0; i < pitches.size(); ++i) {
    const float r = glm::radians(pitches[i]);
    // Each track is 100 units long: 12 degrees ends at y = -20.8, z = 97.8. The trailing comma is
    // valid because more objects always follow the tracks.
    tracks += R"({"name":"Track)" + std::to_string(i) +
              R"(","components":[{"type":"PathTrack","waypoints":[[0,0,0],[0,)" + std::to_string(-std::sin(r) * 100) +
              "," + std::to_string(std::cos(r) * 100) + "]]}]},";
  }
  return R"({"name":"SlopeTest","objects":[)" + tracks +
         R"({"name":"CanvasMain","components":[{"type":"MainUI"}]},)"
         R"({"name":"DollyCart1","components":[{"type":"PathCart","track":"Track0","position":20}]},)"
         R"({"name":"Slope","components":[{"type":"SlopeTools"}]}]})";
}

class SlopeToolsTest : public fe::test::GameTest {
 protected:
  void Machine(const char* type) {
    PlayerData::userData = std::make_shared<UserData>();
    PlayerData::userData->machineTypeIndex = type;
  }
  // The whole history since loading, oldest first; reading it clears nothing, so later
  // expectations include earlier sends.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (auto& c : tw.host->calls)
      if (c.rfind("setResistance", 0) == 0) out.push_back(c);
    return out;
  }
  fe::PathCart* Cart() { return tw.Find("DollyCart1")->GetComponent<fe::PathCart>(); }
  void OnTrack(int i) { Cart()->SetTrack(tw.Find("Track" + std::to_string(i))->GetComponent<fe::PathTrack>()); }
  TestWorld tw;
};

struct PitchCase {
  float pitch;
  const char* machine;
  std::vector<std::string> sent;
};

class SlopeToolsPitch : public SlopeToolsTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(SlopeToolsPitch, ResistanceFollowsTheTrackUnderTheRunner) {
  const auto& c = GetParam();
  Machine(c.machine);
  ASSERT_TRUE(tw.LoadJson(SlopeScene({c.pitch})));
  tw.Frames(1);
  // The angle reads as 0 to 360, so a climb of 8 degrees is compared as 352, not -8.
  EXPECT_NEAR(Cart()->transform().localEulerAngles().x, c.pitch, 0.05f) << "the fixture's track is not as pitched";
  tw.Frames(60);
  EXPECT_EQ(Sent(), c.sent);
}

INSTANTIATE_TEST_SUITE_P(SlopeToolsCases, SlopeToolsPitch,
                         ::testing::Values(PitchCase{4.9f, "2", {}}, PitchCase{7, "2", {"setResistance 10"}},
                                           PitchCase{12, "2", {"setResistance 20"}},
                                           PitchCase{352, "2", {"setResistance 10"}}, PitchCase{12, "1", {}},
                                           PitchCase{352, "1", {}}),
                         [](const auto& info) {
                           return fe::test::CaseNameOf(
                               fmt::format("pitch{}_type{}", info.param.pitch, info.param.machine));
                         });

TEST_F(SlopeToolsTest, EachChangeIsSentOnceAndOnlyOnTenthFrames) {
  Machine("2");
  // These pitches mean levels 0, 20, 10 and 0.
  ASSERT_TRUE(tw.LoadJson(SlopeScene({0, 12, 353, 4})));
  tw.Frames(25);
  EXPECT_TRUE(Sent().empty()) << "a flat start sends nothing";
  OnTrack(1);
  const long before = fe::Time::frameCount();
  size_t sentAt = 0;
  // Stops at the first send, so before + sentAt is that frame's number; twelve tries are sure to
  // include a tenth frame.
  for (int i = 0; i < 12 && Sent().empty(); ++i, ++sentAt) tw.Frames(1);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ((before + static_cast<long>(sentAt)) % 10, 0) << "sent on a frame not divisible by 10";
  OnTrack(2);
  // Thirty frames hold three tenth frames, yet only one send is expected for each track.
  tw.Frames(30);
  OnTrack(3);
  tw.Frames(30);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"setResistance 20", "setResistance 10", "setResistance 0"}));
}

TEST_F(SlopeToolsTest, SwitchingTheMachineTypeLaterStartsTheLink) {
  Machine("1");
  ASSERT_TRUE(tw.LoadJson(SlopeScene({12})));
  tw.Frames(30);
  EXPECT_TRUE(Sent().empty());
  Machine("2");
  // Ten frames hold exactly one tenth frame. The pitch has not changed, so the level must go out
  // because of the new type alone.
  tw.Frames(10);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"setResistance 20"}));
}

}  // namespace
