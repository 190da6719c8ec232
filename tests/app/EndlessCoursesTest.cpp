// The endless scenes end to end, headless, driven by protocol lines: the
// boat courses' road laid without end and walked at the machine's speed,
// the power-up screen's buttons and host lines, the endless road and trail,
// and a course race after an endless scene.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "SceneRig.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/path/PathCart.h"
#include "game/course/CharacterControl.h"
#include "game/course/RoleRun.h"
#include "game/endless/MapManager.h"
#include "game/endless/RoadMapManager.h"
#include "game/endless/RoadPointMove.h"
#include "game/host/PlayerData.h"
#include "game/powerup/ImageBootUIPage.h"
#include "support/BuildList.h"
#include "support/TrailPilot.h"

namespace {

// Builds the line a machine would send in the given second at a steady speed. The distance is in
// metres and cut to a whole number: second 9 at 12 km/h gives 9 * 12 / 3.6 = 30. Speed is a JSON
// number and the other values are strings. The newline at the end lets callers append further
// commands.
std::string Reading(float kmh, int second) {
  return "ReceiveData {\"speed\":" + std::to_string(kmh) + ",\"distance\":\"" +
         std::to_string(static_cast<int>(second * kmh / 3.6f)) + "\",\"elapsedTime\":\"" + std::to_string(second) +
         "\",\"resistance\":\"30\",\"stepCount\":\"" + std::to_string(second * 2) + "\"}\n";
}

// Projects p onto the line through a and b and clamps the result to the segment, so a point past
// an end is measured to that end. With a = (0,0,0), b = (10,0,0) and p = (12,0,0), t is 1.2,
// becomes 1, and the distance is 2. If a and b coincide, t is 0, which avoids a division by zero.
float DistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? glm::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
  return glm::length(p - (a + ab * t));
}

// Searches the active scene in the order of AllObjects and gives null if no object has the
// component. The caller does not own the result.
template <class T>
T* FirstOf(apptest::SceneRig& rig) {
  for (fe::SceneObject* o : rig.session.world().activeScene().AllObjects())
    if (T* c = o->GetComponent<T>()) return c;
  return nullptr;
}

struct Walk {
  // Counts the tiles seen at the end of the live list, beginning with the one there after the
  // first watched frame. The others laid before it are not counted.
  int tiles = 0, withPickup = 0;
  // The pickups laid on first route points, and those points.
  std::vector<std::pair<fe::Ref<fe::SceneObject>, fe::Ref<fe::SceneObject>>> pickups;
  float farthest = 0;  // from the route's polyline
  int maxLive = 0;
};

// `minutes` of readings a second at `kmh`, watching the boat every frame.
Walk Paddle(apptest::SceneRig& rig, float kmh, int minutes) {
  Walk w;
  // The instance and its target are used unchecked, so a caller has to run a frame and assert that
  // they exist before calling this.
  RoadPointMove& boat = *RoadPointMove::instance;
  glm::vec3 from = boat.transform().position();
  const fe::SceneObject* target = boat.target();
  glm::vec3 to = target->transform().position();
  const fe::SceneObject* newest = nullptr;
  for (int s = 0; s < minutes * 60; ++s) {
    // One reading is followed by 60 frames, which make up one second of the session.
    rig.Lines(Reading(kmh, s));
    for (int f = 0; f < 60; ++f) {
      rig.session.Frame();
      // A new target means that the boat has passed a route point, so the old goal becomes the
      // start of the next segment. Positions are kept as copies, because the tile of a passed
      // point may be retired. While there is no target, the last segment stays in use.
      if (boat.target() && boat.target() != target) {
        from = to;
        target = boat.target();
        to = target->transform().position();
      }
      w.farthest = std::max(w.farthest, DistanceToSegment(boat.transform().position(), from, to));
      const auto& live = RoadMapManager::instance->AllTPIns;
      w.maxLive = std::max(w.maxLive, static_cast<int>(live.size()));
      // New tiles are appended, so a changed last element means one was laid. The old pointer is
      // only compared, not followed.
      if (live.back().get() != newest) {
        newest = live.back().get();
        ++w.tiles;
        const fe::SceneObject* first =
            newest->Find("模块/RoadPoints_路线点")->GetComponent<RoadPoints>()->points[0].get();
        // A pickup is a child of the tile's first route point. It is looked for as soon as the
        // tile appears, before the boat can have reached it.
        w.withPickup += first->childCount() > 0;
        // Stored as Refs so that the caller can later ask whether the pickup and its point still
        // exist; raw pointers could dangle by then.
        if (first->childCount() > 0) w.pickups.emplace_back(first->child(0), const_cast<fe::SceneObject*>(first));
      }
    }
  }
  return w;
}

