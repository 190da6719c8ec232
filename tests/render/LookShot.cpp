// Runs a course in the real window with the player's runner under way and
// draws the same moment with the high tier and the low one. Checks that the
// sun casts the runner's shadow onto the ground beside it (darker there with
// the high tier, and nothing lighter anywhere), and that the edges of the
// bright lines painted on the ground are smoothed in both tiers: where such
// a line meets the ground, a pixel between the two shows in most rows.
//   look_shot --scene NAME --out FILE.png [--seconds S] [--runner PATH] [--lines yes|no]
// (--lines no: the course has too few lines painted on its ground in view)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/MeshRenderer.h"
#include "render/ShotSupport.h"

namespace {

using shot::check;

constexpr int kDarker = 24;  // summed over the channels

// Edges of bright lines on a darker ground in the lower middle of the
// picture (under no panel): how many were found, and at how many a pixel
// between the ground's brightness and the line's lies on the edge.
struct Edges {
  int found = 0, smoothed = 0;
};
Edges LineEdges(const shot::Picture& pic, const shot::View& view) {
  Edges e;
  for (int y = pic.h * 55 / 100; y < pic.h * 85 / 100; y += 3)
    for (int x = pic.w / 5 + 6; x < pic.w * 4 / 5 - 6; ++x) {
      const int ground = shot::brightness(pic.at(x - 5, y)), line = shot::brightness(pic.at(x + 3, y));
      // A rise of a bright line out of the ground within a few pixels.
      if (line < 600 || line - ground < 150 || shot::brightness(pic.at(x - 1, y)) > ground + 10) continue;
      if (view.underUi({static_cast<float>(x - 5), static_cast<float>(y)}) ||
          view.underUi({static_cast<float>(x + 3), static_cast<float>(y)}))
        continue;
      ++e.found;
      const int lo = ground + (line - ground) / 5, hi = line - (line - ground) / 5;
      bool between = false;
      for (int k = 0; k <= 3; ++k) {
        const int b = shot::brightness(pic.at(x + k, y));
        between = between || (b > lo && b < hi);
      }
      e.smoothed += between;
      x += 4;  // past this edge
    }
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string scene = shot::argument(argc, argv, "scene", ""),
                    out = shot::argument(argc, argv, "out", "look_shot.png");
  const float seconds = std::stof(shot::argument(argc, argv, "seconds", "3"));
  fe::WorldOptions wo;
  wo.realClock = false;
  fe::World world(wo);
  if (!world.scenes().LoadSceneNow(scene)) return 2;
  world.Step();
  fe::SceneObject* runner = shot::startRunner(world, argc, argv);
  if (!runner) return 1;
  world.RunFrames(static_cast<int>(seconds * 60));

  // The same moment in each tier, each in a window of its own.
  const std::string lowOut = out.substr(0, out.rfind('.')) + "_low.png";
  shot::Picture high, low;
  for (auto [quality, path, pic] :
       {std::tuple{fe::RenderQuality::High, out, &high}, std::tuple{fe::RenderQuality::Low, lowOut, &low}}) {
    auto window = shot::openWindow(quality);
    if (!window) return 2;
    window->Render(world);
    check(window->Screenshot(path), "screenshot written to " + path);
    if (!shot::load(path, *pic)) return 1;
  }
  if (high.w != low.w || high.h != low.h) return 1;
  const shot::View view = shot::viewOf(world.activeScene(), high);

  // The sun's shadow of the runner's hips: from 0.9 m up along the light
  // down to the ground it stands on.
  // The feet: where the runner's contact shadow lies (a little above them).
  glm::vec3 feet = runner->transform().position();
  for (fe::SceneObject* o : world.activeScene().AllObjects()) {
    auto* r = o->GetComponent<fe::MeshRenderer>();
    if (!r || r->mesh != "shadow" || !o->activeInHierarchy()) continue;
    for (const fe::SceneObject* p = o; p; p = p->parent())
      if (p == runner) feet = o->transform().position() - glm::vec3(0, 0.05f, 0);
  }
  const glm::vec3 light = glm::normalize(view.frame.lightDirection);
  const glm::vec3 onGround = feet + glm::vec3(0, 0.9f, 0) + light * (0.9f / -light.y);
  glm::vec2 at;
  const bool shows = light.y < -0.1f && view.shows(onGround, at, 8);
  check(shows, "the runner's sun shadow falls in view");
  if (shows) {
    int darker = 0, places = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
        ++places;
        darker += shot::brightness(low.at(x, y)) - shot::brightness(high.at(x, y)) >= kDarker;
      }
    check(darker * 2 > places, std::to_string(darker) + " of " + std::to_string(places) +
                                   " places where the sun's shadow of the runner falls are darker with the high tier");
  }
  // The low tier may draw the scene smaller and draw it up (on a software
  // rasteriser), which moves an edge by up to a pixel: a pixel is lighter
  // only when it is clearly lighter than the low tier's whole neighbourhood
  // there (drawn up, the low tier's finest points lose some of their light).
  int lighter = 0;
  for (int y = 1; y + 1 < high.h; ++y)
    for (int x = 1; x + 1 < high.w; ++x) {
      int around = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) around = std::max(around, shot::brightness(low.at(x + dx, y + dy)));
      lighter += shot::brightness(high.at(x, y)) > around + 2 * kDarker;
    }
  check(lighter * 1000 < high.w * high.h, std::to_string(lighter) + " pixels are lighter with the sun's shadows");

  const bool lines = shot::argument(argc, argv, "lines", "yes") == "yes";
  for (auto [name, pic] : {std::pair{"high", &high}, std::pair{"low", &low}}) {
    if (!lines) break;
    const Edges e = LineEdges(*pic, view);
    check(e.found >= 10 && e.smoothed * 10 >= e.found * 4,
          std::string(name) + " tier: " + std::to_string(e.smoothed) + " of " + std::to_string(e.found) +
              " edges of lines on the ground have a pixel between the ground and the line");
  }
  std::printf("%s\n", shot::failures ? "render test FAILED" : "render test passed");
  return shot::failures ? 1 : 0;
}
