// The characters' bodies hold together: in every pose of the run, the ride,
// the celebration and standing still, each drawn part touches the rest of
// the body (and the rider's bike), and the bike's wheels turn with the
// cadence.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <numeric>

#include "engine/anim/Animator.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/CharacterAnimDriver.h"
#include "game/course/CharacterModel.h"
#include "support/TestWorld.h"

namespace {

// One drawn part: where its mesh's points lie in the world and a test of
// whether a world point lies inside it (with a few millimetres to spare,
// as faceted round shapes are a little smaller than the round ones).
struct Solid {
  std::string path;
  std::string shape;
  glm::mat4 toMesh{1};  // world to the mesh's own unit space
  float capHalf = 0;    // a capsule's half distance between its cap centres
  std::vector<glm::vec3> points;
  glm::vec3 centre{0};  // a sphere round the points
  float radius = 0;

  bool Holds(glm::vec3 world) const {
    const glm::vec3 p = glm::vec3(toMesh * glm::vec4(world, 1));
    const float r = 0.5f * 1.06f;
    if (shape == "box") return std::abs(p.x) <= r && std::abs(p.y) <= r && std::abs(p.z) <= r;
    if (shape == "sphere") return glm::length(p) <= r;
    if (shape == "cylinder") return std::hypot(p.x, p.z) <= r && std::abs(p.y) <= r;
    if (shape == "capsule") {
      const float y = std::clamp(p.y, -capHalf, capHalf);
      return glm::length(p - glm::vec3(0, y, 0)) <= r;
    }
    return false;
  }
  bool Touches(const Solid& o) const {
    if (glm::distance(centre, o.centre) > radius + o.radius + 0.01f) return false;
    for (auto& p : points)
      if (o.Holds(p)) return true;
    for (auto& p : o.points)
      if (Holds(p)) return true;
    return false;
  }
};

std::string PathOf(const fe::SceneObject* o, const fe::SceneObject* root) {
  std::string s;
  for (; o && o != root; o = o->parent()) s = o->name() + (s.empty() ? "" : "/") + s;
  return s;
}

// Every drawn part of the model but its shade on the ground. Sample points
// cover the mesh's triangles in a fine grid, so a thin part pushed through a
// big one, or two crossing bars, are seen touching too.
std::vector<Solid> Solids(fe::SceneObject* root) {
  std::vector<Solid> out;
  std::function<void(fe::SceneObject*)> walk = [&](fe::SceneObject* o) {
    auto* mr = o->GetComponent<fe::MeshRenderer>();
    if (mr && mr->visible && mr->mesh != "shadow") {
      Solid s;
      s.path = PathOf(o, root);
      s.shape = mr->mesh;
      const fe::MeshData m = fe::BuildMesh(*mr, nullptr);
      const glm::mat4 toWorld = o->transform().localToWorld() * glm::scale(glm::mat4(1), fe::RequestFor(*mr).scale);
      s.toMesh = glm::inverse(toWorld);
      glm::vec3 hi(0);
      for (auto& p : m.positions) hi = glm::max(hi, glm::abs(p));
      s.capHalf = std::max(hi.y - 0.5f, 0.f);
      constexpr int kGrid = 4;
      for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                        c = m.positions[m.indices[t + 2]];
        for (int i = 0; i <= kGrid; ++i)
          for (int j = 0; i + j <= kGrid; ++j) {
            const float u = static_cast<float>(i) / kGrid, v = static_cast<float>(j) / kGrid;
            s.points.push_back(glm::vec3(toWorld * glm::vec4(a + u * (b - a) + v * (c - a), 1)));
          }
      }
      for (auto& p : s.points) s.centre += p / static_cast<float>(s.points.size());
      for (auto& p : s.points) s.radius = std::max(s.radius, glm::distance(p, s.centre));
      out.push_back(std::move(s));
    }
    for (size_t i = 0; i < o->childCount(); ++i) walk(o->child(i));
  };
  walk(root);
  return out;
}

// The parts not joined, through touching parts, to the first one (the hips).
std::vector<std::string> LooseParts(const std::vector<Solid>& solids) {
  std::vector<size_t> group(solids.size());
  std::iota(group.begin(), group.end(), 0);
  std::function<size_t(size_t)> top = [&](size_t i) { return group[i] == i ? i : group[i] = top(group[i]); };
  for (size_t i = 0; i < solids.size(); ++i)
    for (size_t j = i + 1; j < solids.size(); ++j)
      if (top(i) != top(j) && solids[i].Touches(solids[j])) group[top(i)] = top(j);
  std::vector<std::string> loose;
  for (size_t i = 0; i < solids.size(); ++i)
    if (top(i) != top(0)) loose.push_back(solids[i].path);
  return loose;
}

struct PoseCase {
  const char* name;
  const char* style;
  const char* overrides;  // more CharacterModel fields, as JSON members
  float speed;
  bool win;
};
void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

