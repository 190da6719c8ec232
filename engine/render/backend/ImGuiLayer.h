#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/GlyphSet.h"
#include "engine/render/UiLayout.h"
#include "engine/render/backend/ImGuiDraw.h"
#include "engine/render/backend/UiFont.h"
#include "engine/ui/Gui.h"

struct SDL_Window;

namespace fe {

class World;

// Everything drawn through Dear ImGui: the canvases, the immediate-mode GUI
// pass, the debug inspector and the frame-rate label.
//
// Frame contract: Prepare (may rebuild the font atlas, so it must come before
// NewFrame) -> BeginFrame -> Draw* -> EndFrame (renders the draw data).
class ImGuiLayer {
 public:
  ImGuiLayer() = default;
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // With a font job (started before the window), its atlas and characters
  // serve as the first font; without one the font is built here.
  bool Init(SDL_Window* window, void* glContext, const std::string& glslVersion, UiFontJob* fontJob = nullptr);
  // Adds the scene's characters to the font; rebuilds it when new ones came.
  void Prepare(const World& world);
  void BeginFrame();
  void DrawUi(const UiFrame& frame);
  void DrawGui(const std::vector<GuiSystem::Element>& elements, int pressedIndex);
  void DrawInspector(World& world, bool* open);
  void EndFrame();
  // Renders the last frame's draw data again (screenshots).
  void Redraw();
  bool wantsMouse() const;
  // GL draw calls made for the last EndFrame.
  int drawCalls() const { return drawCalls_; }

 private:
  void buildFont();
  void useFont();  // font_ becomes the default and goes to the GPU
  int render(ImDrawData* d);
  void text(const std::vector<Text::Run>& runs, glm::vec4 rect, float px, TextAnchor align, bool bold);

  bool initialised_ = false;
  std::unique_ptr<ImGuiDraw> draw_;
  int drawCalls_ = 0;
  ImFont* font_ = nullptr;
  AtlasPtr atlas_;  // the context's fonts, ours so a job can build them first
  UiFontData fontData_;
  GlyphRanges ranges_;
  std::string contentRead_;  // the content folder whose characters glyphs_ holds
  GlyphSet contentAhead_;    // a font job's content characters, for the first Prepare
  GlyphSet glyphs_, built_;
  GlyphSet missingReported_;
};

}  // namespace fe
