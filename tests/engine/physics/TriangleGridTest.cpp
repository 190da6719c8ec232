// Rays on a triangle grid agree with Bullet's ray on its own triangle-mesh
// shape: hit or miss, where, and the normal's side, on seams, edges, slopes,
// gaps, stacked surfaces and a course-sized road.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <random>

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderMesh.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriangleGrid.h"
#include "support/TestWorld.h"

namespace {

using fe::TriangleGrid;
using Soup = std::vector<glm::vec3>;

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// The defaults describe a miss: fraction 1 is the far end of the segment and the normal is zero.
// The fraction is a share of the way from the ray's start to its end, not a distance, so callers
// multiply it by the segment's length before comparing in metres.
struct Hit {
  bool hit = false;
  float fraction = 1;
  glm::vec3 normal{0};
};

// Bullet's answer for the segment on the soup's own mesh shape, placed at `place`.
class BulletMesh {
 public:
  // Each run of three corners is one triangle, and corners are not shared between triangles.
  explicit BulletMesh(const Soup& corners, const btTransform& place = btTransform::getIdentity()) {
    for (size_t i = 0; i + 2 < corners.size(); i += 3)
      mesh_.addTriangle(Bt(corners[i]), Bt(corners[i + 1]), Bt(corners[i + 2]));
    // Building the shape also builds its tree over the triangles, so they must all be in mesh_
    // before this line.
    shape_ = std::make_unique<btBvhTriangleMeshShape>(&mesh_, true);
    object_.setCollisionShape(shape_.get());
    object_.setWorldTransform(place);
  }
  // Tests the one object directly, with no collision world around it. Only the origins of the two
  // transforms matter for a ray. With no flags set on the callback, Bullet meets a triangle from
  // either side and turns the normal toward the ray's start, which is what the grid is held to.
  Hit Ray(const glm::vec3& from, const glm::vec3& to) {
    btCollisionWorld::ClosestRayResultCallback cb(Bt(from), Bt(to));
    btTransform tf = btTransform::getIdentity(), tt = btTransform::getIdentity();
    tf.setOrigin(Bt(from));
    tt.setOrigin(Bt(to));
    btCollisionWorld::rayTestSingle(tf, tt, &object_, shape_.get(), object_.getWorldTransform(), cb);
    Hit h;
    if (!cb.hasHit()) return h;
    const btVector3 n = cb.m_hitNormalWorld;
    return {true, cb.m_closestHitFraction, {n.x(), n.y(), n.z()}};
  }
  // Whether Bullet finds the box penetrating the mesh.
  bool Penetrates(const glm::vec3& centre, const glm::quat& turn, const glm::vec3& half) {
    btBoxShape box(Bt(half));
    btCollisionObject o;
    o.setCollisionShape(&box);
    // Bullet's quaternion takes x, y, z, w in that order, while glm's constructor takes w first.
    o.setWorldTransform(btTransform(btQuaternion(turn.x, turn.y, turn.z, turn.w), Bt(centre)));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    struct Cb : btCollisionWorld::ContactResultCallback {
      bool any = false;
      btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                               const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports contact points where the shapes are merely close, with a distance of
        // zero or more. Only a negative distance means that one shape reaches into the other, and
        // one such point is enough.
        any = any || cp.getDistance() < 0;
        return 0;
      }
    } cb;
    world.contactPairTest(&o, &object_, cb);
    return cb.any;
  }

 private:
  // The order of these members matters: the shape points at the mesh and the object points at the
  // shape. Members are destroyed in reverse, so each user goes before what it uses.
  btTriangleMesh mesh_;
  std::unique_ptr<btBvhTriangleMeshShape> shape_;
  btCollisionObject object_;
};

// The fraction works both ways: `below` goes in as the limit a crossing must come before, and on a
// hit the crossing's own fraction comes back in its place.
Hit GridRay(const TriangleGrid& grid, const glm::vec3& from, const glm::vec3& to, float below = 1) {
  Hit h;
  h.fraction = below;
  h.hit = grid.Raycast(from, to, h.fraction, h.normal);
  return h;
}