class CharacterBodyTest : public ::testing::TestWithParam<PoseCase> {
 protected:
  fe::SceneObject* Load(const PoseCase& c) {
    tw.LoadJson(std::string(R"({"name":"T","objects":[{"prefab":"Character","name":"M","overrides":)") +
                R"({".#CharacterModel":{"style":")" + c.style + "\"" + c.overrides + "}}}]}");
    tw.Frames(1);
    return tw.Find("M");
  }
  fe::test::TestWorld tw;
};

TEST_P(CharacterBodyTest, EveryPartTouchesTheBodyInEveryPose) {
  const PoseCase& c = GetParam();
  fe::SceneObject* m = Load(c);
  ASSERT_NE(m, nullptr);
  auto* anim = m->GetComponent<fe::Animator>();
  anim->SetFloat("Speed", c.speed);
  anim->SetBool("Win", c.win);
  const std::vector<Solid> first = Solids(m);
  ASSERT_GT(first.size(), 10u);
  ASSERT_EQ(first[0].path, "Body/Pelvis") << "the hips come first";
  // Two seconds of the pose, every few frames: a stride, a crank turn or a
  // wave and its hops go through all their phases.
  for (int frame = 0; frame < 120; frame += 5) {
    const std::vector<std::string> loose = LooseParts(Solids(m));
    std::string list;
    for (auto& p : loose) list += " " + p;
    EXPECT_TRUE(loose.empty()) << c.name << " frame " << frame << ": floating" << list;
    if (!loose.empty()) break;
    tw.Frames(5);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, CharacterBodyTest,
    ::testing::Values(PoseCase{"Idle", "runner", "", 0, false}, PoseCase{"Walk", "runner", "", 2.f, false},
                      PoseCase{"Run", "runner", "", 4.2f, false}, PoseCase{"Sprint", "runner", "", 8.f, false},
                      PoseCase{"Celebrate", "runner", "", 4.f, true}, PoseCase{"RideIdle", "rider", "", 0, false},
                      PoseCase{"Ride", "rider", "", 3.f, false}, PoseCase{"RideCelebrate", "rider", "", 3.f, true},
                      PoseCase{"LongHairRun", "runner", R"(,"longHair":true)", 4.2f, false},
                      PoseCase{"LongHairCelebrate", "runner", R"(,"longHair":true)", 4.f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The spoke's turn about the axle (x), in degrees.
float SpokeAngle(fe::SceneObject* spoke) {
  const glm::vec3 d = spoke->transform().forward();
  return glm::degrees(std::atan2(-d.y, d.z));
}

TEST(CharacterBikeTest, WheelsAndPedalsTurnWithTheCadence) {
  fe::test::TestWorld tw;
  tw.LoadJson(
      R"({"name":"T","objects":[{"prefab":"Character","name":"M","overrides":{".#CharacterModel":{"style":"rider"}}}]})");
  tw.Frames(1);
  fe::SceneObject* m = tw.Find("M");
  auto* anim = m->GetComponent<fe::Animator>();
  auto* driver = m->GetComponent<CharacterAnimDriver>();
  fe::SceneObject* spokes[] = {m->Find("Bike/WheelBack/Spoke0"), m->Find("Bike/WheelFront/Spoke0")};
  fe::SceneObject* pedals[] = {m->Find("Bike/Crank/PedalL"), m->Find("Bike/Crank/PedalR")};
  fe::SceneObject* feet[] = {m->Find("Body/HipL/KneeL/CubeFootL"), m->Find("Body/HipR/KneeR/CubeFootR")};
  for (auto* o : {spokes[0], spokes[1], pedals[0], pedals[1], feet[0], feet[1]}) ASSERT_NE(o, nullptr);

  struct Pace {
    float speed;
    int frames;
  };
  for (Pace pace : {Pace{3.f, 150}, Pace{7.f, 150}, Pace{0.f, 60}}) {
    anim->SetFloat("Speed", pace.speed);
    tw.Frames(1);
    const float cyclesBefore = driver->cycles();
    float turned[2] = {0, 0}, last[2] = {SpokeAngle(spokes[0]), SpokeAngle(spokes[1])};
    for (int f = 0; f < pace.frames; ++f) {
      tw.Frames(1);
      for (int w = 0; w < 2; ++w) {
        const float a = SpokeAngle(spokes[w]);
        turned[w] += std::remainder(a - last[w], 360.f);  // a frame turns a wheel well under half a turn
        last[w] = a;
      }
      for (int s = 0; s < 2; ++s)
        EXPECT_LT(glm::distance(pedals[s]->transform().position(), feet[s]->transform().position()), 0.1f)
            << "speed " << pace.speed << " frame " << f << ": the foot stays on its pedal";
    }
    const float crankTurns = driver->cycles() - cyclesBefore;
    for (int w = 0; w < 2; ++w)
      EXPECT_NEAR(turned[w] / 360.f, crankTurns * CharacterModel::kGear, 0.02f)
          << "speed " << pace.speed << " wheel " << w << ": the wheel turns with the crank through the gear";
    if (pace.speed > 0)
      EXPECT_GT(crankTurns, 0.5f) << "speed " << pace.speed;
    else
      EXPECT_EQ(crankTurns, 0.f) << "a resting rider's wheels and pedals stand still";
  }
}

}  // namespace
