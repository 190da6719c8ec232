#pragma once
// What the screenshot tests share: a tally of named checks, and the
// screenshot read back as RGBA.
#include <stb_image.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/scene/SceneManager.h"

namespace shot {

inline int failures = 0;
inline void check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

inline bool load(const std::string& path, Picture& p) {
  int n = 0;
  unsigned char* d = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
  if (!d) return false;
  p.px.assign(d, d + static_cast<size_t>(p.w) * p.h * 4);
  stbi_image_free(d);
  return true;
}

// The real window, offscreen when there is no display; null (and said so)
// when none opens.
inline std::unique_ptr<fe::Window> openWindow() {
  fe::WindowOptions opts;
  opts.offscreenWithoutDisplay = true;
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

}  // namespace shot