// Carries only the scene name. Every test builds its own rig from it and so starts from a freshly
// loaded scene.
class BoatCourse : public testing::TestWithParam<std::string> {};

TEST_P(BoatCourse, TheBoatFollowsItsEndlessRiverAtTheMachinesSpeed) {
  apptest::SceneRig rig(GetParam());
  rig.Lines("@frames 1\n");
  ASSERT_TRUE(RoadMapManager::instance && RoadPointMove::instance);
  EXPECT_EQ(RoadMapManager::instance->AllTPIns.size(), 5u);
  EXPECT_EQ(PlayerData::gameMode, PlayerData::GameMode::InfiniteLoopMode);
  // The boat has to start towards the first point of the first tile, or it would skip a part of
  // the route.
  const fe::SceneObject* firstTile = RoadMapManager::instance->AllTPIns[0].get();
  EXPECT_EQ(RoadPointMove::instance->target(),
            firstTile->Find("模块/RoadPoints_路线点")->GetComponent<RoadPoints>()->points[0].get());
  EXPECT_EQ(&RoadPointMove::instance->gameObject(), rig.Find("PlayerBoat"));

  const glm::vec3 start = RoadPointMove::instance->transform().position();
  // 600 readings at 12 / 3.6 = 3.33 units a second make a path of about 2000 units, long enough
  // for many tiles to be laid and retired.
  const Walk w = Paddle(rig, 12, 10);
  EXPECT_LT(w.farthest, 0.5f) << "the boat keeps to the route's polyline";
  EXPECT_EQ(w.maxLive, 5) << "five tiles live; the retired wait outside the list";
  EXPECT_GT(w.tiles, 20);
  // This is the straight distance from the start. The river bends, so the limit lies far below the
  // length of the path.
  EXPECT_GT(glm::length(RoadPointMove::instance->transform().position() - start), 300.f) << "about 2 km of water";
  // One in five on average; over a few dozen tiles, loosely.
  EXPECT_GT(w.withPickup, 0);
  // Integer division: with 30 tiles, fewer than 16 may carry a pickup.
  EXPECT_LT(w.withPickup, w.tiles / 2 + 1);
  // The boat takes every pickup on its way; those still there lie ahead on
  // the five live tiles. A taken one is not placed again.
  int taken = 0, ahead = 0;
  // A Ref tests false once its object is gone, which separates the pickups taken from those still
  // waiting. The point can be gone as well, along with its tile, and then there is nothing left to
  // check.
  for (auto& [pickup, point] : w.pickups) {
    if (pickup) {
      ++ahead;
      continue;
    }
    ++taken;
    if (point) {
      EXPECT_EQ(point->childCount(), 0u) << "nothing placed again at " << point->path();
    }
  }
  EXPECT_GT(taken, 0);
  EXPECT_LE(ahead, 5);
  const auto& calls = rig.out.lines;
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& l) { return l.find("failed") != std::string::npos; }),
            0);
}

TEST_P(BoatCourse, ButtonElevenStopsAndStartsTheBoatAndReadingsSetItsSpeed) {
  apptest::SceneRig rig(GetParam());
  rig.Lines(Reading(12, 1) + "@frames 2\n");
  RoadPointMove& boat = *RoadPointMove::instance;
  EXPECT_NEAR(boat.speed(), 12 / 3.6f, 1e-4f);
  rig.Lines("@click CanvasPowerUp/Buttons/Button11\n@frames 1\n");
  EXPECT_EQ(boat.speed(), 0.f);
  EXPECT_FALSE(rig.Find("PlayerBoat/boat运动")->activeSelf());
  EXPECT_TRUE(rig.Find("PlayerBoat/boat停止")->activeSelf());
  const glm::vec3 held = boat.transform().position();
  rig.Lines("@seconds 1\n");
  EXPECT_EQ(boat.transform().position(), held);
  rig.Lines("@click CanvasPowerUp/Buttons/Button11\n@frames 1\n");
  // The second click starts the boat at a fixed 10, not at the 3.33 of the last reading. That
  // speed holds until the next reading replaces it with 9 / 3.6 = 2.5.
  EXPECT_EQ(boat.speed(), 10.f);
  rig.Lines(Reading(9, 2) + "@frames 1\n");
  EXPECT_NEAR(boat.speed(), 9 / 3.6f, 1e-4f) << "the next reading sets the base speed again";
}

