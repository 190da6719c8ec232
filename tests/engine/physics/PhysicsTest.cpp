#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace fe {
// Counts trigger entries on its object, by the entering object's name.
class TriggerLog : public Component {
 public:
  std::vector<std::string> entered;
  void OnTriggerEnter(Collider* other) override { entered.push_back(other->gameObject().name()); }
};
}  // namespace fe

namespace {

using fe::BoxCollider;
using fe::RaycastHit;
using fe::SceneObject;
using fe::SphereCollider;
using fe::Physics::OverlapSphere;
using fe::Physics::Raycast;
using fe::test::TestWorld;

SceneObject* Box(TestWorld& tw, const char* name, glm::vec3 pos, glm::vec3 size, int layer = 0, bool trigger = false) {
  auto* o = tw.world.CreateObject(name);
  o->setLayer(layer);
  o->transform().setLocalPosition(pos);
  auto* c = o->AddComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return o;
}

const char* HitName(const glm::vec3& from, const glm::vec3& dir) {
  static std::string name;
  RaycastHit hit;
  if (!Raycast(from, dir, hit)) return "none";
  name = hit.collider->gameObject().name();
  return name.c_str();
}

TEST(PhysicsRaycast, SkipsOnlyTheIgnoreLayerAndSeesTriggers) {
  TestWorld tw;
  Box(tw, "Ground", {0, -0.5f, 0}, {20, 1, 20});
  Box(tw, "Feet", {0, 0.5f, 0}, {1, 1, 1}, fe::kIgnoreRaycastLayer);
  Box(tw, "Gate", {5, 1, 0}, {1, 2, 1}, 0, true);
  Box(tw, "HiddenGate", {-5, 1, 0}, {1, 2, 1}, fe::kIgnoreRaycastLayer, true);
  Box(tw, "UI", {0, 0.5f, 5}, {1, 1, 1}, fe::kUILayer);
  struct Case {
    glm::vec3 from;
    const char* expect;
  } cases[] = {
      {{0, 5, 0}, "Ground"}, {{5, 5, 0}, "Gate"}, {{-5, 5, 0}, "Ground"}, {{0, 5, 5}, "UI"}, {{50, 5, 0}, "none"}};
  for (auto& c : cases) EXPECT_STREQ(HitName(c.from, {0, -1, 0}), c.expect) << c.from.x << "," << c.from.z;

  RaycastHit hit;
  ASSERT_TRUE(Raycast({0, 5, 0}, {0, -2, 0}, hit)) << "the direction need not be unit length";
  EXPECT_NEAR(hit.point.y, 0.f, 1e-4f);
  EXPECT_NEAR(hit.distance, 5.f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
  EXPECT_FALSE(Raycast({0, 5, 0}, {0, -1, 0}, hit, 4.f)) << "a finite length stops short";
  // Exact on a box far larger than the ray's reach to it.
  Box(tw, "Field", {300, -0.5f, 0}, {700, 1, 700});
  ASSERT_TRUE(Raycast({250, 1, 30}, {0, -1, 0}, hit));
  EXPECT_STREQ(hit.collider->gameObject().name().c_str(), "Field");
  EXPECT_NEAR(hit.point.y, 0.f, 1e-4f);
  EXPECT_FALSE(Raycast({0, 5, 0}, {0, 0, 0}, hit)) << "no direction, no hit";
  EXPECT_FALSE(Raycast({0, -0.5f, 0}, {0, -1, 0}, hit)) << "a ray from inside a box does not hit it";
  auto* ball = tw.world.CreateObject("Ball");
  ball->transform().setLocalPosition({0, 3, 8});
  ball->AddComponent<SphereCollider>()->radius = 1;
  ASSERT_TRUE(Raycast({0, 3, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ball");
  EXPECT_NEAR(hit.point.z, 7.f, 1e-4f) << "on the sphere's surface";
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
  EXPECT_FALSE(Raycast({0, 3, 8}, {0, 0, 1}, hit)) << "nor from inside a sphere";
}

TEST(PhysicsRaycast, HasNoLengthLimitAndSeesMovesMadeEarlierInTheFrame) {
  TestWorld tw;
  auto* far = Box(tw, "Far", {0, -0.5f, 0}, {2, 1, 2});
  far->transform().setLocalPosition({0, -250000, 0});
  EXPECT_STREQ(HitName({0, 10, 0}, {0, -1, 0}), "Far");
  far->transform().setLocalPosition({30, 0, 0});
  EXPECT_STREQ(HitName({0, 10, 0}, {0, -1, 0}), "none") << "moved away without a frame in between";
  EXPECT_STREQ(HitName({30, 10, 0}, {0, -1, 0}), "Far");
  far->SetActive(false);
  EXPECT_STREQ(HitName({30, 10, 0}, {0, -1, 0}), "none") << "inactive objects leave the world";
  far->SetActive(true);
  far->transform().setLocalScale({1, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(Raycast({30, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2.f, 1e-3f) << "the object's scale applies";
  far->GetComponent<BoxCollider>()->size = {2, 2, 2};
  ASSERT_TRUE(Raycast({30, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 4.f, 1e-3f) << "a changed size applies";
}

// An endless ray reaches as far as what it can meet lies: what arrives far
// beyond the last ray's reach, by any way into its layers, is met by the next.
TEST(PhysicsRaycast, EndlessReachFollowsWhatArrivesOnItsLayers) {
  TestWorld tw;
  Box(tw, "Ground", {0, -0.5f, 0}, {4, 1, 4});
  auto* hidden = Box(tw, "Hidden", {0, -900, 0}, {2, 1, 2}, fe::kIgnoreRaycastLayer);
  auto* mover = Box(tw, "Mover", {50, 0, 0}, {2, 1, 2});
  const glm::vec3 down{0, -1, 0};
  EXPECT_STREQ(HitName({0, 10, 0}, down), "Ground");
  EXPECT_STREQ(HitName({20, 10, 0}, down), "none");
  // Made after the last ray, far below it.
  auto* made = Box(tw, "New", {20, -5000, 0}, {2, 1, 2});
  EXPECT_STREQ(HitName({20, 10, 0}, down), "New");
  // Gone, and another made in its place between two rays.
  tw.world.DestroyNow(made);
  EXPECT_STREQ(HitName({20, 10, 0}, down), "none");
  Box(tw, "Newer", {20, -6000, 0}, {2, 1, 2});
  EXPECT_STREQ(HitName({20, 10, 0}, down), "Newer");
  // Moved farther than anything stood before.
  mover->transform().setLocalPosition({-40, -20000, 0});
  EXPECT_STREQ(HitName({-40, 10, 0}, down), "Mover");
  // Taken onto a seen layer, out of the ignored one.
  hidden->transform().setLocalPosition({60, -90000, 0});
  EXPECT_STREQ(HitName({60, 10, 0}, down), "none");
  hidden->setLayer(0);
  EXPECT_STREQ(HitName({60, 10, 0}, down), "Hidden");
  // Grown: the far side comes nearer the ray's start than its old bounds.
  mover->transform().setLocalScale({1, 30000, 1});
  RaycastHit hit;
  ASSERT_TRUE(Raycast({-40, 10, 0}, down, hit));
  EXPECT_NEAR(hit.point.y, -20000.f + 15000.f, 1.f);
}

TEST(PhysicsRaycast, MeshColliderTakesTheRibbonItsRendererDraws) {
  TestWorld tw;
  auto* o = tw.world.CreateObject("Road");
  o->transform().setLocalPosition({0, 2, 0});
  auto* mr = o->AddComponent<fe::MeshRenderer>();
  mr->mesh = "ribbon";
  mr->points = {{0, 0, 0}, {0, 0, 10}, {0, 1, 20}};
  mr->width = 4;
  o->AddComponent<fe::MeshCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Raycast({1.5f, 10, 5}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2.f, 1e-3f);
  ASSERT_TRUE(Raycast({0, 10, 15}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f) << "follows the rising strip";
  EXPECT_FALSE(Raycast({2.5f, 10, 5}, {0, -1, 0}, hit)) << "beyond the strip's half width";
}

// A few colliders are met one by one, many through the broadphase's tree:
// the same rays meet the same colliders at the same points either way.
TEST(PhysicsRaycast, FewOrManyCollidersMeetTheSame) {
  TestWorld tw;
  Box(tw, "Ground", {0, -0.5f, 0}, {40, 1, 40});
  Box(tw, "Step", {3, 0.25f, 0}, {2, 0.5f, 2});
  Box(tw, "Feet", {0, 0.5f, 0}, {1, 1, 1}, fe::kIgnoreRaycastLayer);
  Box(tw, "Gate", {-4, 1, 2}, {1, 2, 1}, 0, true);
  auto* ball = tw.world.CreateObject("Ball");
  ball->transform().setLocalPosition({0, 3, 8});
  ball->AddComponent<SphereCollider>()->radius = 1;
  auto* road = tw.world.CreateObject("Road");
  auto* mr = road->AddComponent<fe::MeshRenderer>();
  mr->mesh = "ribbon";
  mr->points = {{-10, 1, -10}, {-10, 1, 0}, {-10, 2, 10}};
  mr->width = 4;
  road->AddComponent<fe::MeshCollider>();
  struct Ray {
    glm::vec3 from, dir;
  } rays[] = {{{0, 5, 0}, {0, -1, 0}},        {{3, 5, 0}, {0, -1, 0}},   {{-4, 5, 2}, {0, -1, 0}},
              {{0, 3, 0}, {0, 0, 1}},         {{-10, 5, 5}, {0, -1, 0}}, {{-10, 5, -5}, {0.1f, -1, 0.2f}},
              {{20, 5, 20}, {-1, -0.2f, -1}}, {{0, 50, 0}, {0, 1, 0}}};
  // Names and points to the millimetre: more colliders reach farther, so an
  // endless ray's far end moves and the last bits of a point with it.
  auto cast = [&] {
    std::vector<std::string> out;
    for (const Ray& r : rays) {
      RaycastHit hit;
      char point[64] = "";
      if (Raycast(r.from, r.dir, hit))
        std::snprintf(point, sizeof point, " %.3f %.3f %.3f", hit.point.x + 0.f, hit.point.y + 0.f, hit.point.z + 0.f);
      out.push_back(hit.collider && point[0] ? hit.collider->gameObject().name() + point : "none");
    }
    return out;
  };
  const std::vector<std::string> few = cast();
  for (int i = 0; i < 80; ++i) Box(tw, "Far", {1000.f + 3.f * static_cast<float>(i), 0, 1000}, {1, 1, 1});
  EXPECT_EQ(cast(), few);
  // Moves made since the tree was last walked count there too.
  tw.Find("Step")->transform().setLocalPosition({-4, 0.25f, -4});
  RaycastHit hit;
  ASSERT_TRUE(Raycast({-4, 5, -4}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Step");
  ASSERT_TRUE(Raycast({3, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ground") << "nor is it where it was";
  EXPECT_EQ(few[0], "Ground 0.000 0.000 0.000");
  EXPECT_EQ(few[4].substr(0, 4), "Road");
}

TEST(PhysicsOverlap, SphereSeesEveryLayerAndTriggers) {
  TestWorld tw;
  Box(tw, "A", {0, 0, 0}, {1, 1, 1});
  Box(tw, "Ignored", {1.2f, 0, 0}, {1, 1, 1}, fe::kIgnoreRaycastLayer);
  Box(tw, "Trigger", {0, 1.2f, 0}, {1, 1, 1}, 0, true);
  Box(tw, "Far", {10, 0, 0}, {1, 1, 1});
  auto* s = tw.world.CreateObject("Ball");
  s->transform().setLocalPosition({0, 0, -1.2f});
  s->AddComponent<SphereCollider>()->radius = 0.3f;
  std::vector<std::string> names;
  for (auto* c : OverlapSphere({0, 0, 0}, 1.0f)) names.push_back(c->gameObject().name());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "Ball", "Ignored", "Trigger"}));
  EXPECT_TRUE(OverlapSphere({5, 0, 0}, 0.5f).empty());
  EXPECT_TRUE(OverlapSphere({0, 0, 0}, -1.f).empty());
}

class TriggerTest : public ::testing::Test {
 protected:
  TestWorld tw;
  fe::TriggerLog* log = nullptr;
  SceneObject* ball = nullptr;
  void SetUp() override {
    auto* zone = Box(tw, "Zone", {0, 0, 0}, {2, 2, 2}, fe::kIgnoreRaycastLayer, true);
    log = zone->AddComponent<fe::TriggerLog>();
    ball = tw.world.CreateObject("Ball");
    ball->transform().setLocalPosition({-5, 0, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.25f;
    tw.Frames(1);
  }
  void MoveTo(float x) {
    ball->transform().setLocalPosition({x, 0, 0});
    tw.Frames(1);
  }
};

// Among many colliders (the broadphase's tree) a moving ball enters the
// zone as it does among a few.
TEST_F(TriggerTest, EntryAmongManyCollidersIsReportedAsAmongFew) {
  for (int i = 0; i < 60; ++i) Box(tw, "Far", {1000.f + 3.f * static_cast<float>(i), 0, 1000}, {1, 1, 1});
  for (float x = -5; x <= 5; x += 0.5f) MoveTo(x);
  EXPECT_EQ(log->entered, std::vector<std::string>{"Ball"});
  for (float x = 5; x >= 0; x -= 0.5f) MoveTo(x);
  EXPECT_EQ(log->entered.size(), 2u);
}

TEST_F(TriggerTest, EntryIsReportedOncePerNewOverlap) {
  for (float x = -5; x <= 5; x += 0.5f) MoveTo(x);
  EXPECT_EQ(log->entered, std::vector<std::string>{"Ball"}) << "crossing once reports once";
  for (float x = 5; x >= 0; x -= 0.5f) MoveTo(x);
  EXPECT_EQ(log->entered.size(), 2u) << "coming back in is a new entry";
  tw.Frames(30);
  EXPECT_EQ(log->entered.size(), 2u) << "staying inside reports nothing more";
  ball->SetActive(false);
  tw.Frames(1);
  ball->SetActive(true);
  tw.Frames(1);
  EXPECT_EQ(log->entered.size(), 3u) << "leaving the world and coming back in place is an entry";
}

TEST_F(TriggerTest, EntryIsReportedInTheFrameOfTheOverlapAndNotForStaticPairs) {
  MoveTo(-0.5f);
  EXPECT_EQ(log->entered.size(), 1u) << "the frame that moved it in";
  // Two colliders that never move: no report, however long they overlap.
  auto* still = tw.world.CreateObject("Still");
  still->transform().setLocalPosition({0.5f, 0, 0});
  still->AddComponent<SphereCollider>()->radius = 0.25f;
  tw.Frames(10);
  EXPECT_EQ(log->entered.size(), 1u);
}

TEST_F(TriggerTest, HandlerMayDestroyWhatEntered) {
  struct Killer : fe::Component {
    void OnTriggerEnter(fe::Collider* other) override { fe::DestroyImmediate(&other->gameObject()); }
  };
  log->gameObject().AddComponent<Killer>();
  MoveTo(0);
  EXPECT_EQ(log->entered.size(), 1u);
  tw.Frames(3);
  EXPECT_TRUE(OverlapSphere({0, 0, 0}, 0.1f).size() == 1u) << "only the zone is left";
}

}  // namespace

namespace {

// A moving collider far from every trigger is left where it was until it may
// be near one: whatever carries it there (a long arm, a scaled parent, a
// turn, a move of its own) it enters on the frame it touches, leaving and
// coming back is a new entry, and a query in between sees it where it is.
TEST(PhysicsTrigger, CollidersCarriedFromFarOffEnterOnTime) {
  struct Case {
    const char* what;
    glm::vec3 armAt, jointScale, handAt;  // the arm carries a joint that carries the hand
    // The arm's placement that puts the hand in the zone, and one beside it.
    glm::vec3 inPos, inEuler, outPos, outEuler;
  } cases[] = {
      {"a hand on the arm", {40, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, 0, -1}, {}, {0, 0, -30}, {}},
      {"a hand far out on a long arm", {40, 0, 0}, {1, 1, 1}, {25, 0, 0}, {-25, 0, 0}, {}, {-25, 0, 8}, {}},
      {"a hand carried by a scaled joint", {40, 0, 0}, {10, 10, 10}, {1, 0, 0}, {-10, 0, 0}, {}, {-10, 0, -9}, {}},
      {"a hand swung in by a turn", {0, 0, -5}, {1, 1, 1}, {0, 0, -5}, {0, 0, -5}, {0, 180, 0}, {0, 0, -5}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fe::test::TestWorld tw;
    auto* zone = Box(tw, "Zone", {0, 0, 0}, {2, 2, 2}, fe::kIgnoreRaycastLayer, true);
    auto* log = zone->AddComponent<fe::TriggerLog>();
    auto* arm = tw.world.CreateObject("Arm");
    arm->transform().setLocalPosition(c.armAt);
    auto* joint = tw.world.CreateObject("Joint", arm);
    joint->transform().setLocalScale(c.jointScale);
    auto* hand = tw.world.CreateObject("Hand", joint);
    hand->transform().setLocalPosition(c.handAt);
    hand->AddComponent<SphereCollider>()->radius = 0.25f;
    tw.Frames(1);
    for (int i = 0; i < 3; ++i) {  // moving about far off
      arm->transform().setLocalPosition(c.armAt + glm::vec3(0, 0, static_cast<float>(i)));
      tw.Frames(1);
    }
    ASSERT_TRUE(log->entered.empty());
    // Far off, a query still finds the hand where it is.
    const auto seen = OverlapSphere(hand->transform().position(), 0.1f);
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](fe::Collider* col) { return &col->gameObject() == hand; }));
    auto place = [&](glm::vec3 at, glm::vec3 euler) {
      arm->transform().setLocalPosition(at);
      arm->transform().setLocalEulerAngles(euler);
    };
    place(c.inPos, c.inEuler);
    tw.Frames(1);
    EXPECT_EQ(log->entered, std::vector<std::string>{"Hand"});
    place(c.outPos, c.outEuler);
    tw.Frames(2);
    place(c.inPos, c.inEuler);
    tw.Frames(1);
    EXPECT_EQ(log->entered.size(), 2u) << "back in after leaving";
  }
}

TEST(PhysicsTrigger, TurnedBoxesEnterByTheirFacesNotTheirBounds) {
  struct Case {
    glm::vec3 at;
    size_t entries;
  } cases[] = {{{1.2f, 0, 1.2f}, 1}, {{1.5f, 0, 1.5f}, 0}, {{0, 1.4f, 0}, 1}, {{0, 1.55f, 0}, 0}};
  for (auto& c : cases) {
    fe::test::TestWorld tw;
    auto* zone = Box(tw, "Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* log = zone->AddComponent<fe::TriggerLog>();
    auto* cube = Box(tw, "Cube", {9, 0, 9}, {1, 1, 1});
    cube->transform().setLocalEulerAngles({0, 45, 0});
    tw.Frames(1);
    cube->transform().setLocalPosition(c.at);
    tw.Frames(1);
    EXPECT_EQ(log->entered.size(), c.entries) << c.at.x << "," << c.at.y << "," << c.at.z;
  }
}

}  // namespace

namespace {

// A flat road mesh with a trigger slab laid on it, as the courses lay their
// soft ground, and a foot box away from both: every pairing of what moves.
class TriggerOnRoadTest : public ::testing::Test {
 protected:
  TestWorld tw;
  SceneObject* road = nullptr;
  SceneObject* slab = nullptr;
  SceneObject* foot = nullptr;
  fe::TriggerLog* slabLog = nullptr;

  void SetUp() override {
    road = tw.world.CreateObject("Road");
    auto* mesh = road->AddComponent<fe::MeshCollider>();
    mesh->vertices = {{-4, 0, -40}, {4, 0, -40}, {4, 0, 40}, {-4, 0, 40}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    slab = Box(tw, "Slab", {0, 0.05f, 0}, {8, 0.12f, 10}, fe::kIgnoreRaycastLayer, true);
    slabLog = slab->AddComponent<fe::TriggerLog>();
    foot = Box(tw, "Foot", {0, 0.05f, 30}, {0.1f, 0.1f, 0.2f});
    tw.Frames(1);
  }
  uint64_t Tests() { return fe::PhysicsSystem::Of(&tw.world)->narrowPhaseTests(); }
};

TEST_F(TriggerOnRoadTest, StaticPairsRunNoNarrowPhase) {
  const uint64_t before = Tests();
  tw.Frames(30);
  EXPECT_EQ(Tests(), before) << "the slab lies on the road every frame, but neither moves";
  EXPECT_TRUE(slabLog->entered.empty());
}

TEST_F(TriggerOnRoadTest, AMovingFootEntersTheStaticSlab) {
  for (float z = 30; z >= -30; z -= 0.5f) {
    foot->transform().setLocalPosition({0, 0.05f, z});
    tw.Frames(1);
  }
  EXPECT_EQ(slabLog->entered, std::vector<std::string>{"Foot"}) << "once, and not the road it lies on";
}

TEST_F(TriggerOnRoadTest, AMovingTriggerEntersStaticColliders) {
  // Lifted clear, carried over the resting foot, then lowered onto it.
  slab->transform().setLocalPosition({0, 3, 30});
  tw.Frames(1);
  EXPECT_TRUE(slabLog->entered.empty());
  slab->transform().setLocalPosition({0, 0.05f, 30});
  tw.Frames(1);
  std::vector<std::string> names = slabLog->entered;
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Foot", "Road"})) << "the mesh and the box, in the frame it arrives";
}

}  // namespace
