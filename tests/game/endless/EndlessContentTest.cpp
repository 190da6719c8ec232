// The endless scenes as their generators must find them and their users see
// them: tile templates that end where their routes end and join any other
// template without a seam, routes on the water (boat) or the road (runner)
// with nothing standing in the way, the boat or runner kept on them by the
// generator for minutes, the trail's tiles walkable only on their
// RoadColliders, and a power-up screen that keeps clear of the workout
// screen's panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/GameState.h"
#include "game/GameTest.h"
#include "game/course/CharacterControl.h"
#include "game/course/RoleRun.h"
#include "game/endless/MapManager.h"
#include "game/endless/RoadMapManager.h"
#include "game/endless/RoadPointMove.h"
#include "game/endless/RoadPoints.h"
#include "game/powerup/BoatMoveState.h"
#include "game/powerup/BuffRotate.h"
#include "game/powerup/ImageBootUIPage.h"
#include "support/BuildList.h"
#include "support/TestWorld.h"

namespace fe::test {
namespace {

// Height over the water or road above which things may span the route: the
// chase camera rides about 5.7 m up.
constexpr float kHeadroom = 6.f;
// Flat things lying on the surface (ripples, foam, lily pads) are no obstacle.
constexpr float kFlat = 0.1f;

struct RouteScene {
  const char* name;
  const char* player;   // the object carrying the route follower
  const char* surface;  // name prefix of the meshes the route must stay on
  float surfaceY;
  float margin;  // nothing else stands nearer the route
};

std::ostream& operator<<(std::ostream& os, const RouteScene& s) { return os << s.name; }

const RouteScene kRouteScenes[] = {{"S7_BoatOld", "PlayerBoat", "Water", 0.f, 3.5f},
                                   {"S8_KayakRiver", "PlayerBoat", "Water", 0.f, 3.5f},
                                   {"S9_EndlessRoad", "PlayerRunner", "Tarmac", 0.04f, 4.5f}};

// The bands swept along a tile's centre line (ground, water, road).
bool IsSurfaceBand(const std::string& name) {
  for (const char* p : {"Water", "Shore", "Bank", "Tarmac", "Line", "Shoulder", "Land", "Verge", "Meadow"})
    if (name.rfind(p, 0) == 0) return true;
  return false;
}

// A renderer's shape in world space: a custom mesh's vertices, a ribbon's
// points, a generated shape's box corners.
std::vector<glm::vec3> WorldPoints(const MeshRenderer& mr) {
  const glm::mat4& m = mr.transform().localToWorld();
  std::vector<glm::vec3> local;
  if (mr.mesh == "custom") {
    local = mr.vertices;
  } else if (mr.mesh == "ribbon") {
    local = mr.points;
  } else {
    const glm::vec3 h = mr.size / 2.f;
    for (int k = 0; k < 8; ++k) local.push_back({k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z});
  }
  std::vector<glm::vec3> out;
  for (const auto& p : local) out.push_back(glm::vec3(m * glm::vec4(p, 1)));
  return out;
}

struct Triangle {
  glm::vec3 a, b, c;
};

// The world triangles of the custom meshes below `root` whose object names
// begin with `prefix`.
std::vector<Triangle> SurfaceTriangles(const SceneObject& root, const std::string& prefix) {
  std::vector<Triangle> out;
  for (auto* mr : root.GetComponentsInChildren<MeshRenderer>(true)) {
    if (mr->mesh != "custom" || mr->gameObject().name().rfind(prefix, 0) != 0) continue;
    const std::vector<glm::vec3> w = WorldPoints(*mr);
    for (size_t t = 0; t + 2 < mr->indices.size(); t += 3)
      out.push_back({w[static_cast<size_t>(mr->indices[t])], w[static_cast<size_t>(mr->indices[t + 1])],
                     w[static_cast<size_t>(mr->indices[t + 2])]});
  }
  return out;
}

// Whether p lies over one of the triangles, seen from above (within 1 cm:
// a route's last point lies on its tile's end edge).
bool Over(const std::vector<Triangle>& tris, const glm::vec3& p) {
  auto side = [&](glm::vec3 a, glm::vec3 b) {
    const glm::vec2 e(b.x - a.x, b.z - a.z), q(p.x - a.x, p.z - a.z);
    const float len = glm::length(e);
    return len > 0 ? (e.x * q.y - e.y * q.x) / len : 0.f;
  };
  for (const auto& t : tris) {
    const float d[] = {side(t.a, t.b), side(t.b, t.c), side(t.c, t.a)};
    const float turn = (t.b.x - t.a.x) * (t.c.z - t.a.z) - (t.b.z - t.a.z) * (t.c.x - t.a.x);
    const float sign = turn < 0 ? -1.f : 1.f;
    if (std::all_of(std::begin(d), std::end(d), [sign](float x) { return sign * x > -0.01f; })) return true;
  }
  return false;
}

float DistanceToPolyline(const glm::vec3& p, const std::vector<glm::vec3>& line) {
  float best = INFINITY;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const glm::vec2 a(line[i].x, line[i].z), b(line[i + 1].x, line[i + 1].z), q(p.x, p.z);
    const glm::vec2 ab = b - a;
    const float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.f, 1.f) : 0.f;
    best = std::min(best, glm::length(q - (a + t * ab)));
  }
  return best;
}

