// Generated and data-built meshes: closed shapes face outward and fit the
// unit cube; ribbons follow their path at their width; bad data is reported.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

void expectConsistentWinding(const MeshData& m) {
  ASSERT_EQ(m.positions.size(), m.normals.size());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    ASSERT_LT(m.indices[t + 2], m.positions.size());
    const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    const glm::vec3 face = glm::cross(b - a, c - a);
    EXPECT_GT(glm::dot(face, m.normals[m.indices[t]]), 0) << "triangle " << t / 3;
    EXPECT_NEAR(glm::length(m.normals[m.indices[t]]), 1, 1e-4);
  }
}

struct ShapeCase {
  const char* name;
  MeshData (*make)();
  glm::vec3 extent;  // half size of the bounds
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, FitsTheUnitCubeAndFacesOutward) {
  const MeshData m = GetParam().make();
  ASSERT_FALSE(m.empty());
  expectConsistentWinding(m);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (auto& p : m.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::vec3 e = GetParam().extent;
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(hi[k], e[k], 0.02f) << "axis " << k;
    EXPECT_NEAR(lo[k], -e[k], 0.02f) << "axis " << k;
  }
  if (e.y > 0) {  // closed shapes: every face looks away from the centre
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const glm::vec3 centre =
          (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.f;
      EXPECT_GT(glm::dot(m.normals[m.indices[t]], centre), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest,
                         ::testing::Values(ShapeCase{"box", [] { return mesh::Box(); }, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"plane", [] { return mesh::Plane(); }, {0.5f, 0, 0.5f}},
                                           ShapeCase{"sphere", [] { return mesh::Sphere(); }, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"cylinder", [] { return mesh::Cylinder(); }, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"cone", [] { return mesh::Cone(); }, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"capsule", [] { return mesh::Capsule(2); }, {0.5f, 1, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RibbonTest, StripFollowsThePathAtItsWidthFacingUp) {
  // An L-shaped path: forward 10, then right 10.
  const MeshData m = mesh::Ribbon({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 2, false);
  ASSERT_EQ(m.indices.size(), 2u * 2u * 3u);
  expectConsistentWinding(m);
  for (auto& n : m.normals) EXPECT_GT(n.y, 0.99f);
  // The first edge spans x = -1..1 at the start (right of forward is +x).
  bool left = false, right = false;
  for (auto& p : m.positions)
    if (p.z == 0) {
      left |= std::abs(p.x + 1) < 1e-4f;
      right |= std::abs(p.x - 1) < 1e-4f;
    }
  EXPECT_TRUE(left && right);
}

TEST(RibbonTest, LoopClosesAndDegeneratePathsGiveNothing) {
  const std::vector<glm::vec3> square{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
  EXPECT_EQ(mesh::Ribbon(square, 1, true).indices.size(), 4u * 6u);
  EXPECT_EQ(mesh::Ribbon(square, 1, false).indices.size(), 3u * 6u);
  EXPECT_TRUE(mesh::Ribbon({}, 1, false).empty());
  EXPECT_TRUE(mesh::Ribbon({{1, 2, 3}, {1, 2, 3}}, 1, true).empty());
}

TEST(CustomMeshTest, BadTrianglesAreDroppedAndReported) {
  std::string error;
  const MeshData good = mesh::Custom({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}, &error);
  EXPECT_EQ(good.indices.size(), 3u);
  EXPECT_TRUE(error.empty());
  expectConsistentWinding(good);
  const MeshData bad = mesh::Custom({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 1, 7, -1, 0, 1, 2}, &error);
  EXPECT_EQ(bad.indices.size(), 3u);
  EXPECT_NE(error.find("3 of 4"), std::string::npos) << error;
}

// A bent quad on shared corners (a roof ridge), textured, and a triangle
// without area: each face gets its own corners with its own normal.
TEST(FaceCornersTest, EveryFaceOnItsOwnCornersWithItsNormal) {
  MeshData m;
  m.positions = {{0, 0, 0}, {1, 1, 0}, {0, 0, 1}, {1, 1, 1}, {2, 0, 0}, {2, 0, 1}};
  m.normals.assign(m.positions.size(), glm::vec3(0, 1, 0));  // shared: averaged, not the faces'
  m.uvs = {{0, 0}, {0.5f, 0}, {0, 1}, {0.5f, 1}, {1, 0}, {1, 1}};
  m.indices = {0, 2, 1, 1, 2, 3, 1, 3, 4, 4, 3, 5, 0, 0, 2};
  const MeshData f = mesh::FaceCorners(m);
  ASSERT_EQ(f.indices.size(), 12u) << "the triangle without area is dropped";
  ASSERT_EQ(f.positions.size(), 12u);
  ASSERT_EQ(f.uvs.size(), 12u);
  expectConsistentWinding(f);
  for (size_t t = 0; t < f.indices.size(); t += 3) {
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t from = m.indices[t + k], to = f.indices[t + k];
      EXPECT_EQ(f.positions[to], m.positions[from]) << "triangle " << t / 3;
      EXPECT_EQ(f.uvs[to], m.uvs[from]) << "triangle " << t / 3;
      EXPECT_EQ(f.normals[to], f.normals[f.indices[t]]) << "one normal per face";
    }
  }
  EXPECT_GT(glm::dot(f.normals[f.indices[0]], glm::normalize(glm::vec3(-1, 1, 0))), 0.9999f)
      << "the left slope faces up and left";
  EXPECT_GT(glm::dot(f.normals[f.indices[6]], glm::normalize(glm::vec3(1, 1, 0))), 0.9999f)
      << "the right slope up and right";
  EXPECT_TRUE(mesh::FaceCorners(mesh::Box()).uvs.empty()) << "no UVs made up";
}

TEST(MeshRequestTest, KeysTellMeshesApart) {
  MeshRenderer a, b;
  a.mesh = b.mesh = "ribbon";
  a.points = b.points = {{0, 0, 0}, {0, 0, 5}};
  EXPECT_EQ(RequestFor(a).key, RequestFor(b).key);
  b.points.push_back({3, 0, 8});
  EXPECT_NE(RequestFor(a).key, RequestFor(b).key);
  b.points = a.points;
  b.width = 3;
  EXPECT_NE(RequestFor(a).key, RequestFor(b).key);

  // Shapes share one unit mesh and scale it, except the capsule, whose caps
  // must stay round.
  MeshRenderer box, tall;
  box.size = {2, 3, 4};
  EXPECT_EQ(RequestFor(box).key, "box");
  EXPECT_EQ(RequestFor(box).scale, glm::vec3(2, 3, 4));
  tall.mesh = "capsule";
  tall.size = {1, 3, 1};
  EXPECT_EQ(RequestFor(tall).scale, glm::vec3(1, 1, 1));
  glm::vec3 hi(-1e9f);
  for (auto& p : BuildMesh(tall, nullptr).positions) hi = glm::max(hi, p);
  EXPECT_NEAR(hi.y, 1.5f, 1e-3f);
}

// The renderer keeps one mesh per key, so a key must always build the same
// mesh; small round parts (a hand, a limb) get a coarser one than big ones.
TEST(MeshRequestTest, SmallRoundPartsGetTheirOwnCoarserMesh) {
  for (const char* shape : {"sphere", "capsule"}) {
    MeshRenderer small, big, small2;
    small.mesh = big.mesh = small2.mesh = shape;
    small.size = {0.1f, 0.3f, 0.1f};
    small2.size = {0.12f, 0.36f, 0.12f};  // same proportions, still small
    big.size = {0.3f, 0.9f, 0.3f};
    EXPECT_NE(RequestFor(small).key, RequestFor(big).key) << shape;
    ASSERT_EQ(RequestFor(small).key, RequestFor(small2).key) << shape;
    const MeshData s = BuildMesh(small, nullptr), s2 = BuildMesh(small2, nullptr), b = BuildMesh(big, nullptr);
    EXPECT_EQ(s.indices.size(), s2.indices.size()) << shape;
    EXPECT_LT(s.indices.size(), b.indices.size() / 2) << shape;
    expectConsistentWinding(s);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (auto& p : s.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    EXPECT_NEAR(hi.x - lo.x, 1, 1e-3f) << shape << ": still a full unit across";
    EXPECT_NEAR(hi.z - lo.z, 1, 1e-3f) << shape;
  }
}

TEST(MeshRendererTest, LoadsDataFieldsAndReportsUnknownShapes) {
  test::TestWorld tw;
  tw.LoadJson(R"({"name":"T","objects":[
    {"name":"Track","components":[{"type":"MeshRenderer","mesh":"ribbon","width":4,"loop":true,
       "points":[[0,0,0],[0,0,50],[30,0,50]]}]},
    {"name":"Odd","components":[{"type":"MeshRenderer","mesh":"teapot"}]}]})");
  auto* track = tw.Find("Track")->GetComponent<MeshRenderer>();
  ASSERT_EQ(track->points.size(), 3u);
  EXPECT_EQ(track->width, 4);
  EXPECT_TRUE(track->loop);
  EXPECT_FALSE(BuildMesh(*track, nullptr).empty());
  EXPECT_TRUE(tw.Logged("MeshRenderer Odd: unknown mesh \"teapot\""));
  EXPECT_FALSE(tw.Logged("Track"));
}

}  // namespace
TEST(MeshRequestTest, CustomKeysSeeEveryVertexAndTheCulling) {
  const std::vector<int> indices = {0, 1, 2, 3, 4, 5, 4, 5, 6};
  std::vector<glm::vec3> vertices;  // 84 bytes: not a whole number of 8-byte words
  for (int i = 0; i < 7; ++i) vertices.push_back({static_cast<float>(i), 0, static_cast<float>(i % 3)});
  auto request = [&](const std::vector<glm::vec3>& v, bool cull) {
    MeshRenderer r;
    r.mesh = "custom";
    r.vertices = v;
    r.indices = indices;
    r.cullBackFaces = cull;
    return RequestFor(r);
  };
  const MeshRequest base = request(vertices, false);
  EXPECT_TRUE(base.doubleSided);
  for (size_t v = 0; v < vertices.size(); ++v)
    for (int c = 0; c < 3; ++c) {
      auto changed = vertices;
      changed[v][c] += 0.5f;
      EXPECT_NE(request(changed, false).key, base.key) << "vertex " << v << " axis " << c;
    }
  const MeshRequest culled = request(vertices, true);
  EXPECT_FALSE(culled.doubleSided);
  EXPECT_NE(culled.key, base.key);  // batched apart from the two-sided one
}

}  // namespace fe

namespace fe {

// A custom mesh's picture reaches the renderer only when it is whole: its
// texels fill its size and there is one uv per vertex. Otherwise the mesh is
// drawn plain and the reason reported.
TEST(TexturedMeshTest, APictureIsCarriedOnlyWhenWhole) {
  auto quad = [](MeshRenderer& r) {
    r.mesh = "custom";
    r.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    r.indices = {0, 1, 2, 0, 2, 3};
    r.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    r.texture.width = r.texture.height = 2;
    r.texture.rgba.assign(16, 255);
  };
  struct Case {
    const char* name;
    void (*spoil)(MeshRenderer&);
    const char* problem;  // nullptr: drawn with its picture
  };
  const Case cases[] = {
      {"whole", [](MeshRenderer&) {}, nullptr},
      {"texels short of the size", [](MeshRenderer& r) { r.texture.rgba.resize(12); }, "12 bytes"},
      {"no size", [](MeshRenderer& r) { r.texture.width = 0; }, "outside"},
      {"too big", [](MeshRenderer& r) { r.texture.width = 1 << 20; }, "outside"},
      {"a uv missing", [](MeshRenderer& r) { r.uvs.pop_back(); }, "3 uvs for 4 vertices"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer r;
    quad(r);
    c.spoil(r);
    std::string error;
    const MeshData m = BuildMesh(r, &error);
    EXPECT_EQ(m.indices.size(), 6u);
    if (!c.problem) {
      EXPECT_TRUE(error.empty()) << error;
      EXPECT_EQ(m.uvs.size(), m.positions.size());
      EXPECT_NE(RequestFor(r).key.find(":textured"), std::string::npos);
    } else {
      EXPECT_NE(error.find(c.problem), std::string::npos) << error;
      EXPECT_TRUE(m.uvs.empty());
      EXPECT_EQ(RequestFor(r).key.find(":textured"), std::string::npos);
    }
  }
  // One mesh per key: another picture or other uvs is another mesh.
  MeshRenderer a, b;
  quad(a);
  quad(b);
  EXPECT_EQ(RequestFor(a).key, RequestFor(b).key);
  b.texture.Set(1, 1, 0, 0, 0, 0);
  EXPECT_NE(RequestFor(a).key, RequestFor(b).key);
  quad(b);
  b.uvs[2] = {2, 2};
  EXPECT_NE(RequestFor(a).key, RequestFor(b).key);
}

}  // namespace fe
