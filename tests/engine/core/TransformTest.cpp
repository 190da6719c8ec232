// Placement: Euler angles (z, x, y; read back in [0, 360)), directions,
// world values through parents, and re-parenting, mirrored scales included.
#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "support/TestWorld.h"

namespace fe {
namespace {

// Compares each component by absolute difference. Angles are not wrapped, so 359.999 does not
// count as near 0.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Allows the rounding of composed or decomposed matrices; the message names the entry that is off.
void ExpectSameMatrix(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "at column " << c << " row " << r;
}

TEST(Euler, ReadsBackInZeroTo360) {
  struct Case {
    glm::vec3 set, read;
  };
  // Pitches here stay within 90 degrees of level, so the same triple comes back, each angle
  // shifted by whole turns: -80 reads 280, 370 reads 10 and -170 reads 190.
  const Case cases[] = {
      {{-10, 0, 0}, {350, 0, 0}},          {{0, -90, 0}, {0, 270, 0}}, {{0, 0, -45}, {0, 0, 315}},
      {{30, 370, 0}, {30, 10, 0}},         {{0, 360, 0}, {0, 0, 0}},   {{20, 40, 60}, {20, 40, 60}},
      {{-80, 200, -170}, {280, 200, 190}}, {{89, 10, 0}, {89, 10, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.set.x << "," << c.set.y << "," << c.set.z);
    const glm::vec3 e = QuatToEuler(EulerToQuat(c.set));
    ExpectNear(e, c.read, 2e-3f);
    // The top is excluded exactly. A tiny negative angle plus 360 rounds to 360 in a float, so
    // adding a turn is not enough by itself to stay below it.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.f);
      EXPECT_LT(e[i], 360.f);
    }
  }
}

TEST(Euler, PitchAboveNinetyReadsAsTheSameRotation) {
  // (100, 0, 0) is the same rotation as (80, 180, 180): either reading must
  // give back the rotation that was set.
  const glm::quat q = EulerToQuat({100, 0, 0});
  const glm::quat back = EulerToQuat(QuatToEuler(q));
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 and its
  // size is what counts.
  EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-5f);
}

TEST(Euler, AppliesZThenXThenY) {
  // R = Ry * Rx * Rz on the three unit axes.
  const glm::vec3 e{15, 45, 30};
  // With column vectors the rightmost factor acts first, so this product turns about z, then x,
  // then y.
  const glm::mat4 m = glm::rotate(glm::mat4(1), glm::radians(e.y), {0, 1, 0}) *
                      glm::rotate(glm::mat4(1), glm::radians(e.x), {1, 0, 0}) *
                      glm::rotate(glm::mat4(1), glm::radians(e.z), {0, 0, 1});
  ExpectSameMatrix(glm::mat4_cast(EulerToQuat(e)), m);
}

// The quaternion is the product of the three axis turns to the bit, zero
// signs included, whichever angles are zero (limbs turn about one axis).
TEST(Euler, IsTheProductOfTheAxisTurnsToTheBit) {
  // Ten values on three axes give 1000 combinations, with zeros of both signs and angles so small
  // that their sines are tiny.
  const float table[] = {0.f, -0.f, 25.f, -25.f, 90.f, 180.f, -180.f, 359.f, 1e-30f, -1e-30f};
  for (float x : table)
    for (float y : table)
      for (float z : table) {
        const glm::vec3 r = glm::radians(glm::vec3(x, y, z));
        // The grouping, (y * x) * z, is part of what is checked: another one could round
        // differently and fail the byte comparison.
        const glm::quat full = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                               glm::angleAxis(r.z, glm::vec3(0, 0, 1));
        const glm::quat q = EulerToQuat({x, y, z});
        EXPECT_EQ(std::memcmp(&q, &full, sizeof q), 0) << x << "," << y << "," << z;
      }
}

TEST(TransformDirections, ForwardUpRight) {
  test::TestWorld tw;
  Transform& t = tw.world.CreateObject("o")->transform();
  struct Case {
    glm::vec3 euler, forward, up, right;
  };
  const float s15 = std::sin(glm::radians(15.f)), c15 = std::cos(glm::radians(15.f));
  // h is both the sine and the cosine of 45 degrees. In the last row, pitching by 15 makes forward
  // (0, -s15, c15). The turn of 45 about y then splits c15 evenly between x and z, giving (h *
  // c15, -s15, h * c15).
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},  // positive y turns right
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},  // positive x pitches down
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{15, 45, 0}, {h * c15, -s15, h * c15}, {h * s15, c15, h * s15}, {h, 0, -h}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    // Sets world angles. The object has no parent, so these are its local angles as well.
    t.setEulerAngles(c.euler);
    ExpectNear(t.forward(), c.forward);
    ExpectNear(t.up(), c.up);
    ExpectNear(t.right(), c.right);
  }
}

