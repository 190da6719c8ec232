// Runs a course in the real window with the player's runner under way and
// draws the same frame twice, with and without the runners' shadows. Checks
// that the runner stands on its shadow: the ground round its feet is
// darker with it, the shade fades out before its square's corners, nothing
// is lighter, and nothing changes away from the shadows' own patches of the
// screen.
//   shadow_shot --scene NAME --out FILE.png [--seconds S] [--runner PATH]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/CameraMath.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiLayout.h"
#include "render/ShotSupport.h"

namespace {

using shot::check;

// A pixel this much darker (summed over the channels) shows the shadow.
constexpr int kDarker = 24;

struct Box {
  glm::vec2 lo{1e9f}, hi{-1e9f};
  bool holds(int x, int y) const { return x >= lo.x - 2 && y >= lo.y - 2 && x <= hi.x + 2 && y <= hi.y + 2; }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string scene = shot::argument(argc, argv, "scene", ""),
                    out = shot::argument(argc, argv, "out", "shadow_shot.png");
  const float seconds = std::stof(shot::argument(argc, argv, "seconds", "3"));
  shot::Session session = shot::openScene(scene);
  if (!session) return 2;
  fe::World& world = *session.world;
  world.Step();
  fe::SceneObject* runner = shot::startRunner(world, argc, argv);
  if (!runner) return 1;
  shot::stepFrames(session, static_cast<int>(seconds * 60));

  std::vector<fe::MeshRenderer*> shadows, players;
  for (fe::SceneObject* o : world.activeScene().AllObjects()) {
    auto* r = o->GetComponent<fe::MeshRenderer>();
    if (!r || r->mesh != "shadow" || !r->visible || !o->activeInHierarchy()) continue;
    shadows.push_back(r);
    for (const fe::SceneObject* p = o; p; p = p->parent())
      if (p == runner) players.push_back(r);
  }
  check(!players.empty(), "the player's runner has a shadow");

  session.window->Render(world);
  const std::string bare = out.substr(0, out.rfind('.')) + "_without.png";
  check(session.window->Screenshot(out), "screenshot written to " + out);
  for (auto* r : shadows) r->visible = false;
  session.window->Render(world);
  check(session.window->Screenshot(bare), "screenshot without shadows written to " + bare);
  shot::Picture with, without;
  if (!shot::load(out, with) || !shot::load(bare, without) || with.w != without.w || with.h != without.h) return 1;

  const shot::View view = shot::viewOf(world.activeScene(), with);
  // Where a place on a shadow's square (u, v in -0.5..0.5) shows, if it does.
  auto onShadow = [&](const fe::MeshRenderer* r, float u, float v, glm::vec2& at) {
    const glm::mat4& model = r->gameObject().transform().localToWorld();
    return view.shows(glm::vec3(model * glm::vec4(u * r->size.x, 0, v * r->size.z, 1)), at);
  };
  auto darkening = [&](glm::vec2 at) {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    return shot::brightness(without.at(x, y)) - shot::brightness(with.at(x, y));
  };
  // Each shadow's patch of the screen, and the places of its strong middle.
  std::vector<Box> patches;
  int darkened = 0, middle = 0;
  for (auto* r : shadows) {
    // Its square's corners bound it on the screen (a patch half off the
    // screen is bounded by the corners that show: the rest is off).
    const glm::mat4& model = r->gameObject().transform().localToWorld();
    Box box;
    for (float u : {-0.5f, 0.5f})
      for (float v : {-0.5f, 0.5f}) {
        glm::vec2 at;
        if (fe::WorldToScreen(view.vp, glm::vec3(model * glm::vec4(u * r->size.x, 0, v * r->size.z, 1)), view.screen,
                              at)) {
          box.lo = glm::min(box.lo, at);
          box.hi = glm::max(box.hi, at);
        }
      }
    patches.push_back(box);
  }
  // A soft round shade: the corners of its square are left as they were.
  int corners = 0, darkCorners = 0;
  for (auto* r : players) {
    glm::vec2 at;
    for (float u = -0.2f; u <= 0.2f; u += 0.025f)
      for (float v = -0.2f; v <= 0.2f; v += 0.025f)
        if (onShadow(r, u, v, at)) {
          ++middle;
          darkened += darkening(at) >= kDarker;
        }
    for (float u : {-0.46f, 0.46f})
      for (float v : {-0.46f, 0.46f})
        if (onShadow(r, u, v, at)) {
          ++corners;
          darkCorners += darkening(at) >= kDarker / 3;
        }
  }
  check(corners > 0 && darkCorners == 0, std::to_string(darkCorners) + " of " + std::to_string(corners) +
                                             " corners of the shadow's square are darkened (its edge is soft)");
  // The feet and legs hide some of the middle; the rest shows the shade.
  check(middle > 0 && darkened * 3 >= middle, std::to_string(darkened) + " of " + std::to_string(middle) +
                                                  " places in the middle of the runner's shadow are darker with it");
  int lighter = 0, elsewhere = 0;
  for (int y = 0; y < with.h; ++y)
    for (int x = 0; x < with.w; ++x) {
      const unsigned char *a = with.at(x, y), *b = without.at(x, y);
      if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
      if (shot::brightness(a) > shot::brightness(b) + 3) ++lighter;
      if (std::none_of(patches.begin(), patches.end(), [&](const Box& p) { return p.holds(x, y); })) ++elsewhere;
    }
  check(lighter == 0, std::to_string(lighter) + " pixels are lighter with the shadows");
  check(elsewhere == 0, std::to_string(elsewhere) + " pixels changed away from the shadows' patches");
  std::printf("%s\n", shot::failures ? "render test FAILED" : "render test passed");
  return shot::failures ? 1 : 0;
}