TEST_P(BoatCourse, TheBoatWaitsForAReadingThatMovesIt) {
  apptest::SceneRig rig(GetParam());
  rig.Lines("@frames 1\n");
  RoadPointMove& boat = *RoadPointMove::instance;
  const glm::vec3 start = boat.transform().position();
  // Time alone must not move the boat, and neither must a reading of zero below. Exact equality is
  // right here, since no step at all may be taken.
  rig.Lines("@seconds 5\n");
  EXPECT_EQ(boat.transform().position(), start) << "through the countdown, before the machine moves";
  rig.Lines(Reading(0, 1) + "@seconds 1\n");
  EXPECT_EQ(boat.transform().position(), start) << "a reading of 0 km/h";
  rig.Lines(Reading(12, 2) + "@seconds 1\n");
  EXPECT_NEAR(glm::length(boat.transform().position() - start), 12 / 3.6f, 0.1f);
}

// The boat cannot steer: its screen's words must not ask the user to pick
// or dodge pickups, and its countdown has nobody to match the user with.
TEST_P(BoatCourse, ItsWordsAskNothingTheBoatCannotDo) {
  apptest::SceneRig rig(GetParam());
  rig.Lines("ReceiveSceneInfo {\"endPoint\":true,\"pointDistance\":1000}\n@frames 2\n");
  for (const char* hint : {"CanvasPowerUp/Buttons/Button6/Text", "CanvasPowerUp/Buttons/Button7/Text"}) {
    const std::string text = rig.Find(hint)->GetComponent<fe::Text>()->text;
    // The three words mean "dodge", "bright colour" and "dark colour".
    for (const char* ask : {"避开", "亮色", "暗色"})
      EXPECT_EQ(text.find(ask), std::string::npos) << hint << ": " << text;
  }
  ASSERT_TRUE(rig.Find("CanvasMain/countdown")->activeInHierarchy());
  // Only the beginning, "get ready to set off", is fixed; other text may follow it.
  EXPECT_EQ(rig.Find("CanvasMain/countdown/textContent")->GetComponent<fe::Text>()->text.rfind("准备出发", 0), 0u);
}

TEST_P(BoatCourse, HostLinesStartThePowerUps) {
  apptest::SceneRig rig(GetParam());
  rig.Lines(Reading(12, 1) + "@frames 1\nCanvasPowerUp:SkillSpeed\n@frames 1\n");
  EXPECT_FLOAT_EQ(RoadPointMove::instance->multiple(), 1.6f);
  // Just over three seconds, after which the boost must have ended and the factor be back at 1.
  rig.Lines("@seconds 3.1\n");
  EXPECT_FLOAT_EQ(RoadPointMove::instance->multiple(), 1.f);
  // Clears the collected output, so the checks below can only match lines written from here on.
  rig.out.lines.clear();
  rig.Lines("CanvasPowerUp:SkillLight\n@frames 1\n@active CanvasPowerUp/Buffs/Buff7\n");
  EXPECT_TRUE(rig.out.Has("host setResistance 10"));
  EXPECT_TRUE(rig.out.Has("active CanvasPowerUp/Buffs/Buff7 true"));
  // The output is not cleared again. The "true" line from before is still in it, but it cannot
  // satisfy a search for "false".
  rig.Lines("CanvasPowerUp:InitAllState\n@frames 1\n@active CanvasPowerUp/Buffs/Buff7\n");
  EXPECT_TRUE(rig.out.Has("active CanvasPowerUp/Buffs/Buff7 false"));
}

// Every kayak course of the build list.
INSTANTIATE_TEST_SUITE_P(Scenes, BoatCourse, testing::ValuesIn(fe::test::BuildScenesPlacing("BoatPickups")),
                         fe::test::SceneParamName<std::string>);

