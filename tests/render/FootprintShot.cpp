// Runs a course in the real window with the player's runner crossing its
// footprint zone, takes a screenshot and checks that the prints it laid show:
// at every print between the camera and the runner the picture differs from
// the ground beside it, and the zone's soft ground shows over the road.
//   footprint_shot --scene NAME --out FILE.png [--seconds S]
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/path/PathCart.h"
#include "engine/platform/Window.h"
#include "engine/render/CameraMath.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiLayout.h"
#include "engine/scene/SceneManager.h"
#include "game/course/CharacterControl.h"
#include "game/course/CreateFootprints.h"
#include "game/course/TrackRoad.h"
#include "render/ShotSupport.h"

namespace {

using shot::check;

constexpr float kRunKmh = 10;
// Colours this far apart (0..441) are told apart at a glance.
constexpr float kDistinct = 30;

float Apart(const unsigned char* a, const unsigned char* b) {
  const float dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
  return std::sqrt(dr * dr + dg * dg + db * db);
}

}  // namespace

int main(int argc, char** argv) {
  std::string scene, out = "footprint_shot.png";
  float seconds = 9;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--scene") scene = v;
    if (a == "--out") out = v;
    if (a == "--seconds") seconds = std::stof(v);
  }
  shot::Session session = shot::openScene(scene);
  if (!session) return 2;
  fe::World& world = *session.world;
  auto& window = session.window;
  world.Step();
  fe::SceneObject* runner = world.activeScene().FindPath("DollyCart1");
  auto* control = runner ? runner->GetComponent<CharacterControl>() : nullptr;
  check(control != nullptr, "the course has the player's runner");
  if (!control) return 1;
  control->SetSpeed(kRunKmh);
  shot::stepFrames(session, static_cast<int>(seconds * 60));
  window->Render(world);
  check(window->Screenshot(out), "screenshot written to " + out);
  shot::Picture pic;
  if (!shot::load(out, pic)) return 1;

  // The workout screen's panels and buttons cover part of the view.
  const shot::View view = shot::viewOf(world.activeScene(), pic);
  const glm::vec2 screen = view.screen;
  const glm::mat4& vp = view.vp;
  const fe::FrameSetup& fs = view.frame;
  auto pixel = [&](glm::vec3 world, const unsigned char*& px) {
    glm::vec2 at;
    if (!view.shows(world, at, 2)) return false;
    px = pic.at(static_cast<int>(at.x), static_cast<int>(at.y));
    return true;
  };
  // The runner's body hides what lies beyond its feet: only prints nearer
  // to the camera than the feet count.
  glm::vec2 feet;
  fe::WorldToScreen(vp, runner->transform().position(), screen, feet);
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fs.cameraForward));

  int shown = 0, looked = 0;
  for (fe::SceneObject* o : world.activeScene().AllObjects()) {
    auto* zone = o->GetComponent<CreateFootprints>();
    if (!zone) continue;
    for (fe::SceneObject* print : o->childrenView()) {
      if (!print->activeInHierarchy()) continue;  // the templates
      const glm::vec3 c = print->transform().position();
      glm::vec2 at;
      if (!fe::WorldToScreen(vp, c, screen, at) || at.y < feet.y + 12) continue;
      const unsigned char *mid = nullptr, *left = nullptr, *beside = nullptr;
      // Beside it, on both sides, clear of the other foot's prints.
      if (!pixel(c, mid) || !pixel(c - right * 0.45f, left) || !pixel(c + right * 0.45f, beside)) continue;
      ++looked;
      const float apart = std::min(Apart(mid, left), Apart(mid, beside));
      if (apart > kDistinct)
        ++shown;
      else
        std::printf("     a print at (%.2f, %.2f, %.2f) is %.0f from the ground beside it\n", c.x, c.y, c.z, apart);
    }
    // The soft ground shows over the road: beside the running line it differs
    // from the bare road beyond its edge.
    auto* ribbon = o->GetComponent<fe::MeshRenderer>();
    auto* laid = o->GetComponent<TrackRoad>();
    auto* cart = runner->GetComponent<fe::PathCart>();
    if (ribbon && ribbon->visible && laid && cart && cart->track && laid->track == cart->track) {
      const float s = cart->position - 1.5f;  // just behind the runner, in view
      const glm::vec3 p = cart->track->PointAt(s), t = cart->track->TangentAt(s);
      const glm::vec3 side = glm::normalize(glm::vec3(t.z, 0, -t.x));
      auto* road = cart->track->GetComponent<fe::MeshRenderer>();
      const unsigned char *soft = nullptr, *bare = nullptr;
      const float edge = ribbon->width / 2;
      if (road && road->width / 2 > edge + 0.6f && pixel(p + side * (edge - 0.4f), soft) &&
          pixel(p + side * (edge + 0.3f), bare))
        check(Apart(soft, bare) > kDistinct, o->path() + "'s soft ground shows over the road (" +
                                                 std::to_string(static_cast<int>(Apart(soft, bare))) + " apart)");
    }
  }
  check(looked >= 2, std::to_string(looked) + " prints between the camera and the runner");
  check(shown == looked, std::to_string(shown) + " of them differ from the ground beside them");
  std::printf("%s\n", shot::failures ? "render test FAILED" : "render test passed");
  return shot::failures ? 1 : 0;
}