std::vector<glm::vec3> RoutePoints(const SceneObject& tile) {
  std::vector<glm::vec3> out;
  const SceneObject* holder = tile.Find("模块/RoadPoints_路线点");
  if (!holder || !holder->GetComponent<RoadPoints>()) return out;
  for (const auto& p : holder->GetComponent<RoadPoints>()->points)
    if (p) out.push_back(p->transform().position());
  return out;
}

// A band's cross section where the tile starts (tile space) or ends (the
// end marker's space): its vertices on that line, as (across, height).
std::vector<glm::vec2> CrossSection(const MeshRenderer& band, const SceneObject& tile, bool atEnd) {
  const glm::mat4 toLocal =
      atEnd ? tile.FindChild("CubeEnd")->transform().worldToLocal() : tile.transform().worldToLocal();
  std::vector<glm::vec2> out;
  for (const glm::vec3& w : WorldPoints(band)) {
    const glm::vec3 p = glm::vec3(toLocal * glm::vec4(w, 1));
    if (std::abs(p.z) < 2e-3f) out.push_back({p.x, p.y});
  }
  std::sort(out.begin(), out.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  return out;
}

float YawOf(const Transform& t) {
  const glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

class RouteContent : public GameTestWithParam<RouteScene> {
 protected:
  void SetUp() override {
    GameTestWithParam<RouteScene>::SetUp();
    Random::Engine().Seed(14);
    AttachGameState(tw.world);
    ASSERT_TRUE(tw.Load(GetParam().name));
    roads = tw.Find("RoadMapManager")->GetComponent<RoadMapManager>();
    ASSERT_NE(roads, nullptr);
    ASSERT_GE(roads->AllTP.size(), 4u);
  }
  TestWorld tw;
  RoadMapManager* roads = nullptr;
};

TEST_P(RouteContent, EachTemplateEndsWhereItsRouteEndsOnTheSurface) {
  for (const auto& ref : roads->AllTP) {
    const SceneObject& tile = *ref;
    SCOPED_TRACE(tile.name());
    EXPECT_FALSE(tile.activeSelf()) << "templates are kept hidden";
    const SceneObject* end = tile.FindChild("CubeEnd");
    ASSERT_NE(end, nullptr);
    const SceneObject* holder = tile.Find("模块/RoadPoints_路线点");
    ASSERT_NE(holder, nullptr);
    const auto* route = holder->GetComponent<RoadPoints>();
    ASSERT_NE(route, nullptr);
    ASSERT_GE(route->points.size(), 1u);
    for (const auto& p : route->points) EXPECT_EQ(p->parent(), holder) << "points move with their route";
    const std::vector<glm::vec3> pts = RoutePoints(tile);
    EXPECT_LT(glm::length(pts.back() - end->transform().position()), 0.3f) << "the next tile's route starts here";
    EXPECT_LT(glm::length(pts.front() - tile.transform().position()), 6.f) << "the route starts at the tile's start";
    const std::vector<Triangle> surface = SurfaceTriangles(tile, GetParam().surface);
    ASSERT_FALSE(surface.empty());
    glm::vec3 prev = tile.transform().position();
    for (size_t i = 0; i < pts.size(); ++i) {
      SCOPED_TRACE(i);
      const float step = glm::length(pts[i] - prev);
      EXPECT_GT(step, 1.f);
      EXPECT_LT(step, 6.f) << "points a few units apart";
      EXPECT_NEAR(pts[i].y, GetParam().surfaceY, 1e-3f);
      EXPECT_TRUE(Over(surface, pts[i])) << "the route runs on the " << GetParam().surface;
      prev = pts[i];
    }
  }
}

TEST_P(RouteContent, AnyTemplateFollowsAnyWithoutASeamAndTheBendsTurnClearly) {
  // Every band has one cross section at every tile's start and end, so any
  // tile laid at any other's end marker continues its water, banks or road.
  std::map<std::string, std::vector<glm::vec2>> sections;
  float left = 0, right = 0;
  for (const auto& ref : roads->AllTP) {
    const SceneObject& tile = *ref;
    SCOPED_TRACE(tile.name());
    const Transform& end = tile.FindChild("CubeEnd")->transform();
    const glm::vec3 up = end.rotation() * glm::vec3(0, 1, 0);
    EXPECT_GT(up.y, 0.9999f) << "the next tile stays level";
    const float turn = YawOf(end) - YawOf(tile.transform());
    left = std::min(left, turn);
    right = std::max(right, turn);
    int bands = 0;
    for (size_t i = 0; i < tile.childCount(); ++i) {
      const SceneObject& part = *tile.child(i);
      const auto* mr = part.GetComponent<MeshRenderer>();
      if (!mr || !IsSurfaceBand(part.name())) continue;
      SCOPED_TRACE(part.name());
      ++bands;
      const auto start = CrossSection(*mr, tile, false), finish = CrossSection(*mr, tile, true);
      ASSERT_GE(start.size(), 2u);
      ASSERT_EQ(start.size(), finish.size());
      const auto it = sections.emplace(part.name(), start).first;
      ASSERT_EQ(it->second.size(), start.size()) << "as on the other tiles";
      for (size_t k = 0; k < start.size(); ++k) {
        EXPECT_LT(glm::length(start[k] - finish[k]), 0.01f) << "end as it starts, point " << k;
        EXPECT_LT(glm::length(start[k] - it->second[k]), 0.01f) << "start as the other tiles, point " << k;
      }
    }
    EXPECT_GE(bands, 3);
  }
  EXPECT_LE(left, -25.f) << "a bend to the left";
  EXPECT_GE(right, 25.f) << "a bend to the right";
}

TEST_P(RouteContent, NothingStandsInTheWayOfTheRoute) {
  int checked = 0;
  for (const auto& ref : roads->AllTP) {
    const SceneObject& tile = *ref;
    std::vector<glm::vec3> route = RoutePoints(tile);
    route.insert(route.begin(), tile.transform().position());
    for (auto* mr : tile.GetComponentsInChildren<MeshRenderer>(true)) {
      if (mr->gameObject().parent() == &tile && IsSurfaceBand(mr->gameObject().name())) continue;
      ++checked;
      for (const glm::vec3& p : WorldPoints(*mr)) {
        const float above = p.y - GetParam().surfaceY;
        if (above <= kFlat || above >= kHeadroom) continue;
        ASSERT_GE(DistanceToPolyline(p, route), GetParam().margin)
            << mr->gameObject().path() << " stands in the way at " << p.x << " " << p.y << " " << p.z;
      }
    }
  }
  EXPECT_GT(checked, 100) << "scenery to check";
}

// Minutes at 12 km/h: the generator keeps five tiles laid ahead and the
// follower on the surface of one of them, however the tiles were drawn.
TEST_P(RouteContent, UnderWayThePlayerStaysOnTheSurfaceOfTheLaidTiles) {
  tw.Frames(1);
  const auto* follower = tw.Find(GetParam().player)->GetComponent<RoadPointMove>();
  ASSERT_NE(follower, nullptr);
  tw.Send("ReceiveData", R"({"speed":12,"distance":"0","elapsedTime":"1","stepCount":"0","resistance":"10"})");
  const glm::vec3 start = follower->transform().position();
  for (int k = 0; k < 240; ++k) {
    tw.Seconds(0.5);
    ASSERT_EQ(roads->AllTPIns.size(), 5u);
    std::vector<Triangle> surface;
    for (const auto& root : tw.world.activeScene().roots())
      if (root->activeSelf() && root->FindChild("CubeEnd")) {
        auto t = SurfaceTriangles(*root, GetParam().surface);
        surface.insert(surface.end(), t.begin(), t.end());
      }
    ASSERT_TRUE(Over(surface, follower->transform().position())) << "at " << k * 0.5 << " s";
  }
  EXPECT_NEAR(follower->speed(), 12 / 3.6f, 1e-3f) << "the machine's speed moves the follower";
  EXPECT_GT(glm::length(follower->transform().position() - start), 300.f) << "two minutes at 3.3 m/s";
}

INSTANTIATE_TEST_SUITE_P(Endless, RouteContent, testing::ValuesIn(kRouteScenes),
                         [](const auto& info) { return fe::test::CaseNameOf(info.param.name); });

// The kayak: its two looks swapped by the boat's state, its paddler paddling
// with the machine's speed, the screen's pickup templates.
class BoatContent : public GameTestWithParam<std::string> {
 protected:
  void SetUp() override {
    GameTestWithParam<std::string>::SetUp();
    AttachGameState(tw.world);  // as the game does: the scene's name settles the mode
  }
  TestWorld tw;
};

TEST_P(BoatContent, TheKayakPaddlesAtTheMachinesSpeedAndStopsAtButtonEleven) {
  ASSERT_TRUE(tw.Load(GetParam()));
  tw.Frames(1);
  SceneObject* boat = tw.Find("PlayerBoat");
  auto* state = boat->GetComponent<BoatMoveState>();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->boat运动->parent(), boat);
  EXPECT_EQ(state->boat停止->parent(), boat);
  EXPECT_TRUE(state->boat运动->activeSelf()) << "under way at the start, as the follower is";
  EXPECT_FALSE(state->boat停止->activeSelf());
  auto* control = tw.Find("DollyCart1")->GetComponent<CharacterControl>();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->roadPointMove.get(), boat->GetComponent<RoadPointMove>());
  ASSERT_TRUE(control->roleAnimator);
  EXPECT_EQ(control->roleAnimator->gameObject().parent()->name(), "pht皮划艇");
  EXPECT_EQ(ImageBootUIPage::current()->pht皮划艇.get(), control->roleAnimator->gameObject().parent());

  const SceneObject* arm = tw.Find("PlayerBoat/pht皮划艇/Paddler/Body/Torso/ShoulderL");
  ASSERT_NE(arm, nullptr);
  const glm::quat resting = arm->transform().localRotation();
  tw.Frames(30);
  EXPECT_LT(glm::length(arm->transform().localRotation() - resting), 1e-4f) << "no strokes before the machine moves";
  tw.Send("ReceiveData", R"({"speed":12,"distance":"0","elapsedTime":"1"})");
  float swing = 0;
  for (int k = 0; k < 40; ++k) {
    tw.Frames(1);
    swing = std::max(swing, glm::length(arm->transform().localRotation() - resting));
  }
  EXPECT_GT(swing, 0.2f) << "the arm swings the paddle";

  ASSERT_TRUE(tw.Find("CanvasPowerUp/Buttons/Button11")->GetComponent<Button>()->Click());
  tw.Frames(1);
  EXPECT_FALSE(state->boat运动->activeSelf());
  EXPECT_TRUE(state->boat停止->activeSelf()) << "the resting look: rings on still water";
}