TEST(EndlessRoad, TheRunnerRunsTheRoadAtTheMachinesSpeed) {
  apptest::SceneRig rig("S9_EndlessRoad");
  rig.Lines(Reading(12, 1) + "@frames 1\n");
  ASSERT_TRUE(RoadPointMove::instance);
  const glm::vec3 start = RoadPointMove::instance->transform().position();
  float path = 0;
  glm::vec3 last = start;
  // Seconds 2 to 31 make 30 readings; second 1 was sent before the start was noted.
  for (int s = 2; s < 32; ++s) {
    rig.Lines(Reading(12, s));
    for (int f = 0; f < 60; ++f) {
      rig.session.Frame();
      const glm::vec3 p = RoadPointMove::instance->transform().position();
      // Adding up the steps of single frames gives the length of the path, bends included. The
      // result should be 30 * 12 / 3.6 = 100.
      path += glm::length(p - last);
      last = p;
    }
  }
  EXPECT_NEAR(path, 30 * 12 / 3.6f, 1.f) << "3.33 units a second along the road";
  const fe::Animator* anim = FirstOf<CharacterControl>(rig)->roleAnimator.get();
  ASSERT_NE(anim, nullptr);
  // The animator gets the speed times 1.5, so 12 km/h gives 3.33 * 1.5 = 5.
  EXPECT_NEAR(anim->GetFloat("Speed"), 12 / 3.6f * 1.5f, 1e-3f) << "its running animation follows";
}

TEST(EndlessTrail, TheTrailIsLaidAheadOfTheRunnerAndRetiredBehind) {
  apptest::SceneRig rig("S11_EndlessTrail");
  rig.Lines(Reading(10, 1) + "@frames 1\n");
  MapManager* maker = FirstOf<MapManager>(rig);
  ASSERT_NE(maker, nullptr);
  ASSERT_TRUE(RoleRun::instance);
  EXPECT_EQ(maker->AllTPIns.size(), 6u) << "seven tiles; the first stands where its template does";
  // Held as a Ref, because the test later asks whether this tile is gone.
  const fe::Ref<fe::SceneObject> second = maker->AllTPIns[0];
  const glm::vec3 start = RoleRun::instance->transform().position();
  for (int s = 2; s < 122; ++s) {
    rig.Lines(Reading(10, s));
    for (int f = 0; f < 60; ++f) {
      // The axis is set anew before each frame. Without steering the runner would stop at the
      // first bend and no more trail would be needed.
      fe::Input::Get().SetAxis("Horizontal", fe::test::TrailAxis(RoleRun::instance->transform()));
      rig.session.Frame();
    }
  }
  // The input object is shared by the whole process, so an axis left turned would steer the runner
  // of a later test.
  fe::Input::Get().SetAxis("Horizontal", 0);
  EXPECT_GT(glm::length(RoleRun::instance->transform().position() - start), 200.f) << "two minutes at 5 units a second";
  EXPECT_FALSE(second) << "tiles behind the runner are retired";
  EXPECT_EQ(maker->AllTPIns.size(), 7u);
}

// A user on a treadmill follows the trail without a map: held straight the
// runner keeps to it for a quarter of a minute at 12 km/h; at a bend it stands
// at the edge with the hint on screen until the user turns.
TEST(EndlessTrail, HeldStraightItWalksAStraightThenStandsAtTheBendWithAHint) {
  apptest::SceneRig rig("S11_EndlessTrail");
  rig.Lines(Reading(12, 1) + "@frames 1\n");
  ASSERT_TRUE(RoleRun::instance);
  const fe::SceneObject* hint = rig.Find("CanvasMain/TextTurnHint");
  ASSERT_TRUE(hint);
  const fe::Transform& runner = RoleRun::instance->transform();
  int walked = 0;  // frames in a row with a step taken
  glm::vec3 last = runner.position();
  // Runs for at most a minute, 3600 frames, and ends as soon as the hint shows. The axis is left
  // alone, which is what "held straight" means here.
  for (int f = 0; f < 60 * 60 && !hint->activeInHierarchy(); ++f) {
    if (f % 60 == 0) rig.Lines(Reading(12, 2 + f / 60));
    rig.session.Frame();
    // The threshold only has to tell standing from walking: at 12 / 3.6 units a second, one
    // frame's step is already about 0.056.
    if (glm::length(runner.position() - last) > 1e-4f) ++walked;
    last = runner.position();
  }
  ASSERT_TRUE(hint->activeInHierarchy()) << "held straight it never met an edge in a minute";
  EXPECT_GE(walked, 15 * 60) << "it met an edge after " << walked / 60.f << " s";
  // The text means "turn to continue".
  EXPECT_EQ(hint->FindChild("Text")->GetComponent<fe::Text>()->text, "转向以继续");
  const glm::vec3 stood = runner.position();
  rig.Lines("@seconds 1\n");
  EXPECT_EQ(runner.position(), stood) << "it stands at the edge";
  EXPECT_TRUE(hint->activeInHierarchy()) << "the hint stays while it stands";
  // Turned the way the trail goes, it walks on and the hint goes.
  for (int f = 0; f < 5 * 60 && hint->activeInHierarchy(); ++f) {
    fe::Input::Get().SetAxis("Horizontal", fe::test::TrailAxis(runner));
    rig.session.Frame();
  }
  EXPECT_FALSE(hint->activeInHierarchy());
  // Another second of steering shows that the hint stays away and that the runner really gets
  // clear of the edge.
  for (int f = 0; f < 60; ++f) {
    fe::Input::Get().SetAxis("Horizontal", fe::test::TrailAxis(runner));
    rig.session.Frame();
  }
  fe::Input::Get().SetAxis("Horizontal", 0);
  EXPECT_FALSE(hint->activeInHierarchy());
  EXPECT_GT(glm::length(runner.position() - stood), 3.f) << "a second's walk on";
}

