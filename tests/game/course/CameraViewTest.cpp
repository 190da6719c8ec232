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

bool Below(const fe::SceneObject* o, const fe::SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// Whether the segment a -> b passes through the triangle (Moller-Trumbore).
bool Crosses(glm::vec3 a, glm::vec3 b, glm::vec3 p, glm::vec3 q, glm::vec3 r) {
  const glm::vec3 d = b - a, e1 = q - p, e2 = r - p, h = glm::cross(d, e2);
  const float det = glm::dot(e1, h);
  if (std::abs(det) < 1e-9f) return false;
  const glm::vec3 s = a - p;
  const float u = glm::dot(s, h) / det;
  if (u < 0 || u > 1) return false;
  const glm::vec3 k = glm::cross(s, e1);
  const float v = glm::dot(d, k) / det;
  if (v < 0 || u + v > 1) return false;
  const float t = glm::dot(e2, k) / det;
  return t > 0 && t < 1;
}

using Case = course_test::CourseAndMachine;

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

INSTANTIATE_TEST_SUITE_P(Courses, CameraView, ::testing::ValuesIn(course_test::kCoursesAndMachines),
                         course_test::CaseName);

}  // namespace
