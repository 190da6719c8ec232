// Headless builds link this CreateWindow; the SDL2/OpenGL backend
// (engine/platform/backend) defines a strong one that replaces it.
#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace fe {
__attribute__((weak)) std::unique_ptr<Window> CreateWindow(const WindowOptions&) {
  log::Line("window: this build has no window backend; running headless");
  return nullptr;
}
}  // namespace fe