TEST_P(BoatContent, SixSpinningPickupsSeenAheadFriendlyBrightHostileDark) {
  ASSERT_TRUE(tw.Load(GetParam()));
  tw.Frames(1);
  const auto& items = ImageBootUIPage::current()->buffItems;
  ASSERT_EQ(items.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const SceneObject& item = *items[static_cast<size_t>(i)];
    EXPECT_FALSE(item.activeSelf()) << "templates are copied, not shown";
    auto* spin = item.GetComponent<BuffRotate>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->buttonIndex, i);
    EXPECT_GT(spin->rotationSpeed, 0.f);
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    float brightest = 0;
    for (auto* mr : item.GetComponentsInChildren<MeshRenderer>(true)) {
      for (const glm::vec3& p : WorldPoints(*mr)) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      brightest = std::max(brightest, 0.3f * mr->color.r + 0.59f * mr->color.g + 0.11f * mr->color.b);
    }
    EXPECT_LE(std::max(hi.x - lo.x, hi.z - lo.z), 1.6f) << "no wider than the kayak's beam and paddles";
    EXPECT_GE(std::max(hi.x - lo.x, hi.z - lo.z), 1.0f) << "seen from the boat's camera some way ahead";
    EXPECT_GT(lo.y - item.transform().position().y, -0.05f) << "floating on its point, not under the water";
    if (i % 2)
      EXPECT_LT(brightest, 0.35f) << "hostile: dark";
    else
      EXPECT_GT(brightest, 0.8f) << "friendly: bright";
  }
}