// The ASSERT leaves only this helper, so a caller's loop goes on to its next case. Scaling by the
// length makes the tolerance a tenth of a millimetre for short and long rays alike; on a 20 m ray
// that is 0.000005 of the fraction.
void ExpectSame(const Hit& grid, const Hit& bullet, float length) {
  ASSERT_EQ(grid.hit, bullet.hit);
  if (!grid.hit) return;
  EXPECT_NEAR(grid.fraction * length, bullet.fraction * length, 1e-4f);
  EXPECT_NEAR(glm::dot(grid.normal, bullet.normal), 1.f, 1e-4f) << "the same face, seen from the same side";
}

// Splits the quad along the diagonal from a to c, which is the seam some rays aim at. The corner
// order sets the winding: (0,0,0), (0,0,4), (4,0,4) gives a cross product of (0,16,0), so that
// order faces up.
void Quad(Soup& s, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  for (const glm::vec3& v : {a, b, c, a, c, d}) s.push_back(v);
}

// The rows hold no expected results. Whatever Bullet answers for the same triangles is the
// expectation, and the labels only name the row when it fails.
TEST(TriangleGrid, AgreesWithBulletOnATableOfRays) {
  Soup flat, ramp, gap, stacked, wall, far, degenerate, apart;
  Quad(flat, {0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0});  // its diagonal runs (0,0)-(4,4)
  Quad(ramp, {0, 0, 0}, {0, 3, 6}, {2, 3, 6}, {2, 0, 0});  // rises 3 m over 6 m
  Quad(gap, {0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0});
  Quad(gap, {2.5f, 0, 0}, {2.5f, 0, 2}, {4.5f, 0, 2}, {4.5f, 0, 0});              // half a metre apart
  Quad(stacked, {0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0});                  // a road
  Quad(stacked, {4, 5, -2}, {4, 5, 12}, {6, 5, 12}, {6, 5, -2});                  // and a bridge over it
  Quad(stacked, {0, 0.001f, 0}, {0, 0.001f, 3}, {3, 0.001f, 3}, {3, 0.001f, 0});  // a layer a mm above
  // Upright, so seen from above it covers a line and no area, and a ray straight down runs
  // parallel to it.
  Quad(wall, {0, 0, 5}, {0, 3, 5}, {4, 3, 5}, {4, 0, 5});
  // At 5000 the step between neighbouring floats is about half a millimetre, so this shows whether
  // precision holds far from the origin.
  Quad(far, {5000, 20, -5000}, {5000, 20, -4990}, {5010, 20, -4990}, {5010, 20, -5000});
  // Unit squares 2 m apart: cells a quarter metre wide, so an edge at x = 3
  // lies on a cell's side (the crossing test takes edges a hair wide).
  Quad(apart, {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0});
  Quad(apart, {3, 0, 0}, {3, 0, 1}, {4, 0, 1}, {4, 0, 0});
  // The first triangle has its corners on one line and the second has all three at one point, so
  // neither has a normal. The ray at x = 1, z = 1 goes straight through a corner of the first and
  // must still miss.
  degenerate = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  // Added to a start point to get the end: from y = 5 the ray ends at y = -15 and crosses y = 0 at
  // fraction 0.25.
  const glm::vec3 down(0, -20, 0);
  struct Case {
    const char* what;
    const Soup* soup;
    glm::vec3 from, to;
  } cases[] = {
      {"flat, inside", &flat, {1, 5, 3}, glm::vec3(1, 5, 3) + down},
      {"flat, down the seam", &flat, {2, 5, 2}, glm::vec3(2, 5, 2) + down},
      {"flat, on a corner", &flat, {4, 5, 4}, glm::vec3(4, 5, 4) + down},
      {"flat, on an outer edge", &flat, {4, 5, 1}, glm::vec3(4, 5, 1) + down},
      {"flat, a hair outside the edge", &flat, {4.00001f, 5, 1}, glm::vec3(4.00001f, 5, 1) + down},
      {"flat, a millimetre outside", &flat, {4.001f, 5, 1}, glm::vec3(4.001f, 5, 1) + down},
      {"flat, from below", &flat, {1, -5, 1}, {1, 5, 1}},
      {"flat, starting on the plane", &flat, {1, 0, 1}, {1, -5, 1}},
      {"flat, ending on the plane", &flat, {1, 5, 1}, {1, 0, 1}},
      {"flat, along the plane", &flat, {-1, 0, 1}, {5, 0, 1}},
      {"flat, slanting across", &flat, {-3, 4, -3}, {5, -4, 5}},
      {"flat, stopping short", &flat, {1, 5, 1}, {1, 1, 1}},
      {"an edge on a cell's side, a hair outside", &apart, {2.99995f, 5, 0.5f}, {2.99995f, -5, 0.5f}},
      {"an edge on a cell's side, a hair inside", &apart, {3.00005f, 5, 0.5f}, {3.00005f, -5, 0.5f}},
      {"ramp, straight down", &ramp, {1, 10, 3}, glm::vec3(1, 10, 3) + down},
      {"ramp, near its top edge", &ramp, {1, 10, 5.999f}, glm::vec3(1, 10, 5.999f) + down},
      {"ramp, tilted with a runner on it",
       &ramp,
       {1, 2.5f, 3},
       glm::vec3(1, 2.5f, 3) + glm::vec3(0, -0.89f, 0.45f) * 30.f},
      {"ramp, level into its face", &ramp, {1, 1, -5}, {1, 1, 10}},
      {"gap, in it", &gap, {2.25f, 5, 1}, glm::vec3(2.25f, 5, 1) + down},
      {"gap, at its near side", &gap, {2, 5, 1}, glm::vec3(2, 5, 1) + down},
      {"gap, at its far side", &gap, {2.5f, 5, 1}, glm::vec3(2.5f, 5, 1) + down},
      {"gap, slanting over it onto the far strip", &gap, {1.8f, 1, 1}, {3.2f, -1, 1}},
      {"stacked, from above: the bridge", &stacked, {5, 10, 5}, glm::vec3(5, 10, 5) + down},
      {"stacked, from under the bridge: the road", &stacked, {5, 4, 5}, glm::vec3(5, 4, 5) + down},
      {"stacked, beside the bridge", &stacked, {7, 10, 5}, glm::vec3(7, 10, 5) + down},
      {"stacked, the layer a mm above the road", &stacked, {1, 10, 1}, glm::vec3(1, 10, 1) + down},
      {"stacked, from below the road up", &stacked, {5, -3, 5}, {5, 20, 5}},
      {"wall, level into it", &wall, {2, 1, 0}, {2, 1, 10}},
      {"wall, down beside it", &wall, {2, 10, 5.001f}, glm::vec3(2, 10, 5.001f) + down},
      {"far from the origin", &far, {5003.3f, 30, -4993.3f}, glm::vec3(5003.3f, 30, -4993.3f) + down},
      {"far, at its edge", &far, {5010, 30, -4995}, glm::vec3(5010, 30, -4995) + down},
      {"no plane, no hit", &degenerate, {1, 5, 1}, glm::vec3(1, 5, 1) + down},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TriangleGrid grid(*c.soup);
    BulletMesh bullet(*c.soup);
    ExpectSame(GridRay(grid, c.from, c.to), bullet.Ray(c.from, c.to), glm::length(c.to - c.from));
  }
}