TEST(EndlessTrail, AUserWhoTurnsOnlyAtTheArrowsStaysOnTheTrailForTenMinutes) {
  apptest::SceneRig rig("S11_EndlessTrail");
  rig.Lines(Reading(12, 1) + "@frames 1\n");
  ASSERT_TRUE(RoleRun::instance);
  RoleRun& role = *rig.Find("FreeRunner")->GetComponent<RoleRun>();
  const fe::Transform& runner = role.transform();
  const fe::SceneObject* hint = rig.Find("CanvasMain/TextTurnHint");
  ASSERT_TRUE(hint);
  fe::test::ArrowPilot pilot;
  // The length of one frame, needed to turn a step into the speed that the pilot is given.
  const float dt = 1.f / static_cast<float>(rig.session.fps());
  glm::vec3 last = runner.position();
  float walk = 0, path = 0;
  int stood = 0, turnedAt = 0;
  for (int s = 2; s < 2 + 10 * 60; ++s) {
    rig.Lines(Reading(12, s));
    // Tiles come and go while the runner moves, so the pilot is given the current scene again
    // every second.
    pilot.Refresh(rig.session.world().activeScene());
    for (int f = 0; f < 60; ++f) {
      const float axis = pilot.Axis(runner, walk, role.rotationSpeed);
      // Adds one for each frame with any steering, whichever way it turns.
      turnedAt += axis != 0;
      fe::Input::Get().SetAxis("Horizontal", axis);
      rig.session.Frame();
      const float step = glm::length(runner.position() - last);
      last = runner.position();
      path += step;
      // A frame counts as stood if the runner hardly moved or the hint was up, so either sign of
      // an edge fails the test.
      if (step < 1e-4f || hint->activeInHierarchy()) ++stood;
      // A frame without a step keeps the previous speed, so the pilot is not handed a zero after
      // the runner has once moved.
      if (step > 0) walk = step / dt;
    }
  }
  fe::Input::Get().SetAxis("Horizontal", 0);
  EXPECT_EQ(stood, 0) << "frames the runner stood at an edge";
  EXPECT_GT(path, 10 * 60 * 12 / 3.6f) << "ten minutes of walking";
  EXPECT_GT(turnedAt, 0) << "the trail never bent";
  // The limit is a quarter of all frames, 36000 / 4 = 9000.
  EXPECT_LT(turnedAt, 10 * 60 * 60 / 4) << "the pilot turned far more than at the bends";
}

TEST(EndlessThenCourse, ARaceAfterTheBoatRunsAsACourseRace) {
  apptest::SceneRig rig("S7_BoatOld");
  rig.Lines(Reading(12, 1) + "@seconds 2\nLoadSceneByIndex 1\n@seconds 3\n");
  ASSERT_EQ(rig.session.world().activeScene().name(), "S1_OlympicStadium");
  // The mode is static and outlives the boat scene, which sets InfiniteLoopMode. Loading the
  // course has to set it back.
  EXPECT_EQ(PlayerData::gameMode, PlayerData::GameMode::OldLoopMode);
  // A fresh reading after the load shows that speed now reaches the course's cart and no longer
  // the boat.
  rig.Lines(Reading(12, 3) + "@frames 1\n");
  const auto* cart = rig.Find("DollyCart1")->GetComponent<fe::PathCart>();
  EXPECT_NEAR(cart->speed, 12 / 3.6f, 1e-4f) << "the runner's cart takes the speed";
}

}  // namespace