INSTANTIATE_TEST_SUITE_P(Endless, BoatContent, testing::ValuesIn(fe::test::BuildScenesPlacing("BoatPickups")),
                         fe::test::SceneParamName<std::string>);

// The power-up screen of every endless scene: its twelve buttons and eight
// hidden icons, and none of its pieces over the workout screen's panels
// (its readings panel is hidden here: the power-up screen shows them).
struct ScreenScene {
  const char* name;
  size_t pickups;
  std::vector<const char*> panels;
};

std::ostream& operator<<(std::ostream& os, const ScreenScene& s) { return os << s.name; }

const std::vector<const char*> kWorkoutPanels = {"CanvasMain/Workout/Panel", "CanvasMain/speedSetting",
                                                 "CanvasMain/poDuSetting",   "CanvasMain/resistanceSetting",
                                                 "CanvasMain/buttonStart",   "CanvasMain/buttonPause"};

std::vector<const char*> With(std::vector<const char*> v, std::initializer_list<const char*> more) {
  v.insert(v.end(), more);
  return v;
}

const ScreenScene kScreenScenes[] = {
    {"S7_BoatOld", 6, kWorkoutPanels},
    {"S8_KayakRiver", 6, kWorkoutPanels},
    {"S9_EndlessRoad", 0, kWorkoutPanels},
    {"S11_EndlessTrail", 0, With(kWorkoutPanels, {"CanvasMain/btLeft", "CanvasMain/btRight"})}};

