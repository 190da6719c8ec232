// A roof with a picture that has a hole in one quarter, over lit ground
// (tilted a little: a level piece is taken for paint on the ground),
// the sun nearly overhead, drawn with the sun's shadows in the real window.
// The sun must shine through the hole: the ground under it is as bright as
// the open ground, while under the roof's three solid quarters it is in
// shadow.
//   cutout_shot --scene FILE --out FILE.png
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "render/ShotSupport.h"

namespace {

using shot::check;

}  // namespace

int main(int argc, char** argv) {
  const std::string scene = shot::argument(argc, argv, "scene", ""),
                    out = shot::argument(argc, argv, "out", "cutout_shot.png");
  shot::Session session = shot::openScene(scene);
  if (!session) return 2;
  fe::Scene& s = session.world->activeScene();
  fe::SceneObject* roof = s.FindPath("Roof");
  fe::SceneObject* sun = s.FindPath("Sun");
  auto* mr = roof ? roof->GetComponent<fe::MeshRenderer>() : nullptr;
  if (!mr || !sun) return 2;
  // 2x2 texels over the roof (x to the right, z away from the camera); the
  // far right one is a hole.
  mr->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  mr->texture.width = mr->texture.height = 2;
  mr->texture.Set(0, 0, 200, 200, 200);
  mr->texture.Set(1, 0, 200, 200, 200);
  mr->texture.Set(0, 1, 200, 200, 200);
  mr->texture.Set(1, 1, 0, 0, 0, 0);

  shot::Picture pic;
  if (!shot::renderAndLoad(session, 3, out, pic)) return 1;
  const shot::View view = shot::viewOf(s, pic);
  // Where a point of the roof casts onto the ground (y = 0) along the light.
  const glm::vec3 light = glm::normalize(view.frame.lightDirection);
  const glm::mat4 roofToWorld = roof->transform().localToWorld();
  auto groundUnder = [&](float x, float z) {
    const glm::vec3 p(roofToWorld * glm::vec4(x, 0, z, 1));
    return p + light * (-p.y / light.y);
  };
  auto brightness = [&](glm::vec3 world, const std::string& what, int& value) {
    glm::vec2 at;
    const bool shows = view.shows(world, at, 4);
    check(shows, what + " is in view");
    if (shows) value = shot::brightness(pic.at(static_cast<int>(at.x), static_cast<int>(at.y)));
    return shows;
  };
  int open = 0, hole = 0;
  if (!brightness({3, 0, 0.5f}, "the open ground", open) ||
      !brightness(groundUnder(0.5f, 0.5f), "the ground under the hole", hole))
    return 1;
  check(std::abs(hole - open) < 24, "the sun shines through the hole (" + std::to_string(hole) + " there, " +
                                        std::to_string(open) + " on the open ground)");
  const struct {
    const char* name;
    float x, z;
  } solid[] = {{"near left", -0.5f, -0.5f}, {"near right", 0.5f, -0.5f}, {"far left", -0.5f, 0.5f}};
  for (const auto& q : solid) {
    int under = 0;
    if (brightness(groundUnder(q.x, q.z), std::string("the ground under the ") + q.name + " quarter", under))
      check(under + 60 < open, std::string("the ") + q.name + " quarter casts a shadow (" + std::to_string(under) +
                                   " there, " + std::to_string(open) + " on the open ground)");
  }
  std::printf("%s\n", shot::failures ? "cutout test FAILED" : "cutout test passed");
  return shot::failures ? 1 : 0;
}
