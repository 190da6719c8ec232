// Builds without the SDL2/OpenGL backend still link CreateWindow.
#include "engine/platform/Window.h"

#include "engine/core/Log.h"

namespace fe {
#ifndef FITGAME_HAS_WINDOW
std::unique_ptr<Window> CreateWindow(const WindowOptions&) {
  log::Line("window: this build has no window backend; running headless");
  return nullptr;
}
#endif
}  // namespace fe
