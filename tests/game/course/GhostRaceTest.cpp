#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/path/PathCart.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTest.h"
#include "game/KeptWorkouts.h"
#include "game/course/CourseRace.h"
#include "game/course/Ghost.h"
#include "game/host/GhostChoice.h"
#include "game/host/PlayerData.h"
#include "game/host/WorkoutLog.h"

namespace {

using game_test::KeptWorkouts;
using game_test::Steady;

template <class Base>
class GhostRaceBase : public course_test::CourseRace<Base> {
 protected:
  void SetUp() override {
    Base::SetUp();
    WorkoutLog::Set(kept);
  }
  void TearDown() override {
    WorkoutLog::Set(nullptr);
    Base::TearDown();
  }
  Ghost* ghost() { return this->tw.Find("Ghost")->template GetComponent<Ghost>(); }
  fe::PathCart* Cart(const char* name) { return this->tw.Find(name)->template GetComponent<fe::PathCart>(); }
  bool Active(const std::string& path) {
    auto* o = this->tw.Find(path);
    return o && o->activeInHierarchy();
  }
  std::string Text(const std::string& path) { return this->tw.Find(path)->template GetComponent<fe::Text>()->text; }
  // How far a cart has come round its looped track since `from`.
  static float Travel(const fe::PathCart* cart, float from) {
    const float length = cart->track->length();
    return std::fmod(cart->position.get() - from + 2 * length, length);
  }

