// The SDL2 window with an OpenGL 3.3 core or ES 3.0 context: draws the scene and its UI
// and feeds keys, the "Horizontal" axis, mouse and touch into the world.
#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <bit>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/PointerInput.h"
#include "engine/platform/Window.h"
#include "engine/platform/backend/SdlAudio.h"
#include "engine/platform/backend/SdlCuePlayer.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/backend/Gl.h"
#include "engine/render/backend/GlRenderer.h"
#include "engine/render/backend/ImGuiLayer.h"
#include "engine/render/backend/PipelineStats.h"
#include "engine/render/backend/UiFont.h"
#include "engine/ui/Gui.h"

namespace fe {
namespace {

// The shaders are the same for both APIs but for this line.
const char* GlslVersion(GlApi api) { return api == GlApi::Es3 ? "#version 300 es" : "#version 330 core"; }
const char* ApiName(GlApi api) { return api == GlApi::Es3 ? "OpenGL ES 3.0" : "OpenGL 3.3 core"; }

// Escape and Android's back key share one name, so the world sees a single key. Other keys get
// SDL's name for the symbol, which depends on the keyboard layout; PollEvents skips a key whose
// name is empty.
std::string keyName(const SDL_Keysym& k) {
  switch (k.scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:  // Android's back key
      return "Escape";
    default:
      break;
  }
  const char* n = SDL_GetKeyName(k.sym);
  return n ? n : "";
}

class SdlWindow : public Window {
 public:
  SdlWindow(SDL_Window* w, SDL_GLContext c, const WindowOptions& o)
      : win_(w), ctx_(c), opts_(o), governor_(o.quality) {}
  ~SdlWindow() override {
    pointer_.reset();
    cues_.reset();
    audio_.reset();
    ui_.reset();
    stats_.reset();
    renderer_.reset();
    SDL_GL_DeleteContext(ctx_);
    SDL_DestroyWindow(win_);
    SDL_Quit();
  }

  bool init(std::unique_ptr<UiFontJob> fontJob, std::string* error) {
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->Init(GlslVersion(opts_.gl), error)) return false;
    renderer_->SetTier(governor_.tier());
    ui_ = std::make_unique<ImGuiLayer>();
    if (!ui_->Init(win_, ctx_, GlslVersion(opts_.gl), fontJob.get())) {
      *error = "ImGui did not start";
      return false;
    }
    audio_ = std::make_unique<SdlAudio>();
    cues_ = std::make_unique<SdlCuePlayer>();
    if (opts_.frameStats) {
      stats_ = std::make_unique<PipelineStats>();
      if (!stats_->Init()) log::Line("window: the driver has no pipeline statistics; no triangle or fragment counts");
    }
    // An ES context's version says "OpenGL ES" itself.
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    info_ = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", " +
            (version.rfind("OpenGL", 0) == 0 ? "" : "OpenGL ") + version;
    return true;
  }