TEST(TriangleGrid, NamesTheFaceTowardTheRayAndOnlyCrossingsNearerThanAsked) {
  Soup stacked;
  Quad(stacked, {0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0});
  Quad(stacked, {0, 5, 0}, {0, 5, 10}, {10, 5, 10}, {10, 5, 0});
  TriangleGrid grid(stacked);
  // The ray falls 20 m from y = 10, so it crosses the upper quad at 5 / 20 = 0.25 and the lower
  // one at 0.5.
  Hit h = GridRay(grid, {5, 10, 5}, {5, -10, 5});
  ASSERT_TRUE(h.hit);
  EXPECT_FLOAT_EQ(h.fraction, 0.25f) << "the upper surface first";
  EXPECT_NEAR(h.normal.y, 1, 1e-6f);
  // Starts between the quads and meets the upper one halfway, from its underside. The quad is
  // wound to face up, so the normal has to be flipped to point back at the ray.
  h = GridRay(grid, {5, 2, 5}, {5, 8, 5});
  ASSERT_TRUE(h.hit);
  EXPECT_NEAR(h.normal.y, -1, 1e-6f) << "from below, the face below";
  EXPECT_FALSE(GridRay(grid, {5, 10, 5}, {5, -10, 5}, 0.2f).hit) << "nothing before a fifth of the way";
  // A limit of 0.3 lies between the crossings at 0.25 and 0.5, so only the upper quad qualifies.
  h = GridRay(grid, {5, 10, 5}, {5, -10, 5}, 0.3f);
  EXPECT_TRUE(h.hit && h.fraction == 0.25f);
  EXPECT_FALSE(GridRay(TriangleGrid(), {5, 10, 5}, {5, -10, 5}).hit) << "an empty grid";
}

