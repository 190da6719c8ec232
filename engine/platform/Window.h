#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderQuality.h"

namespace fe {

// The GL the window asks for: OpenGL 3.3 core (the desktop's), or OpenGL ES
// 3.0 (the tablets'), with the same shaders.
enum class GlApi { Core, Es3 };

class World;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::string title = "fitgame";
  bool vsync = true;
  // With no display to show on (no DISPLAY or WAYLAND_DISPLAY), render into
  // an offscreen surface instead of running headless: for screenshots.
  bool offscreenWithoutDisplay = false;
  // Collect RenderStats (GL pipeline statistics queries): for benchmarks.
  bool frameStats = false;
  // The content folder whose texts the UI font must show: when given, their
  // characters are gathered and the font built on another thread while the
  // window and GL start. Empty: the font is built at the first frame.
  std::string contentDir;
  // Called once the video system has started, before the window and its GL
  // context are made (the slow part): the caller's own threads start here.
  std::function<void()> whileOpening;
  GlApi gl = GlApi::Core;
  // The look: a tier, or auto (the high tier while frames keep within the
  // budget with it, else the low one; the change is logged).
  RenderQuality quality = RenderQuality::Auto;
};

// What one frame asked of GL: draw calls made (the scene's, the UI's) and,
// from the driver's pipeline statistics when it has them (-1 otherwise),
// the triangles submitted and the fragments shaded, all draws included.
struct RenderStats {
  int sceneDraws = 0;
  int uiDraws = 0;
  double triangles = -1;
  double fragments = -1;
};

// The window backend: an SDL2 window with an OpenGL 3.3 core (or ES 3.0) context that
// draws the active scene and its UI through ImGui, and feeds input devices
// into the World. Only the app creates one; tests and the headless game run
// without it.
class Window {
 public:
  virtual ~Window() = default;
  // Pumps window and input events into the world (keys, axes, pointer, quit).
  virtual void PollEvents(World& world) = 0;
  // Draws the world's active scene and UI. The frame is left rasterising and
  // presented by the next Render, once that one's CPU work is done, honouring
  // the application's target frame rate.
  virtual void Render(World& world) = 0;
  // PNG of the last rendered frame.
  virtual bool Screenshot(const std::string& path) = 0;
  virtual bool closeRequested() const = 0;
  // The GL renderer's name and version, for logs and benchmarks.
  virtual std::string rendererInfo() const { return {}; }
  // The last frame's draw calls; with frameStats the driver's figures of a
  // frame or two back (so reading them never waits for the rasteriser).
  virtual RenderStats lastFrameStats() const { return {}; }
};

// Null when the build has no window backend or no display can be opened (the
// reason is logged in one line); the game then runs headless.
std::unique_ptr<Window> CreateWindow(const WindowOptions& opts);

}  // namespace fe