  void PollEvents(World& world) override {
    PointerInput& pointer = pointerFor(world);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // ImGui sees each event first, whether or not the game also uses it, so the inspector works
      // from the same input.
      ImGui_ImplSDL2_ProcessEvent(&e);
      switch (e.type) {
        case SDL_QUIT:
          close_ = true;
          break;
        case SDL_KEYDOWN: {
          // A held key makes SDL send repeated key-down events; only the first counts as a press,
          // and F1 does not flicker the inspector.
          if (e.key.repeat) break;
          if (e.key.keysym.scancode == SDL_SCANCODE_F1) inspector_ = !inspector_;
          const std::string name = keyName(e.key.keysym);
          if (!name.empty()) world.input().UserPressKey(name);
          break;
        }
        case SDL_MOUSEBUTTONDOWN:
          // SDL also reports touches as mouse events. They are skipped here because the finger
          // cases below handle them, and one tap would otherwise press twice.
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          // A press on the open inspector is kept from the game. The release below has no such
          // test, so a press that began in the game still ends when the pointer is let go over the
          // inspector.
          if (inspector_ && ui_->wantsMouse()) break;
          pointer.Down({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          pointer.Up({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          pointer.Move({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
          break;
        // One finger drives the UI like the mouse; touch positions are 0..1.
        case SDL_FINGERDOWN:
          // The first finger down owns the pointer until it lifts; other fingers are ignored
          // meanwhile. finger_ is -1 while no finger is tracked.
          if (finger_ >= 0) break;
          finger_ = e.tfinger.fingerId;
          pointer.Down(touchPixels(e.tfinger.x, e.tfinger.y));
          break;
        case SDL_FINGERMOTION:
          if (e.tfinger.fingerId == finger_) pointer.Move(touchPixels(e.tfinger.x, e.tfinger.y));
          break;
        case SDL_FINGERUP:
          if (e.tfinger.fingerId != finger_) break;
          finger_ = -1;
          pointer.Up(touchPixels(e.tfinger.x, e.tfinger.y));
          break;
        default:
          break;
      }
    }
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // The key state is current because the loop above has pumped the events. Right alone gives 1,
    // left alone -1, and both together 1 - 1 = 0.
    const float axis = static_cast<float>((keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D]) -
                                          (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A]));
    // Only changes are written, so an axis set by other means holds.
    if (axis != lastAxis_) world.input().UserSetAxis("Horizontal", axis);
    lastAxis_ = axis;
  }

  void Render(World& world) override {
    const auto start = std::chrono::steady_clock::now();
    SDL_GL_MakeCurrent(win_, ctx_);
    PointerInput& pointer = pointerFor(world);
    applySettings(world.app());
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(win_, &w, &h);
    const glm::vec2 screen(static_cast<float>(w), static_cast<float>(h));
    Scene& scene = world.activeScene();
    ApplyScreenSize(scene, screen);
    // The frame's CPU work first, while the rasteriser may still be on the
    // last frame; that one is shown only then, and this one is submitted
    // and left rasterising while the caller runs the next step.
    const FrameSetup frame = BuildFrame(scene, screen);
    renderer_->Prepare(frame, {w, h});
    ui_->Prepare(world);
    ui_->BeginFrame();
    UiFrame ui = BuildUi(scene, screen, frame, pointer.state());
    ui_->DrawUi(ui);
    pointer.SetFrame(std::move(ui));
    if (auto* gui = GuiSystem::Of(world)) ui_->DrawGui(gui->lastPass(), -1);
    if (inspector_) ui_->DrawInspector(world, &inspector_);
    present(world.app().targetFrameRate);

    if (stats_) stats_->Begin();
    renderer_->Submit();
    ui_->EndFrame();
    if (stats_) stats_->End();
    glFlush();
    submitted_ = true;
    audio_->Update(world);
    cues_->Update(world);
    judgeTier(std::chrono::steady_clock::now() - start);
  }

  bool Screenshot(const std::string& path) override {
    SDL_GL_MakeCurrent(win_, ctx_);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(win_, &w, &h);
    // The last frame may have been shown already, and the shown buffer is
    // gone after the swap: draw the same frame again.
    renderer_->Redraw();
    ui_->Redraw();
    // Waits until the redrawn frame is complete before its pixels are read.
    glFinish();
    // Four bytes per pixel with no row padding: 1280 by 720 takes 3,686,400 bytes. The pack
    // alignment of 1 and the stride of w * 4 below match this layout.
    std::vector<unsigned char> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Blending can leave alpha below full in the framebuffer, which would make the PNG partly
    // transparent; every fourth byte, from index 3, is set opaque.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    // GL returns the bottom row first while PNG starts at the top. The flag is global to
    // stb_image_write and stays set afterwards.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
      log::Linef("window: could not write the screenshot {}", path);
      return false;
    }
    return true;
  }

  bool closeRequested() const override { return close_; }
  RenderTier tier() const { return governor_.tier(); }
  std::string rendererInfo() const override { return info_; }
  RenderStats lastFrameStats() const override {
    RenderStats s;
    s.sceneDraws = renderer_->drawCalls();
    s.uiDraws = ui_->drawCalls();
    if (stats_) {
      s.triangles = stats_->triangles();
      s.fragments = stats_->fragments();
    }
    return s;
  }

 private:
  // A PointerInput is tied to the world it was built with, so a different world gets a fresh one
  // and any press in progress is forgotten. Worlds are told apart by address only; pointerWorld_
  // is never dereferenced.
  PointerInput& pointerFor(World& world) {
    if (!pointer_ || pointerWorld_ != &world) {
      pointer_ = std::make_unique<PointerInput>(world);
      pointerWorld_ = &world;
    }
    return *pointer_;
  }

  // Scales by the window size, not the drawable size, because SDL gives mouse positions in window
  // units too. In a window 1280 wide, x = 0.5 becomes 640.
  glm::vec2 touchPixels(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(win_, &w, &h);
    return {x * static_cast<float>(w), y * static_cast<float>(h)};
  }

  // The time the frame kept us busy, the wait for its slot left out: the
  // swap (where the rasteriser's last frame is waited for) counts.
  void judgeTier(std::chrono::steady_clock::duration took) {
    const double ms = std::chrono::duration<double, std::milli>(took - paced_).count();
    paced_ = {};
    if (!governor_.Frame(ms)) return;
    renderer_->SetTier(governor_.tier());
    log::Linef(
        "render: {:.1f} ms frames (95th percentile) with the high tier, over the {} ms budget; the low tier from now "
        "on",
        governor_.lastP95(), TierGovernor::kBudgetMs);
  }

  void applySettings(const Application& app) {
    if (app.targetFrameRate != appliedFrameRate_) {
      appliedFrameRate_ = app.targetFrameRate;
      // The platform default is vsync; a positive rate is paced by pace().
      const bool vsync = opts_.vsync && app.targetFrameRate <= 0;
      vsyncOn_ = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0 && vsync;
      recentSwaps_ = 0;
    }
    if (app.sleepTimeout != appliedSleep_) {
      appliedSleep_ = app.sleepTimeout;
      if (app.sleepTimeout == Application::kNeverSleep)
        SDL_DisableScreenSaver();
      else
        SDL_EnableScreenSaver();
    }
  }

  // Shows the frame submitted by the last Render, if any.
  void present(int targetFrameRate) {
    // Nothing has been drawn before the first Render, so there is no frame to show. Clearing the
    // flag makes sure that each submitted frame is swapped once.
    if (!submitted_) return;
    submitted_ = false;
    SDL_GL_SwapWindow(win_);
    pace(targetFrameRate);
  }

  // The display's refresh rate, or the usual 60 where it does not say.
  int refreshRate() const {
    SDL_DisplayMode mode;
    return SDL_GetWindowDisplayMode(win_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : kFallbackFrameRate;
  }

  // Where vsync is asked for and the driver gives none (no swap interval,
  // or a swap that never waits, as under Xvfb or the offscreen driver), the
  // frames are paced at the fallback rate: drawing frames nobody sees would
  // spin a core.
  void checkVsync(std::chrono::steady_clock::duration sinceLast) {
    if (!vsyncOn_) return;
    const auto period = std::chrono::duration<double>(1.0 / refreshRate());
    // A swap that waits never returns within half a period of the last one,
    // but on a busy machine a slow frame now and then must not hide the ones
    // that came quick: count them over the last 64 presents.
    recentSwaps_ = (recentSwaps_ << 1) | (sinceLast < period / 2 ? 1u : 0u);
    if (std::popcount(recentSwaps_) < kQuickSwapsForNoVsync) return;
    vsyncOn_ = false;
    log::Linef("window: the swap does not wait for the display; frames are paced at {} a second", kFallbackFrameRate);
  }

  void pace(int targetFrameRate) {
    using clock = std::chrono::steady_clock;
    auto now = clock::now();
    checkVsync(now - lastPresent_);
    const int rate = targetFrameRate > 0 ? targetFrameRate : opts_.vsync && !vsyncOn_ ? kFallbackFrameRate : 0;
    if (rate > 0) {
      const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / rate));
      const auto due = lastPresent_ + period;
      if (now < due) {
        std::this_thread::sleep_until(due);
        const auto woke = clock::now();
        paced_ += woke - now;
        now = woke;
      }
    }
    lastPresent_ = now;
  }

  SDL_Window* win_;
  SDL_GLContext ctx_;
  WindowOptions opts_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<PipelineStats> stats_;
  std::unique_ptr<ImGuiLayer> ui_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<SdlCuePlayer> cues_;
  std::unique_ptr<PointerInput> pointer_;
  const World* pointerWorld_ = nullptr;
  std::string info_;
  bool close_ = false, inspector_ = false, submitted_ = false;
  float lastAxis_ = 0;
  SDL_FingerID finger_ = -1;
  int appliedFrameRate_ = INT_MIN, appliedSleep_ = INT_MIN;
  static constexpr int kFallbackFrameRate = 60;  // as --fps gives by default
  static constexpr int kQuickSwapsForNoVsync = 8;
  bool vsyncOn_ = false;
  std::uint64_t recentSwaps_ = 0;  // one bit a present, set where it came quick
  std::chrono::steady_clock::time_point lastPresent_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration paced_{};  // slept this frame for its slot
  TierGovernor governor_;
};

// A variable that is set but empty counts as unset. SDL_VIDEODRIVER counts as a display because it
// names a driver outright, which need not use X or Wayland.
bool haveDisplay() {
#ifdef __ANDROID__
  return true;
#else
  auto set = [](const char* v) {
    const char* s = std::getenv(v);
    return s && *s;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
#endif
}

}  // namespace

std::unique_ptr<Window> CreateWindow(const WindowOptions& opts) {
  if (!haveDisplay()) {
    if (!opts.offscreenWithoutDisplay) {
      log::Line("window: no display (DISPLAY is not set); running headless");
      return nullptr;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log::Linef("window: SDL could not start video ({}); running headless", SDL_GetError());
    return nullptr;
  }
  // Starting video may fork (a D-Bus session launch without a session bus):
  // threads start only after it, so no child is forked while one of them
  // holds a lock. The UI font's work and the caller's run while X and GL
  // start.
  std::unique_ptr<UiFontJob> fontJob;
  if (!opts.contentDir.empty()) fontJob = std::make_unique<UiFontJob>(opts.contentDir);
  if (opts.whileOpening) opts.whileOpening();
  const bool es = opts.gl == GlApi::Es3;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* w = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts.width,
                                   opts.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!w) {
    log::Linef("window: no window ({}); running headless", SDL_GetError());
    SDL_Quit();
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx) {
    log::Linef("window: no {} context ({}); running headless", ApiName(opts.gl), SDL_GetError());
    SDL_DestroyWindow(w);
    SDL_Quit();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w, ctx);
  SDL_GL_SetSwapInterval(opts.vsync ? 1 : 0);
  WindowOptions kept = opts;
  kept.whileOpening = nullptr;  // done; what it refers to need not outlive the window
  auto win = std::make_unique<SdlWindow>(w, ctx, kept);
  std::string error;
  if (!win->init(std::move(fontJob), &error)) {
    log::Linef("window: drawing could not start ({}); running headless", error);
    return nullptr;
  }
  log::Linef("window: {}x{} on the {} video driver, {}, {} tier{}", opts.width, opts.height,
             SDL_GetCurrentVideoDriver(), win->rendererInfo(), TierName(win->tier()),
             opts.quality == RenderQuality::Auto ? " (auto)" : "");
  return win;
}

}  // namespace fe