  std::shared_ptr<KeptWorkouts> kept = std::make_shared<KeptWorkouts>();
};

using GhostRaceTest = GhostRaceBase<fe::test::GameTest>;

struct PaceCase {
  const char* name;
  const char* machine;
  float kmh;
  float unitsPerMetre;  // a resistance machine's runners go half as far
  int firstAt;
  const char* first;
  int secondAt;
  const char* second;
};

class GhostPaceTest : public GhostRaceBase<fe::test::GameTestWithParam<PaceCase>> {};

// The best was 4 m/s for 1000 m. The ghost replays it on the player's track
// from the countdown's end, and the label reads the gap as of each reading.
TEST_P(GhostPaceTest, TheGhostRunsTheKeptPaceAndTheLabelReadsTheGap) {
  const PaceCase& c = GetParam();
  GhostChoice::commandLine = "best";
  kept->found["best"] = Steady(4, 250, true);
  Start("S1_OlympicStadium", c.machine, 1000);
  EXPECT_EQ(kept->asked, std::vector<std::string>{"best S1_OlympicStadium 1000"});
  ASSERT_TRUE(ghost()->racing());
  EXPECT_TRUE(Active("Ghost/Role"));
  EXPECT_TRUE(Active("CanvasMain/GhostGap"));
  EXPECT_EQ(Text("CanvasMain/GhostGap"), "领先 0m");

  fe::PathCart* player = Cart("DollyCart1");
  fe::PathCart* shade = Cart("Ghost");
  EXPECT_EQ(shade->track.get(), player->track.get()) << "on the player's track";
  const float origin = player->position.get();
  EXPECT_NEAR(shade->position.get(), origin, 1e-3) << "side by side on the start line";

  // The ghost wears the user's model, see-through.
  auto* role = tw.Find("Ghost/Role")->GetComponent<RoleManager>();
  auto* playerRole = tw.Find("DollyCart1/Role")->GetComponent<RoleManager>();
  EXPECT_EQ(role->showIndex, playerRole->showIndex);
  const auto renderers =
      role->models[static_cast<size_t>(role->showIndex)]->GetComponentsInChildren<fe::MeshRenderer>();
  ASSERT_FALSE(renderers.empty());
  for (auto* r : renderers) EXPECT_LT(r->color.a, 0.5f) << r->gameObject().path();

  // This host reports each second's distance as the second begins, so the
  // player's cart trails its readings by a second's run; the ghost is drawn
  // trailing its own by as much, and the picture shows the label's gap.
  double before = 0, travelBefore = 0;
  for (auto [at, text] : {std::pair{c.firstAt, c.first}, std::pair{c.secondAt, c.second}}) {
    while (elapsed < at) Second(c.kmh);
    SCOPED_TRACE(fmt::format("{} s", at));
    EXPECT_EQ(Text("CanvasMain/GhostGap"), text);
    const double seconds = ghost()->seconds();
    EXPECT_NEAR(seconds, at, 0.1) << "the ghost's clock runs from the countdown's end";
    const double travel = Travel(shade, origin);
    const double trail = c.kmh / 3.6;
    EXPECT_NEAR(travel, c.unitsPerMetre * (4 * seconds - trail), 0.15) << "within a couple of frames";
    if (before > 0) {
      EXPECT_NEAR(travel - travelBefore, c.unitsPerMetre * 4 * (seconds - before), 0.05) << "the kept pace";
    }
    before = seconds;
    travelBefore = travel;
    const double shownGap = (Travel(player, origin) - travel) / c.unitsPerMetre;
    EXPECT_NEAR(shownGap, static_cast<int>(distance) - 4.0 * at + trail, 0.3);
    EXPECT_TRUE(Active("CanvasMain/MiniMap/GhostDot"));
    EXPECT_GT(role->animator->GetFloat("Speed"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Paces, GhostPaceTest,
                         testing::Values(PaceCase{"Ahead", "1", 18, 1, 10, "领先 10m", 60, "领先 60m"},
                                         PaceCase{"Behind", "1", 10.8f, 1, 10, "落后 2.5s", 60, "落后 15.0s"},
                                         PaceCase{"AheadOnABike", "2", 18, 0.5f, 10, "领先 10m", 40, "领先 40m"}),
                         [](const auto& info) { return std::string(info.param.name); });

// At the finish the result says whether the user beat the course's best
// (which need not be the ghost raced), and the rank page lists the ghost.
TEST_F(GhostRaceTest, TheResultTellsANewBestAndTheRankPageListsTheGhost) {
  const struct {
    const char* which;
    float kmh;
    bool newBest;
  } cases[] = {
      {"best", 18, true},      // ~200 s against 250 s
      {"best", 10.8f, false},  // ~333 s
      {"last", 12.6f, false},  // beats the last (334 s) but not the best (250 s)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} at {} km/h", c.which, c.kmh));
    ResetGameState();
    WorkoutLog::Set(kept);
    tw.host->calls.clear();
    distance = 0;
    elapsed = 0;
    kept->found = {{"best", Steady(4, 250, true, 1)}, {"last", Steady(3, 334, true, 2)}};
    GhostChoice::commandLine = c.which;
    Start("S1_OlympicStadium", "1", 1000);
    while (!Called("pauseMachine") && elapsed < 500) Second(c.kmh);
    ASSERT_TRUE(Called("pauseMachine")) << "never finished";
    tw.Frames(1);
    const int at = *ParseInt(PlayerData::stageBean->elapsedTime);
    ASSERT_TRUE(Active("CanvasMain/dialogExitRank/GhostResult"));
    EXPECT_EQ(Text("CanvasMain/dialogExitRank/GhostResult"), c.newBest
                                                                 ? fmt::format("新的最佳成绩！快了 {}s", 250 - at)
                                                                 : fmt::format("未破最佳成绩，慢了 {}s", at - 250));

    ASSERT_TRUE(Active("CanvasMain/RankPage/GhostRow"));
    const double minutes = c.which == std::string("best") ? 250 / 60.0 : 334 / 60.0;
    EXPECT_EQ(Label(1, "TextID"), "小明") << "the user keeps the first row";
    EXPECT_EQ(Text("CanvasMain/RankPage/GhostRow/TextID"), "2027-01-04");
    EXPECT_EQ(Text("CanvasMain/RankPage/GhostRow/TextDis"), "1.0km");
    EXPECT_EQ(Text("CanvasMain/RankPage/GhostRow/TextTime"), fmt::format("{:.1f}min", minutes));
    EXPECT_EQ(Text("CanvasMain/RankPage/GhostRow/TextSpeed"), fmt::format("{:.1f}km/h", 1.0 / minutes * 60));
    // Behind the user when the user was faster (the first row's time carries
    // the page's random offset), then among the computer runners' rows.
    int place = at <= (c.which == std::string("best") ? 250 : 334) ? 2 : 1;
    for (int row = 2; row <= 8; ++row)
      if (std::stod(Label(row, "TextTime")) <= minutes + 1e-4) ++place;
    EXPECT_EQ(Text("CanvasMain/RankPage/GhostRow/Place"), std::to_string(place));

    // The gap at the finish stays while the ghost runs on.
    const std::string gap = Text("CanvasMain/GhostGap");
    for (int i = 0; i < 30; ++i) Second(0);
    EXPECT_EQ(Text("CanvasMain/GhostGap"), gap);
  }
}

// The host's course target names the ghost for its race, over the command
// line's.
TEST_F(GhostRaceTest, TheCourseTargetChoosesTheGhostOfItsRace) {
  GhostChoice::commandLine = "best";
  kept->found["last"] = Steady(3, 100, false, 5);
  Start("S1_OlympicStadium", "1", 1000, R"(,"ghost":"last")");
  // The best is looked up too, to tell a new best at the finish.
  EXPECT_EQ(kept->asked, (std::vector<std::string>{"last S1_OlympicStadium 1000", "best S1_OlympicStadium 1000"}));
  ASSERT_TRUE(ghost()->racing());
  EXPECT_FALSE(ghost()->finishedWorkout());
  // A ghost that stops short of the finish stands where it ended.
  while (elapsed < 105) Second(0);
  EXPECT_NEAR(Travel(Cart("Ghost"), Cart("DollyCart1")->position.get()), 300, 0.5);
  EXPECT_FALSE(ghost()->roleManager->animator->GetBool("Win")) << "it never finished";
}

// Close to the camera the ghost fades further, as the other runners do, and
// comes back to its see-through self away from it.
TEST_F(GhostRaceTest, TheGhostFadesFurtherCloseToTheCamera) {
  GhostChoice::commandLine = "best";
  kept->found["best"] = Steady(4, 250, true);
  Start("S1_OlympicStadium", "1", 1000);
  auto* role = tw.Find("Ghost/Role")->GetComponent<RoleManager>();
  const auto parts = role->models[static_cast<size_t>(role->showIndex)]->GetComponentsInChildren<fe::MeshRenderer>();
  ASSERT_FALSE(parts.empty());
  auto mostAlpha = [&] {
    float most = 0;
    for (auto* r : parts) most = std::max(most, r->color.a);
    return most;
  };
  const float seeThrough = mostAlpha();
  EXPECT_LT(seeThrough, 0.5f);
  EXPECT_GT(seeThrough, 0.2f) << "the camera rides 4 m behind: no fading yet";
  fe::SceneObject* camera = tw.Find("DollyCart1/Main Camera");
  ASSERT_NE(camera, nullptr);
  const glm::vec3 away = camera->transform().position();
  camera->transform().setPosition(tw.Find("Ghost")->transform().position() + glm::vec3(0, 1.3f, -0.5f));
  tw.Frames(1);
  EXPECT_LT(mostAlpha(), seeThrough * 0.3f) << "faded right in front of the lens";
  camera->transform().setPosition(away);
  tw.Frames(1);
  EXPECT_FLOAT_EQ(mostAlpha(), seeThrough) << "as it was once clear again";
}

struct MissingCase {
  const char* name;
  const char* choice;
  bool history;
  std::optional<WorkoutLog::Past> kept;
  const char* logged;  // empty: nothing to say, as no ghost was asked for
};

class GhostMissingTest : public GhostRaceBase<fe::test::GameTestWithParam<MissingCase>> {};

// Without a workout to race the race runs as it always did, and the log
// says why there is no ghost.
TEST_P(GhostMissingTest, TheRaceRunsWithoutAGhostAndTheLogSaysWhy) {
  const MissingCase& c = GetParam();
  if (!c.history) WorkoutLog::Set(nullptr);
  if (c.kept) kept->found[c.choice] = *c.kept;
  GhostChoice::commandLine = c.choice;
  Start("S1_OlympicStadium", "1", 1000);
  for (int i = 0; i < 5; ++i) Second(12);
  if (*c.logged) {
    EXPECT_TRUE(tw.Logged(c.logged)) << c.logged;
  } else {
    EXPECT_TRUE(kept->asked.empty()) << "no ghost asked for, none looked up";
    for (const auto& line : tw.logs) EXPECT_EQ(line.find("ghost"), std::string::npos) << line;
  }
  EXPECT_FALSE(ghost()->racing());
  EXPECT_FALSE(Active("Ghost/Role"));
  EXPECT_FALSE(Active("CanvasMain/GhostGap"));
  EXPECT_FALSE(Active("CanvasMain/MiniMap/GhostDot"));
  for (auto* r : Robots()) EXPECT_GT(r->pathCart->speed, 0) << "the race is on";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GhostMissingTest,
    testing::Values(MissingCase{"NoneAskedFor", "", true, std::nullopt, ""},
                    MissingCase{"NoHistory", "best", false, std::nullopt,
                                "Ghost Ghost: ghost best: no workout history is kept; the race runs without a ghost"},
                    MissingCase{"UnknownId", "77", true, std::nullopt,
                                "ghost 77: no workout of S1_OlympicStadium over 1000m to race; the race runs "
                                "without a ghost"},
                    MissingCase{"NoSeconds", "last", true, Steady(4, 0, false),
                                "ghost last: workout 1 holds no seconds to replay; the race runs without a ghost"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GhostRaceTest, AWorkoutWithoutAFinishHasNoGhost) {
  GhostChoice::commandLine = "best";
  kept->found["best"] = Steady(4, 250, true);
  ASSERT_TRUE(tw.Load("S1_OlympicStadium"));
  tw.Frames(1);
  tw.Send("ReceiveUserInfo", R"({"userName":"小明","sex":"1","machineTypeIndex":"1"})");
  tw.Frames(1);
  tw.Send("ReceiveSceneInfo", R"({"endPoint":false,"pointDistance":0})");
  tw.Seconds(2);
  EXPECT_TRUE(tw.Logged("ghost best: this workout has no finish to race to; no ghost"));
  EXPECT_TRUE(kept->asked.empty());
  EXPECT_FALSE(Active("Ghost/Role"));
  EXPECT_FALSE(Active("CanvasMain/GhostGap"));
}

}  // namespace
