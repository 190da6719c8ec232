#pragma once
// What the screenshot tests share: a tally of named checks, and the
// screenshot read back as RGBA.
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/CameraMath.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/UiLayout.h"
#include "engine/scene/SceneManager.h"
#include "game/course/CharacterControl.h"

namespace shot {

inline int failures = 0;
inline void check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

// The value after `--name` on the command line, or `fallback`.
inline std::string argument(int argc, char** argv, const std::string& name, const std::string& fallback) {
  for (int i = 1; i + 1 < argc; i += 2)
    if (argv[i] == "--" + name) return argv[i + 1];
  return fallback;
}

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

// A pixel's red, green and blue summed.
inline int brightness(const unsigned char* p) { return p[0] + p[1] + p[2]; }

inline bool load(const std::string& path, Picture& p) {
  int n = 0;
  unsigned char* d = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
  if (!d) return false;
  p.px.assign(d, d + static_cast<size_t>(p.w) * p.h * 4);
  stbi_image_free(d);
  return true;
}

// The quality the screenshot tests draw with: the high tier, or the low one
// with SHOT_QUALITY=low (never auto, whose change mid-run would mix them).
inline fe::RenderQuality shotQuality() {
  const char* quality = std::getenv("SHOT_QUALITY");
  return quality && std::string(quality) == "low" ? fe::RenderQuality::Low : fe::RenderQuality::High;
}

// The real window, offscreen when there is no display; null (and said so)
// when none opens. OpenGL 3.3 core or, with SHOT_GL=es3, OpenGL ES 3.0.
inline std::unique_ptr<fe::Window> openWindow(fe::RenderQuality quality = shotQuality()) {
  fe::WindowOptions opts;
  opts.offscreenWithoutDisplay = true;
  const char* gl = std::getenv("SHOT_GL");
  opts.gl = gl && std::string(gl) == "es3" ? fe::GlApi::Es3 : fe::GlApi::Core;
  opts.quality = quality;
  auto window = fe::CreateWindow(opts);
  if (!window) std::printf("FAIL no window\n");
  return window;
}

// A world on the fixed clock with `scene` loaded, and the real window; both
// empty when either fails.
struct Session {
  std::unique_ptr<fe::World> world;
  std::unique_ptr<fe::Window> window;
  explicit operator bool() const { return world && window; }
};
inline Session openScene(const std::string& scene) {
  fe::WorldOptions wo;
  wo.realClock = false;
  Session s{std::make_unique<fe::World>(wo), nullptr};
  if (!s.world->scenes().LoadSceneNow(scene)) return {};
  s.window = openWindow();
  return s;
}

// Steps the session's world `frames` frames, with the window's events and
// without drawing them.
inline void stepFrames(Session& s, int frames) {
  for (int f = 0; f < frames; ++f) {
    s.window->PollEvents(*s.world);
    s.world->Step();
  }
}

// How the scene's frame lands on a screen: its view and projection, and the
// workout screen's panels and buttons that cover parts of it.
struct View {
  glm::vec2 screen{0};
  fe::FrameSetup frame;
  glm::mat4 vp{1};
  fe::UiFrame ui;
  bool underUi(glm::vec2 at) const {
    for (const fe::UiItem& it : ui.items)
      if (it.kind == fe::UiItem::kRect && it.color.a > 0.3f && at.x >= it.px.x && at.y >= it.px.y &&
          at.x < it.px.x + it.px.z && at.y < it.px.y + it.px.w)
        return true;
    return false;
  }
  // Where `world` shows, if it is in front of the camera, at least `margin`
  // pixels inside the screen and under no panel.
  bool shows(glm::vec3 world, glm::vec2& at, float margin = 0) const {
    return fe::WorldToScreen(vp, world, screen, at) && at.x >= margin && at.y >= margin && at.x < screen.x - margin &&
           at.y < screen.y - margin && !underUi(at);
  }
};
inline View viewOf(fe::Scene& scene, const Picture& pic) {
  View v;
  v.screen = {static_cast<float>(pic.w), static_cast<float>(pic.h)};
  v.frame = fe::BuildFrame(scene, v.screen);
  v.vp = v.frame.proj * v.frame.view;
  v.ui = fe::BuildUi(scene, v.screen, v.frame, {});
  return v;
}

// The player's runner named by `--runner` (default DollyCart1), set going
// at 10 km/h if it runs a course (a free runner walks on its own); null, and
// said so, when the scene has none.
inline fe::SceneObject* startRunner(fe::World& world, int argc, char** argv) {
  const std::string path = argument(argc, argv, "runner", "DollyCart1");
  fe::SceneObject* runner = world.activeScene().FindPath(path);
  check(runner != nullptr, "the scene has the player's runner " + path);
  if (runner)
    if (auto* control = runner->GetComponent<CharacterControl>()) control->SetSpeed(10);
  return runner;
}

// Runs `frames` frames of the session in its window, then writes the last
// one to `out` and reads it back; false (and said so) when either fails.
inline bool renderAndLoad(Session& s, int frames, const std::string& out, Picture& pic) {
  for (int f = 0; f < frames; ++f) {
    s.window->PollEvents(*s.world);
    s.world->Step();
    s.window->Render(*s.world);
  }
  const bool written = s.window->Screenshot(out);
  check(written, "screenshot written to " + out);
  const bool read = written && load(out, pic);
  if (written) check(read, "screenshot readable");
  return read;
}

}  // namespace shot