// A closed ribbon road of a course's size and triangle count, struck by
// random rays: runners' ground rays (from a metre up, tilted as on a slope)
// and long slanting rays that walk many cells.
TEST(TriangleGrid, AgreesWithBulletOnACourseRoad) {
  std::vector<glm::vec3> points, vertices;
  std::vector<int> indices;
  for (int i = 0; i < 600; ++i) {
    const float a = static_cast<float>(i) / 600.f * 6.2831853f;
    // The loop stays within 200 m of the centre in x and 120 m in z, and rises and falls by 4 m.
    // The last point is one step short of the first, so no point is doubled where the ribbon
    // closes.
    points.push_back({180 * std::cos(a) + 20 * std::cos(3 * a), 4 * std::sin(2 * a), 120 * std::sin(a)});
  }
  fe::RibbonTriangles(points, 7, true, vertices, indices);
  Soup road;
  // Both sides take plain triples of corners, so the indexed ribbon is written out in full, in
  // index order.
  for (int i : indices) road.push_back(vertices[i]);
  const TriangleGrid grid(road);
  BulletMesh bullet(road);
  // No triangle may be dropped while the grid is built.
  ASSERT_EQ(grid.triangleCount(), road.size() / 3);
  // Keeps the number of cells in proportion to the triangles, however wide the road spreads: 1,200
  // triangles would allow at most 42,496 cells.
  EXPECT_LE(static_cast<size_t>(grid.cellsX()) * grid.cellsZ(), 32 * grid.triangleCount() + 4096);

  // The fixed seed repeats the same rays on every run of one build. Another standard library or
  // compiler may draw others, since neither the distributions' results nor the order of draws
  // within one constructor call is fixed by the language. Adding or removing a draw changes all
  // the rays after it.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0, 1), spread(-6, 6);
  int hits = 0, disagreements = 0;
  // Stops at five disagreements, so that one broken rule does not flood the log.
  for (int n = 0; n < 20000 && disagreements < 5; ++n) {
    // The index stays at or below 599, the last point, even if the draw rounds up to 1.
    const glm::vec3 on = points[static_cast<size_t>(unit(rng) * 599)];
    glm::vec3 from, to;
    if (n % 4 != 3) {  // a ground ray from a runner somewhere near the road
      // Up to 6 m aside in x and z is more than half the 7 m ribbon's width, so there are misses
      // to compare as well as hits.
      from = on + glm::vec3(spread(rng), 1, spread(rng));
      // Leans by up to 0.3 in x and in z for each metre of height, about 23 degrees when both are
      // at their largest.
      const glm::vec3 up = glm::normalize(glm::vec3(spread(rng) * 0.05f, 1, spread(rng) * 0.05f));
      to = from - up * 500.f;
    } else {  // a long slanting ray across the course
      from = on + glm::vec3(spread(rng) * 10, 8, spread(rng) * 10);
      to = glm::vec3(spread(rng) * 40, -10, spread(rng) * 30);
    }
    const Hit g = GridRay(grid, from, to), b = bullet.Ray(from, to);
    const float length = glm::length(to - from);
    // Two misses count as the same without a look at fraction or normal, which mean nothing then.
    // The tolerance is a millimetre, as these rays run to 500 m and a fraction's rounding grows
    // with the length.
    const bool same =
        g.hit == b.hit &&
        (!g.hit || (std::abs(g.fraction - b.fraction) * length < 1e-3f && glm::dot(g.normal, b.normal) > 0.9999f));
    hits += g.hit;
    if (!same) {
      ++disagreements;
      ADD_FAILURE() << "from " << from.x << "," << from.y << "," << from.z << " to " << to.x << "," << to.y << ","
                    << to.z << ": grid " << g.hit << " " << g.fraction << ", Bullet " << b.hit << " " << b.fraction;
    }
  }
  // If both sides missed every ray they would agree throughout, so the comparison proves something
  // only with enough hits.
  EXPECT_GT(hits, 5000) << "most rays meet the road";
}

