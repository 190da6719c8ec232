// Draws a custom mesh with a picture in the real window and checks the
// screenshot: each texel lands in its quarter of the panel (rows counted
// from the bottom, columns from the left), and the hole shows what is
// behind the panel.
//   texture_shot --scene FILE --out FILE.png
#include <cmath>
#include <cstdio>
#include <glm/trigonometric.hpp>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "render/ShotSupport.h"

namespace {

using shot::check;

struct Rgb {
  int r, g, b;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string scene = shot::argument(argc, argv, "scene", ""),
                    out = shot::argument(argc, argv, "out", "texture_shot.png");
  shot::Session session = shot::openScene(scene);
  if (!session) return 2;
  fe::SceneObject* panel = session.world->activeScene().FindPath("Panel");
  auto* mr = panel ? panel->GetComponent<fe::MeshRenderer>() : nullptr;
  if (!mr) return 2;
  // Corners left-bottom, left-top, right-top, right-bottom; 2x2 texels:
  // red, green along the bottom row, blue and a hole above them.
  mr->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  mr->texture.width = mr->texture.height = 2;
  mr->texture.Set(0, 0, 230, 30, 30);
  mr->texture.Set(1, 0, 30, 230, 30);
  mr->texture.Set(0, 1, 30, 30, 230);
  mr->texture.Set(1, 1, 0, 0, 0, 0);

  shot::Picture pic;
  if (!shot::renderAndLoad(session, 3, out, pic)) return 1;
  const int w = pic.w, h = pic.h;
  auto at = [&](int x, int y) {
    const unsigned char* p = pic.at(x, y);
    return Rgb{p[0], p[1], p[2]};
  };
  auto dominant = [](Rgb c) {
    if (c.r > c.g + 100 && c.r > c.b + 100) return 'r';
    if (c.g > c.r + 100 && c.g > c.b + 100) return 'g';
    if (c.b > c.r + 100 && c.b > c.g + 100) return 'b';
    return '-';
  };
  // The panel is 2 m square at 5 m: the middles of its quarters sit a
  // quarter of its on-screen size from the screen's middle.
  const float focal = static_cast<float>(h) / 2 / std::tan(glm::radians(30.f));
  const int q = static_cast<int>(focal * 0.5f / 5), cx = w / 2, cy = h / 2;
  struct Quarter {
    const char* name;
    int x, y;
    char want;
  };
  const Quarter quarters[] = {
      {"bottom left", cx - q, cy + q, 'r'}, {"bottom right", cx + q, cy + q, 'g'}, {"top left", cx - q, cy - q, 'b'}};
  for (const Quarter& k : quarters) {
    const Rgb c = at(k.x, k.y);
    check(dominant(c) == k.want, std::string("the ") + k.name + " quarter shows its texel (" + std::to_string(c.r) +
                                     "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")");
  }
  // The hole: the same colour as the sky beside the panel on that row.
  const Rgb hole = at(cx + q, cy - q), beside = at(cx + 4 * q, cy - q);
  check(std::abs(hole.r - beside.r) + std::abs(hole.g - beside.g) + std::abs(hole.b - beside.b) < 12,
        "the hole shows the sky behind the panel");
  std::printf("%s\n", shot::failures ? "texture test FAILED" : "texture test passed");
  return shot::failures ? 1 : 0;
}