TEST(TransformHierarchy, WorldValuesComposeThroughParents) {
  test::TestWorld tw;
  SceneObject* p = tw.world.CreateObject("p");
  SceneObject* c = tw.world.CreateObject("c", p);
  p->transform().setLocalPosition({10, 0, 0});
  p->transform().setLocalEulerAngles({0, 90, 0});
  p->transform().setLocalScale({2, 2, 2});
  c->transform().setLocalPosition({0, 0, 1});
  // The child's (0,0,1) is doubled to (0,0,2), turned 90 about y to (2,0,0) and moved by 10, which
  // gives (12,0,0).
  ExpectNear(c->transform().position(), {12, 0, 0});
  ExpectNear(c->transform().forward(), {1, 0, 0});
  ExpectNear(c->transform().lossyScale(), {2, 2, 2});

  // Setting a world position solves for the local one: (10,4,0) less the parent's (10,0,0) is
  // (0,4,0), the turn about y leaves it alone, and halving for the scale gives (0,2,0).
  c->transform().setPosition({10, 4, 0});
  ExpectNear(c->transform().localPosition(), {0, 2, 0});
  // To face the world's zero angles under a parent turned by 90, the child needs -90 about y,
  // which reads back as 270.
  c->transform().setEulerAngles({0, 0, 0});
  ExpectNear(c->transform().localEulerAngles(), {0, 270, 0}, 1e-3f);
  // A parent's change reaches the cached world values of its children.
  p->transform().setLocalPosition({0, 0, 0});
  // The local (0,2,0) is doubled by the parent, now at the origin, so the child must be at (0,4,0)
  // and not at its earlier world position.
  ExpectNear(c->transform().position(), {0, 4, 0});
  ExpectNear(c->transform().InverseTransformPoint(c->transform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

// World values are kept between changes: each read after a change here or
// above (a turn, a move, a new parent) gives the new value.
TEST(TransformHierarchy, KeptWorldValuesFollowChangesAbove) {
  test::TestWorld tw;
  SceneObject* top = tw.world.CreateObject("top");
  SceneObject* mid = tw.world.CreateObject("mid", top);
  SceneObject* leaf = tw.world.CreateObject("leaf", mid);
  SceneObject* other = tw.world.CreateObject("other");
  leaf->transform().setLocalPosition({0, 0, 1});
  auto read = [&] {  // every kept value, read in an order that cleans the leaf first
    (void)leaf->transform().rotation();
    (void)leaf->transform().InverseTransformPoint({0, 0, 0});
    (void)leaf->transform().position();
  };
  // Fills the kept values first. Without this read there would be nothing stale for the next
  // change to expose.
  read();
  top->transform().setLocalEulerAngles({0, 90, 0});
  ExpectNear(leaf->transform().forward(), {1, 0, 0});  // the rotation read, the matrix not yet
  // At this point the rotation has been read again but the matrix has not. Marking that stops at a
  // child because its matrix is already stale would leave the old rotation in place, and forward
  // would still be (1,0,0).
  top->transform().setLocalEulerAngles({0, -90, 0});
  ExpectNear(leaf->transform().forward(), {-1, 0, 0});
  top->transform().setLocalEulerAngles({0, 90, 0});
  ExpectNear(leaf->transform().forward(), {1, 0, 0});
  ExpectNear(leaf->transform().position(), {1, 0, 0});
  read();
  // Raising mid by 5 puts the leaf at (1,5,0). The inverse is the first thing read, so it must
  // notice the change without a position read before it.
  mid->transform().setLocalPosition({0, 5, 0});
  ExpectNear(leaf->transform().InverseTransformPoint({1, 5, 0}), {0, 0, 0});
  read();
  // The new parent is turned before mid joins it, so the leaf can learn of that turn through the
  // re-parenting alone.
  other->transform().setLocalEulerAngles({0, 180, 0});
  mid->SetParent(other, false);
  ExpectNear(leaf->transform().forward(), {0, 0, -1});
  // Half a turn about y leaves mid's (0,5,0) in place and sends the leaf's (0,0,1) to (0,0,-1),
  // which adds up to (0,5,-1).
  ExpectNear(leaf->transform().position(), {0, 5, -1});
  ExpectNear(leaf->transform().InverseTransformPoint({0, 5, -1}), {0, 0, 0});
}

TEST(TransformHierarchy, ReparentKeepingWorldOrLocalPlacement) {
  struct Case {
    const char* what;
    glm::vec3 parentPos, parentEuler, parentScale;
    glm::vec3 childPos, childEuler, childScale;
  };
  // Parent scales have the same size on all three axes. An uneven one over a turned child would
  // shear it, and no position, rotation and scale could then reproduce the old world matrix.
  const Case cases[] = {
      {"plain", {1, 2, 3}, {0, 90, 0}, {1, 1, 1}, {4, 0, 0}, {10, 20, 30}, {1, 1, 1}},
      {"uniform scale", {0, 1, 0}, {30, 0, 0}, {2, 2, 2}, {0, 0, 5}, {0, 45, 0}, {3, 3, 3}},
      {"mirrored parent", {0, 0, 0}, {0, 30, 0}, {-1, 1, 1}, {2, 0, 1}, {0, 10, 0}, {1, 1, 1}},
      {"mirrored child", {5, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 60, 0}, {1, -2, 1}},
      {"both mirrored", {0, 0, 0}, {0, 0, 45}, {-2, -2, -2}, {1, 1, 1}, {20, 0, 0}, {-1, 1, 1}},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    test::TestWorld tw;
    SceneObject* p = tw.world.CreateObject("p");
    SceneObject* c = tw.world.CreateObject("c");
    p->transform().setLocalPosition(k.parentPos);
    p->transform().setLocalEulerAngles(k.parentEuler);
    p->transform().setLocalScale(k.parentScale);
    c->transform().setLocalPosition(k.childPos);
    c->transform().setLocalEulerAngles(k.childEuler);
    c->transform().setLocalScale(k.childScale);
    // Taken while the child is a root, so it is both its world and its local matrix. The last
    // check relies on this.
    const glm::mat4 world = c->transform().localToWorld();

    c->SetParent(p, true);
    ASSERT_EQ(c->parent(), p);
    ExpectSameMatrix(c->transform().localToWorld(), world);
    c->SetParent(nullptr, true);
    ExpectSameMatrix(c->transform().localToWorld(), world);
    // The matrix check can't settle this: a mirror on one axis equals a mirror on another combined
    // with a different turn. The scale must come back on its own axis.
    ExpectNear(c->transform().localScale(), k.childScale);  // the mirrored axis stays the same axis

    const glm::vec3 localPos = c->transform().localPosition();
    // With false the local values stay, so the child moves in the world: its old matrix is now
    // applied below the parent's.
    c->SetParent(p, false);
    ExpectNear(c->transform().localPosition(), localPos);
    ExpectSameMatrix(c->transform().localToWorld(), p->transform().localToWorld() * world);
  }
}

// A local change (a new position, rotation, scale or parent) stamps the
// transform and every one above it with the epoch, and nothing beside it;
// the reach stamp likewise, for all but turns.
TEST(TransformChange, ALocalChangeStampsTheWayUp) {
  test::TestWorld tw;
  SceneObject* root = tw.world.CreateObject("root");
  SceneObject* arm = tw.world.CreateObject("arm", root);
  SceneObject* hand = tw.world.CreateObject("hand", arm);
  SceneObject* other = tw.world.CreateObject("other");
  // A stamp equal to the epoch counts as changed, since changes made during an epoch carry its
  // number.
  auto changedSince = [](const SceneObject* o, uint64_t e) { return o->transform().changeStamp() >= e; };
  // The four flags say who must be stamped. The last field is false for the turn alone, where the
  // reach stamp must stay older than the epoch.
  struct Case {
    const char* what;
    void (*change)(SceneObject* root, SceneObject* arm, SceneObject* hand, SceneObject* other);
    bool root, arm, hand, other;
    bool stretches = true;
  } cases[] = {
      {"nothing", [](SceneObject*, SceneObject*, SceneObject*, SceneObject*) {}, false, false, false, false},
      {"a turn",
       [](SceneObject*, SceneObject* a, SceneObject*, SceneObject*) {
         a->transform().setLocalEulerAngles({0, 90, 0});
       },
       true, true, false, false, false},
      {"a move below",
       [](SceneObject*, SceneObject*, SceneObject* h, SceneObject*) {
         h->transform().setLocalPosition({0, 1, 0});
       },
       true, true, true, false},
      {"a world move",
       [](SceneObject*, SceneObject*, SceneObject* h, SceneObject*) {
         h->transform().setPosition({3, 1, 0});
       },
       true, true, true, false},
      {"a scale",
       [](SceneObject*, SceneObject* a, SceneObject*, SceneObject*) {
         a->transform().setLocalScale({2, 2, 2});
       },
       true, true, false, false},
      {"a new parent", [](SceneObject*, SceneObject*, SceneObject* h, SceneObject* o) { h->SetParent(o); }, true, true,
       true, true},
      {"a second move in the epoch, then a new parent",
       [](SceneObject*, SceneObject*, SceneObject* h, SceneObject* o) {
         h->transform().setLocalPosition({0, 2, 0});
         h->SetParent(o);
       },
       true, true, true, true},
  };
  // In the new-parent rows root and arm are stamped because they lose the hand, and other because
  // it gains it. In the last row the hand already bears this epoch's stamp when it moves, so
  // marking must not stop there, or other would be missed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the re-parenting of earlier rows. It must come before the epoch advances, or its own
    // stamps would count as the row's change.
    hand->SetParent(arm);
    const uint64_t epoch = Transform::AdvanceChangeEpoch();
    c.change(root, arm, hand, other);
    EXPECT_EQ(changedSince(root, epoch), c.root);
    EXPECT_EQ(changedSince(arm, epoch), c.arm);
    EXPECT_EQ(changedSince(hand, epoch), c.hand);
    EXPECT_EQ(changedSince(other, epoch), c.other);
    for (const SceneObject* o : {root, arm, hand, other})
      EXPECT_EQ(o->transform().reachStamp() >= epoch, c.stretches && changedSince(o, epoch)) << o->name();
  }
  // The order of the checks below matters: creating the new object stamps root, so root has to be
  // seen unchanged first.
  const uint64_t later = Transform::AdvanceChangeEpoch();
  EXPECT_FALSE(changedSince(root, later)) << "a new epoch starts unchanged";
  EXPECT_TRUE(changedSince(tw.world.CreateObject("new", root), later)) << "a new object has changed";
  EXPECT_TRUE(changedSince(root, later)) << "and so has its parent";
}

TEST(TransformHierarchy, RefusesCycles) {
  test::TestWorld tw;
  SceneObject* a = tw.world.CreateObject("a");
  SceneObject* b = tw.world.CreateObject("b", a);
  // b is already below a, so this would close a loop. The call is refused, both existing links
  // stay as they were, and a message is logged.
  a->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
  EXPECT_TRUE(tw.Logged("own ancestor"));
}

TEST(TransformLookAt, TurnsForwardTowardThePoint) {
  test::TestWorld tw;
  Transform& t = tw.world.CreateObject("o")->transform();
  t.setPosition({1, 1, 1});
  // Starting from (1,1,1), the last target is 8 up and just 0.0001 along z. That is nearly
  // straight up, where a level sideways direction is hard to derive.
  const glm::vec3 targets[] = {{1, 1, 5}, {-3, 1, 1}, {4, 5, -2}, {1, 9, 1.0001f}};
  for (auto& target : targets) {
    t.LookAt(target);
    ExpectNear(t.forward(), glm::normalize(target - t.position()));
  }
  // This target is level with the object, straight along x, so there is no pitch and up must equal
  // world up. Roll left over from the steep turns before would show here.
  t.LookAt({5, 1, 1});
  ExpectNear(t.up(), {0, 1, 0});  // world up
}

}  // namespace
}  // namespace fe