// Boxes against a mesh agree with Bullet's contact test wherever a
// centimetre more or less of box gives the same answer (Bullet rounds a
// box's corners by its margin): feet on a course road, turned and tipped,
// and bigger boxes across its edges and seams.
TEST(TriangleGrid, BoxesPenetrateAsBulletFinds) {
  std::vector<glm::vec3> points, vertices;
  std::vector<int> indices;
  for (int i = 0; i < 200; ++i) {
    const float a = static_cast<float>(i) / 200.f * 6.2831853f;
    points.push_back({60 * std::cos(a), 3 * std::sin(3 * a), 40 * std::sin(a)});
  }
  fe::RibbonTriangles(points, 7, true, vertices, indices);
  Soup road;
  for (int i : indices) road.push_back(vertices[i]);
  const TriangleGrid grid(road);
  BulletMesh bullet(road);
  std::mt19937 rng(11);
  // The tilt is in radians, up to about 34 degrees either way.
  std::uniform_real_distribution<float> unit(0, 1), spread(-5, 5), tilt(-0.6f, 0.6f);
  int compared = 0, inside = 0, failures = 0;
  for (int n = 0; n < 4000 && failures < 5; ++n) {
    const glm::vec3 on = points[static_cast<size_t>(unit(rng) * 199)];
    const bool foot = n % 3 != 0;
    // Two boxes in three are feet, 11 by 7 by 26 cm in full size. The smallest half size is 3.5
    // cm, so it is still positive after the centimetre taken off below.
    const glm::vec3 half =
        foot ? glm::vec3(0.055f, 0.035f, 0.13f) : glm::vec3(0.2f + unit(rng), 0.1f + unit(rng), 0.2f + unit(rng) * 2);
    // Feet lie within 10 cm of the road point's height and bigger boxes within a metre, so that
    // both kinds often cross the surface.
    const glm::vec3 centre = on + glm::vec3(spread(rng), (unit(rng) - 0.5f) * (foot ? 0.2f : 2.f), spread(rng));
    // glm reads the vector as angles in radians about x, y and z: a small tip, a full range of
    // headings and a small roll.
    const glm::quat turn = glm::quat(glm::vec3(tilt(rng), unit(rng) * 6.2831853f, tilt(rng)));
    const glm::mat3 axes = glm::mat3_cast(turn);
    const bool smaller = grid.OverlapsBox(centre, axes, half - glm::vec3(0.01f));
    const bool bigger = grid.OverlapsBox(centre, axes, half + glm::vec3(0.01f));
    EXPECT_TRUE(bigger || !smaller) << "a bigger box reaches whatever a smaller one does";
    // If a centimetre changes the answer, the box is too near to touching for Bullet's margin to
    // be a fair judge, so it is neither compared nor counted.
    if (smaller != bigger) continue;
    ++compared;
    inside += smaller;
    const bool ours = grid.OverlapsBox(centre, axes, half);
    // The smaller and the bigger box agree here, so the true size between them can have only that
    // answer.
    EXPECT_EQ(ours, smaller);
    if (ours != bullet.Penetrates(centre, turn, half)) {
      ++failures;
      ADD_FAILURE() << "box at " << centre.x << "," << centre.y << "," << centre.z << " half " << half.x << ","
                    << half.y << "," << half.z << ": ours " << ours;
    }
  }
  // Guards against the skip above leaving too little to compare. A loop cut short by five failures
  // can fall below these floors too.
  EXPECT_GT(compared, 3000);
  EXPECT_GT(inside, 500) << "many boxes cross the road";
  EXPECT_GT(compared - inside, 500) << "many miss it";
}

