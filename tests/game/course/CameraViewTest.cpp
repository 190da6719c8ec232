// The player's runner stays in view of the camera all round every course,
// on both machine types (their cameras sit in different places): nothing
// drawn opaque lies between the camera and the runner, the finish arch
// included, and no robot is drawn within reach of the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Scene.h"
#include "engine/path/PathCart.h"
#include "engine/path/PathTrack.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiLayout.h"
#include "game/GameState.h"
#include "game/GameTest.h"
#include "game/course/CharacterControl.h"
#include "game/course/CourseCases.h"
#include "game/course/DollyCartEndEffect.h"
#include "game/host/PlayerData.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

constexpr float kStep = 2;           // metres between the places looked from
constexpr float kLookHeight = 1.1f;  // the runner's chest
constexpr float kNear = 1.1f;        // no robot is drawn closer to the camera
// On the lake course: water in some of the view everywhere, and this much
// of the view round the loop.
constexpr float kLakeSomewhere = 0.001f;
constexpr float kLakeShare = 0.01f;

bool Below(const fe::SceneObject* o, const fe::SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// Where the line a + t d meets the triangle (Moller-Trumbore): its t, or -1.
float Along(glm::vec3 a, glm::vec3 d, glm::vec3 p, glm::vec3 q, glm::vec3 r) {
  const glm::vec3 e1 = q - p, e2 = r - p, h = glm::cross(d, e2);
  const float det = glm::dot(e1, h);
  if (std::abs(det) < 1e-9f) return -1;
  const glm::vec3 s = a - p;
  const float u = glm::dot(s, h) / det;
  if (u < 0 || u > 1) return -1;
  const glm::vec3 k = glm::cross(s, e1);
  const float v = glm::dot(d, k) / det;
  if (v < 0 || u + v > 1) return -1;
  return glm::dot(e2, k) / det;
}

// Whether the segment a -> b passes through the triangle.
bool Crosses(glm::vec3 a, glm::vec3 b, glm::vec3 p, glm::vec3 q, glm::vec3 r) {
  const float t = Along(a, b - a, p, q, r);
  return t > 0 && t < 1;
}

using Case = course_test::CourseAndMachine;

using CameraViewLake = fe::test::GameTest;

class CameraView : public fe::test::GameTestWithParam<Case> {
 protected:
  // The opaque meshes drawn between the camera and the runner now.
  std::vector<std::string> InTheWay(const fe::SceneObject* runner, glm::vec3 eye, glm::vec3 look) {
    std::vector<std::string> out;
    const fe::FrameSetup frame = fe::BuildFrame(tw.world.activeScene(), {1280, 720});
    for (const fe::DrawItem& d : frame.items) {
      if (d.color.a < 0.999f || Below(&d.renderer->gameObject(), runner)) continue;
      auto it = meshes.find(d.mesh.key);
      if (it == meshes.end()) it = meshes.emplace(d.mesh.key, fe::BuildMesh(*d.renderer, nullptr)).first;
      const fe::MeshData& m = it->second;
      auto at = [&](uint32_t i) { return glm::vec3(d.model * glm::vec4(m.positions[i], 1)); };
      for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        if (Crosses(eye, look, at(m.indices[t]), at(m.indices[t + 1]), at(m.indices[t + 2]))) {
          out.push_back(d.renderer->gameObject().path());
          break;
        }
    }
    return out;
  }

  TestWorld tw;
  std::map<std::string, fe::MeshData> meshes;
};

TEST_P(CameraView, TheRunnerStaysInViewAndRobotsKeepOffTheCamera) {
  const Case& c = GetParam();
  PlayerData::userData = std::make_shared<UserData>();
  PlayerData::userData->machineTypeIndex = std::string(c.machineType);
  ASSERT_TRUE(tw.Load(c.scene));
  tw.Frames(1);
  fe::SceneObject* runner = tw.Find("DollyCart1");
  auto* control = runner->GetComponent<CharacterControl>();
  control->SetUserData(PlayerData::userData);

  // The far camera of a runner at speed, held in place.
  control->SetSpeed(12);
  tw.Seconds(1.2);
  fe::PathCart* cart = control->pathCart.get();
  cart->speed = 0;
  const fe::PathTrack* track = cart->track.get();
  struct Stop {
    float at;
    float arch = -1;  // where the finish arch stands, if it does
    float kmh = 12;   // the runner's speed sets the camera near or far
  };
  std::vector<Stop> stops;
  for (float s = 0; s < track->length(); s += kStep) stops.push_back({s});
  // A robot's lane passes the camera's rig 3.5 m behind the runner, near and far.
  for (float kmh : {6.f, 12.f}) stops.push_back({3.5f, -1, kmh});
  // At the finish the runner stops just before the arch, or just through it.
  const float half = track->length() / 2;
  for (Stop f : {Stop{0.5f, 1}, Stop{half, half + 0.8f}, Stop{half + 1.5f, half + 0.8f, 0}}) stops.push_back(f);
  std::string faults;
  for (const Stop& stop : stops) {
    const float s = stop.at;
    const bool finish = stop.arch >= 0;
    if (finish) {
      DollyCartEndEffect::_this->Show(true);
      DollyCartEndEffect::_this->pathCart->position = stop.arch;
    }
    if (stop.kmh != 12) {
      control->SetSpeed(stop.kmh);
      tw.Seconds(1.1);  // the camera glides to its place
      cart->speed = 0;
    }
    cart->position = s;
    tw.Seconds(0.3);
    const glm::vec3 eye = fe::Camera::main()->transform().position();
    const glm::vec3 look = runner->transform().position() + glm::vec3(0, kLookHeight, 0);
    for (const std::string& what : InTheWay(runner, eye, look))
      faults += "\n  at " + std::to_string(static_cast<int>(s)) + " m" + (finish ? " (finish)" : "") + ": " + what;
    for (auto* o : tw.world.activeScene().AllObjects()) {
      auto* robot = o->GetComponent<CharacterControl>();
      if (!robot || !robot->robot() || !o->activeInHierarchy()) continue;
      for (auto* r : o->GetComponentsInChildren<fe::MeshRenderer>())
        if (r->visible && glm::distance(r->transform().position(), eye) < kNear) {
          faults += "\n  at " + std::to_string(static_cast<int>(s)) + " m: " + o->name() + " is drawn at the camera";
          break;
        }
    }
  }
  EXPECT_TRUE(faults.empty()) << "in the way of the camera:" << faults;
}

// What the camera sees at each of a grid of points over the screen: the
// renderer it meets first, or null where it sees the sky or a panel of the
// workout screen.
std::vector<const fe::MeshRenderer*> Seen(const fe::Scene& scene, std::map<std::string, fe::MeshData>& meshes) {
  const glm::vec2 screen(1280, 720);
  const fe::FrameSetup frame = fe::BuildFrame(scene, screen);
  const fe::UiFrame ui = fe::BuildUi(scene, screen, frame, {});
  struct Item {
    const fe::MeshRenderer* renderer;
    std::vector<glm::vec3> corners;  // three a triangle, in the world
    glm::vec3 lo, hi;
  };
  std::vector<Item> items;
  for (const fe::DrawItem& d : frame.items) {
    auto it = meshes.find(d.mesh.key);
    if (it == meshes.end()) it = meshes.emplace(d.mesh.key, fe::BuildMesh(*d.renderer, nullptr)).first;
    Item item{d.renderer, {}, glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (uint32_t i : it->second.indices) {
      const glm::vec3 w(d.model * glm::vec4(it->second.positions[i], 1));
      item.corners.push_back(w);
      item.lo = glm::min(item.lo, w);
      item.hi = glm::max(item.hi, w);
    }
    items.push_back(std::move(item));
  }
  const glm::mat4 back = glm::inverse(frame.proj * frame.view);
  std::vector<const fe::MeshRenderer*> out;
  for (float py = 8; py < screen.y; py += 16)
    for (float px = 8; px < screen.x; px += 16) {
      bool covered = false;
      for (const fe::UiItem& u : ui.items)
        covered = covered || (u.kind == fe::UiItem::kRect && u.color.a > 0.3f && px >= u.px.x && py >= u.px.y &&
                              px < u.px.x + u.px.z && py < u.px.y + u.px.w);
      if (covered) {
        out.push_back(nullptr);
        continue;
      }
      const glm::vec2 ndc(px / screen.x * 2 - 1, 1 - py / screen.y * 2);
      const glm::vec4 n = back * glm::vec4(ndc, -1, 1), f = back * glm::vec4(ndc, 1, 1);
      const glm::vec3 a = glm::vec3(n) / n.w, b = glm::vec3(f) / f.w, d = b - a;
      float best = 2;
      const fe::MeshRenderer* hit = nullptr;
      for (const Item& item : items) {
        // The ray's way through the item's box first.
        float t0 = 0, t1 = best;
        for (int k = 0; k < 3 && t0 <= t1; ++k) {
          if (std::abs(d[k]) < 1e-9f) {
            if (a[k] < item.lo[k] || a[k] > item.hi[k]) t0 = 2;
            continue;
          }
          float u = (item.lo[k] - a[k]) / d[k], v = (item.hi[k] - a[k]) / d[k];
          if (u > v) std::swap(u, v);
          t0 = std::max(t0, u);
          t1 = std::min(t1, v);
        }
        if (t0 > t1) continue;
        for (size_t t = 0; t + 2 < item.corners.size(); t += 3) {
          const float at = Along(a, d, item.corners[t], item.corners[t + 1], item.corners[t + 2]);
          if (at > 0 && at < best) best = at, hit = item.renderer;
        }
      }
      out.push_back(hit);
    }
  return out;
}

// The lake course shows its lake: from everywhere on the loop some of the
// view is water, all the more beside the flat stretches.
TEST_F(CameraViewLake, TheLakeIsInViewAllRoundTheLoop) {
  for (const char* machine : {"1", "2"}) {
    SCOPED_TRACE(std::string("machine type ") + machine);
    ResetGameState();
    PlayerData::userData = std::make_shared<UserData>();
    PlayerData::userData->machineTypeIndex = std::string(machine);
    TestWorld tw;
    ASSERT_TRUE(tw.Load("S2_Demo_Scene_Lake"));
    tw.Frames(1);
    auto* control = tw.Find("DollyCart1")->GetComponent<CharacterControl>();
    control->SetUserData(PlayerData::userData);
    control->SetSpeed(12);
    tw.Seconds(1.2);
    fe::PathCart* cart = control->pathCart.get();
    cart->speed = 0;
    const fe::SceneObject* lake = tw.Find("Lake");
    std::map<std::string, fe::MeshData> meshes;
    size_t seen = 0, water = 0;
    for (float s = 0; s < cart->track->length(); s += 50) {
      cart->position = s;
      tw.Seconds(0.1);
      const auto view = Seen(tw.world.activeScene(), meshes);
      const auto here = std::count_if(view.begin(), view.end(), [&](auto* r) { return r && &r->gameObject() == lake; });
      EXPECT_GE(static_cast<float>(here) / static_cast<float>(view.size()), kLakeSomewhere)
          << "at " << s << " m the lake is " << here << " of " << view.size() << " points of the view";
      seen += view.size();
      water += static_cast<size_t>(here);
    }
    EXPECT_GE(static_cast<float>(water) / static_cast<float>(seen), kLakeShare) << "round the loop";
  }
}

INSTANTIATE_TEST_SUITE_P(Courses, CameraView, ::testing::ValuesIn(course_test::CoursesAndMachines()),
                         course_test::CaseName);

}  // namespace