class ScreenContent : public GameTestWithParam<ScreenScene> {
 protected:
  void SetUp() override {
    GameTestWithParam<ScreenScene>::SetUp();
    AttachGameState(tw.world);
  }
  TestWorld tw;
};

bool Overlap(glm::vec4 a, glm::vec4 b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

TEST_P(ScreenContent, TheScreensPiecesKeepClearOfTheWorkoutPanels) {
  ASSERT_TRUE(tw.Load(GetParam().name));
  tw.Frames(1);
  auto* page = ImageBootUIPage::current();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->gameObject().name(), "CanvasPowerUp");
  ASSERT_EQ(page->buttons.size(), 12u);
  for (const auto& b : page->buttons) EXPECT_TRUE(b) << "every button is there";
  ASSERT_EQ(page->buffs.size(), 8u);
  for (const auto& icon : page->buffs) EXPECT_FALSE(icon->activeSelf()) << icon->name() << " starts hidden";
  EXPECT_EQ(page->buffItems.size(), GetParam().pickups);
  EXPECT_FALSE(tw.Find("CanvasMain/buttonBack")->activeSelf()) << "button 10 is the back button here";
  EXPECT_FALSE(tw.Find("CanvasMain/InfoBG")->activeSelf()) << "the readings show on the power-up screen";

  std::vector<glm::vec4> panels;
  for (const char* p : GetParam().panels) {
    SCOPED_TRACE(p);
    SceneObject* o = tw.Find(p);
    ASSERT_NE(o, nullptr);
    panels.push_back(o->GetComponent<RectTransform>()->CanvasRect());
  }
  int pieces = 0;
  for (auto* rect : page->gameObject().GetComponentsInChildren<RectTransform>(true)) {
    const SceneObject& o = rect->gameObject();
    if (!o.GetComponent<Image>() && !o.GetComponent<Text>()) continue;
    // The bottom frame is the backdrop the start button stands on.
    if (o.name() == "xzk下边框底图" || (o.parent() && o.parent()->name() == "xzk下边框底图")) continue;
    ++pieces;
    for (size_t k = 0; k < panels.size(); ++k)
      EXPECT_FALSE(Overlap(rect->CanvasRect(), panels[k])) << o.path() << " covers " << GetParam().panels[k];
  }
  EXPECT_GT(pieces, 60);
}

INSTANTIATE_TEST_SUITE_P(Endless, ScreenContent, testing::ValuesIn(kScreenScenes),
                         [](const auto& info) { return fe::test::CaseNameOf(info.param.name); });