TEST(TriangleGrid, ABoxTouchingAFaceOrEdgeDoesNotPenetrate) {
  Soup flat;
  Quad(flat, {0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0});
  const TriangleGrid grid(flat);
  const glm::mat3 level(1.f);
  // A quarter of a right angle's double, 45 degrees about z, puts an edge of the box lowest, 0.5
  // times the root of 2, or 0.707, under its centre. That is why a centre at 0.7 penetrates and
  // one at 0.72 does not.
  const glm::mat3 turned = glm::mat3_cast(glm::angleAxis(0.7853982f, glm::vec3(0, 0, 1)));  // an edge down
  // Each box is half a metre to a side from its centre. At height 0.5 its underside is exactly at
  // y = 0, which counts as touching and not as penetrating. Past the edge at x = 4, a centre at
  // 4.4 still reaches back to 3.9, while one at 4.6 stops at 4.1.
  struct Case {
    glm::vec3 centre;
    glm::mat3 axes;
    bool penetrates;
  } cases[] = {
      {{2, 0.4f, 2}, level, true},         {{2, 0.5f, 2}, level, false},    // resting on the face
      {{2, -0.4f, 2}, level, true},        {{2, -0.6f, 2}, level, false},   // from below
      {{4.4f, 0, 2}, level, true},         {{4.6f, 0, 2}, level, false},    // past the quad's edge
      {{2, 0.7f, 2}, turned, true},        {{2, 0.72f, 2}, turned, false},  // an edge of a turned box
      {{-0.3f, 0.2f, -0.3f}, level, true},                                  // over a corner
  };
  for (const Case& c : cases)
    EXPECT_EQ(grid.OverlapsBox(c.centre, c.axes, glm::vec3(0.5f)), c.penetrates)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z;
}

// Through the physics system: a turned, scaled and moved mesh collider
// answers as Bullet's ray on the same shape in the same place.
TEST(TriangleGrid, IsWhatRaysOnAMeshColliderMeet) {
  fe::test::TestWorld tw;
  Soup soup;
  // A slope rising 1 m over 4 m, with a level strip above its middle, so that some rays have two
  // surfaces to choose between.
  Quad(soup, {-2, 0, -2}, {-2, 1, 2}, {2, 1, 2}, {2, 0, -2});
  Quad(soup, {-2, 2, -1}, {-2, 2, 1}, {2, 2, 1}, {2, 2, -1});
  auto* o = tw.world.CreateObject("Mesh");
  o->transform().setLocalPosition({10, -3, 4});
  o->transform().setLocalEulerAngles({12, 35, -8});
  o->transform().setLocalScale({1.5f, 0.8f, 2});
  auto* mc = o->AddComponent<fe::MeshCollider>();
  mc->vertices = soup;
  // No corners are shared, so the indices simply count up.
  for (size_t i = 0; i < soup.size(); ++i) mc->indices.push_back(static_cast<int>(i));
  // Called once both lists are filled, as no frame runs between here and the rays.
  mc->Refresh();

  Soup scaled;  // meshes carry their scale in their corners, as the system builds them
  // The transform given to Bullet holds only a turn and a move, so the scale goes into the corners
  // first, axis by axis: (2, 1, 2) becomes (3, 0.8, 4). The object has no parent, so its local
  // placement is also its place in the world.
  for (const glm::vec3& v : soup) scaled.push_back(v * o->transform().localScale());
  const glm::quat q = o->transform().localRotation();
  BulletMesh bullet(scaled, btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(o->transform().localPosition())));
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> spread(-4, 4);
  int hits = 0;
  for (int n = 0; n < 400; ++n) {
    const glm::vec3 from(10 + spread(rng), 6, 4 + spread(rng)), dir(spread(rng) * 0.1f, -1, spread(rng) * 0.1f);
    fe::RaycastHit hit;
    const bool got = fe::Physics::Raycast(from, dir, hit, 30.f);
    // The direction is brought to unit length so that the segment is 30 m long, like the limit
    // given to the system's ray, and Bullet's fraction times 30 is a distance in metres.
    const Hit b = bullet.Ray(from, from + glm::normalize(dir) * 30.f);
    // Ends the test at the first disagreement and prints which ray it was.
    ASSERT_EQ(got, b.hit) << n;
    if (!got) continue;
    ++hits;
    EXPECT_NEAR(hit.distance, b.fraction * 30.f, 1e-3f);
    EXPECT_NEAR(glm::dot(hit.normal, b.normal), 1.f, 1e-4f);
  }
  // Keeps the test from passing on agreed misses alone.
  EXPECT_GT(hits, 100);
}

}  // namespace