// The trail: every tile's ground is its RoadCollider children and nothing
// else on it collides; walking the laid trail keeps seven tiles laid and
// the generator's downward ray on a path all the way.
class TrailContent : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Random::Engine().Seed(14);
    AttachGameState(tw.world);
    ASSERT_TRUE(tw.Load("S11_EndlessTrail"));
    maker = tw.Find("MapManager")->GetComponent<MapManager>();
    ASSERT_NE(maker, nullptr);
  }
  // The laid tile that starts at `at`, if any.
  SceneObject* TileAt(const glm::vec3& at) {
    for (const auto& root : tw.world.activeScene().roots())
      if (root->activeSelf() && root->FindChild("CubeEnd") && glm::length(root->transform().position() - at) < 1e-3f)
        return root.get();
    return nullptr;
  }
  SceneObject* Next(const SceneObject* tile) { return TileAt(tile->FindChild("CubeEnd")->transform().position()); }
  int Ahead(const SceneObject* tile) {
    int n = 0;
    for (const SceneObject* t = Next(tile); t && n < 100; t = Next(t)) ++n;
    return n;
  }
  TestWorld tw;
  MapManager* maker = nullptr;
};

TEST_F(TrailContent, EachTileWalksOnlyOnItsRoadCollidersAndJoinsTheNext) {
  ASSERT_GE(maker->AllTP.size(), 4u);
  float left = 0, right = 0;
  for (const auto& ref : maker->AllTP) {
    const SceneObject& tile = *ref;
    SCOPED_TRACE(tile.name());
    ASSERT_NE(tile.FindChild("CubeEnd"), nullptr);
    int ground = 0;
    for (auto* c : tile.GetComponentsInChildren<Collider>(true)) {
      EXPECT_EQ(c->gameObject().parent(), &tile) << c->gameObject().path() << ": colliders on direct children only";
      EXPECT_EQ(c->gameObject().name().rfind("RoadCollider", 0), 0u) << c->gameObject().path() << " is no path";
      ++ground;
    }
    ASSERT_GE(ground, 1);
    // The path leaves the tile's start heading +z and reaches its end marker
    // heading as the marker does: the next tile's path goes on from there.
    const auto* path = tile.FindChild("RoadCollider")->GetComponent<MeshRenderer>();
    const std::vector<glm::vec3> pts = WorldPoints(*path);
    ASSERT_GE(pts.size(), 3u);
    const Transform& end = tile.FindChild("CubeEnd")->transform();
    EXPECT_LT(glm::length(glm::vec2(pts.front().x, pts.front().z)), 1e-3f);
    EXPECT_LT(glm::length(glm::vec2(pts.back().x, pts.back().z) - glm::vec2(end.position().x, end.position().z)),
              1e-3f);
    EXPECT_LT(glm::length(glm::normalize(pts[1] - pts[0]) - glm::vec3(0, 0, 1)), 1e-3f);
    EXPECT_LT(glm::length(glm::normalize(pts.back() - pts[pts.size() - 2]) - end.forward()), 1e-3f);
    left = std::min(left, YawOf(end));
    right = std::max(right, YawOf(end));
  }
  EXPECT_LE(left, -15.f);
  EXPECT_GE(right, 15.f);
}

TEST_F(TrailContent, WalkingTheTrailKeepsSevenTilesAndTheRayOnThePath) {
  tw.Frames(1);
  SceneObject* runner = tw.Find("FreeRunner");
  ASSERT_TRUE(RoleRun::OnRoad(runner->transform().position())) << "the runner starts on the path";
  SceneObject* tile = TileAt({0, 0, 0});
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(Ahead(tile), 6) << "seven tiles at the start";
  const Ref<SceneObject> start(tile);
  for (int walked = 0; walked < 12; ++walked) {
    SCOPED_TRACE(walked);
    // Along the tile's path, one point a frame, short of its last point
    // (the next tile's first, where either tile may be underfoot).
    std::vector<glm::vec3> path = WorldPoints(*tile->FindChild("RoadCollider")->GetComponent<MeshRenderer>());
    path.pop_back();
    for (const glm::vec3& p : path) {
      runner->transform().setPosition(p);
      tw.Frames(1);
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(p + glm::vec3(0, 1, 0), {0, -1, 0}, hit));
      ASSERT_EQ(hit.collider->gameObject().name().rfind("RoadCollider", 0), 0u) << hit.collider->gameObject().path();
    }
    EXPECT_EQ(Ahead(tile), 6) << "six laid ahead of the tile walked on";
    EXPECT_LE(maker->AllTPIns.size(), 7u);
    tile = Next(tile);
    ASSERT_NE(tile, nullptr);
  }
  tw.Seconds(5.1);
  EXPECT_FALSE(start) << "a retired tile goes 5 s later";
}

}  // namespace
}  // namespace fe::test
