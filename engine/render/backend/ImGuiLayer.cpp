/*
 * Owns the ImGui context, its font atlas and its backends, and turns canvases, GUI elements and
 * the inspector into ImGui draw lists. Prepare gathers the characters in use and rebuilds the
 * atlas when there are new ones, so the font holds them before text is drawn. DrawUi paints into
 * the background list and DrawGui into the foreground list, which puts canvases behind ImGui's
 * windows and GUI elements in front of them. EndFrame hands the finished data to ImGuiDraw, or to
 * ImGui's own GL backend if that cannot draw.
 */
#include "engine/render/backend/ImGuiLayer.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/backend/RoundedRect.h"
#include "engine/render/backend/UiText.h"
#include "engine/scene/SceneManager.h"

namespace fe {
// Teardown runs in reverse: GL objects, renderer backend, platform backend, context, atlas. The
// context was given the atlas and does not own it, so the atlas is freed here, after the last code
// that may use it. Without a successful Init there is nothing to take down.
ImGuiLayer::~ImGuiLayer() {
  if (!initialised_) return;
  draw_.reset();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  atlas_.reset();
}

bool ImGuiLayer::Init(SDL_Window* window, void* glContext, const std::string& glslVersion, UiFontJob* fontJob) {
  IMGUI_CHECKVERSION();
  // The job's thread is done before the context exists (ImGui's allocator
  // counts into the current context).
  UiFontJob::Result prepared;
  if (fontJob) prepared = fontJob->Take();
  // Without a finished atlas from the job an empty one is made, so the context is given its atlas
  // from outside in either case.
  atlas_ = prepared.atlas ? std::move(prepared.atlas) : AtlasPtr(IM_NEW(ImFontAtlas)());
  ImGui::CreateContext(atlas_.get());
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  // The atlas font is large for the game's labels; ImGui's own windows (the
  // inspector) read better smaller.
  io.FontGlobalScale = 17.f / kUiFontPixels;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 6;
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init(glslVersion.c_str())) {
    log::Line("window: the ImGui backends did not start");
    ImGui::DestroyContext();
    atlas_.reset();
    return false;
  }
  initialised_ = true;
  draw_ = std::make_unique<ImGuiDraw>(glslVersion);
  fontData_ = fontJob ? std::move(prepared.data) : LoadUiFontData();
  if (fontData_.empty())
    log::Line(
        "ui: no CJK font found (run scripts/setup to install fonts-wqy-zenhei); using the default font, "
        "Chinese text will not show");
  // The job has already collected characters and read a content folder; taking over both lets the
  // first Prepare skip that folder if it is still the current one.
  if (fontJob) {
    glyphs_ = std::move(prepared.glyphs);
    contentRead_ = prepared.contentDir;
    contentAhead_ = std::move(prepared.content);
  } else {
    AddGameGlyphs(glyphs_);
  }
  // A ready font goes straight to the GPU. buildFont would clear the atlas and throw the job's
  // work away.
  if (prepared.font) {
    font_ = prepared.font;
    ranges_ = std::move(prepared.ranges);
    useFont();
  } else {
    buildFont();
  }
  return true;
}

// Builds the atlas from nothing, with the whole of glyphs_ and not just the new characters. Clear
// destroys the existing ImFont objects, so the old font_ is invalid until it is set again here.
void ImGuiLayer::buildFont() {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  font_ = AddUiFont(*io.Fonts, fontData_, glyphs_, ranges_);
  if (!font_ && !fontData_.empty()) {
    log::Linef("ui: the font {} did not load; using the default font", fontData_.file().path);
    // Emptying the data also records the failure: Prepare checks it and does not try to rebuild
    // from this font again.
    fontData_ = {};
    io.Fonts->Clear();
  }
  // Reached with no font data or after a failed load, so font_ is never left null for the text
  // code that dereferences it.
  if (!font_) {
    ImFontConfig cfg;
    cfg.SizePixels = 13;
    font_ = io.Fonts->AddFontDefault(&cfg);
    io.Fonts->Build();
  }
  useFont();
}

// The atlas must be uploaded again after each build. The upload also stores the new texture id in
// the atlas, which ImGuiDraw compares with each command's texture.
void ImGuiLayer::useFont() {
  ImGui::GetIO().FontDefault = font_;
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
  built_ = glyphs_;
}

void ImGuiLayer::Prepare(const World& world) {
  GlyphSet now;
  const std::string& contentDir = const_cast<World&>(world).scenes().contentDir();
  // The folder is read only when it differs from the one already covered, not once per frame.
  if (contentRead_ != contentDir) {
    contentRead_ = contentDir;
    AddContentGlyphs(contentDir, now);
  } else {
    // `now` is still empty, so merge moves everything out of contentAhead_; later calls find
    // nothing left to add.
    now.merge(contentAhead_);  // checked for glyphs the font lacks, below
  }
  AddSceneGlyphs(const_cast<World&>(world).activeScene(), now);
  if (auto* gui = const_cast<World&>(world).system<GuiSystem>())
    for (auto& e : gui->lastPass()) AddGlyphs(e.text, now);
  bool grew = false;
  // |= evaluates the insert for every character, where || would stop at the first new one. glyphs_
  // never shrinks here, so returning to an earlier scene causes no rebuild.
  for (uint32_t cp : now) grew |= glyphs_.insert(cp).second;
  if (grew && !fontData_.empty()) buildFont();
  if (!fontData_.empty()) {
    // ImWchar may be 16 bits wide, and a larger code would be cut to another character: U+1F600
    // would be looked up as U+F600. The insert comes last in the condition, so only missing
    // characters are recorded, and each is logged once.
    for (uint32_t cp : now)
      if (cp <= 0xFFFF && !font_->FindGlyphNoFallback(static_cast<ImWchar>(cp)) && missingReported_.insert(cp).second)
        log::Linef("ui: the font has no glyph for U+{:04X}", cp);
  }
}

// The backends go first: the SDL one supplies the window size, time and mouse that ImGui::NewFrame
// reads.
void ImGuiLayer::BeginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
  ImGui::Render();
  drawCalls_ = render(ImGui::GetDrawData());
}

// ImGui keeps its draw data until the next NewFrame, so this belongs between EndFrame and the next
// BeginFrame. drawCalls_ is left as EndFrame set it.
void ImGuiLayer::Redraw() { render(ImGui::GetDrawData()); }

int ImGuiLayer::render(ImDrawData* d) {
  const int calls = draw_->Render(d);
  // A null `d` gets 0 from ImGuiDraw and returns here, so the backend below is not handed one.
  if (calls >= 0) return calls;
  // Our programs did not build: the backend draws it all, blended.
  ImGui_ImplOpenGL3_RenderDrawData(d);
  int commands = 0;
  for (int i = 0; d && i < d->CmdListsCount; ++i) commands += d->CmdLists[i]->CmdBuffer.Size;
  return commands;
}

bool ImGuiLayer::wantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }

void ImGuiLayer::text(const std::vector<Text::Run>& runs, glm::vec4 r, float px, TextAnchor align, bool bold) {
  DrawUiText(*ImGui::GetBackgroundDrawList(), *font_, runs, r, px, align, bold);
}

void ImGuiLayer::DrawUi(const UiFrame& f) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  // Items are painted in list order, later ones over earlier ones. `px` holds x, y, width and
  // height.
  for (const UiItem& it : f.items) {
    const ImVec2 a(it.px.x, it.px.y), b(it.px.x + it.px.z, it.px.y + it.px.w);
    switch (it.kind) {
      case UiItem::kRect:
        FillRoundedRect(dl, a, b, ImColour(it.color), it.cornerPx);
        break;
      case UiItem::kText:
        text(it.runs, it.px, it.fontPx, it.alignment, it.bold);
        break;
      case UiItem::kSlider: {
        // The track is 35% of the item's height but at least 4 pixels: 40 high gives 14, 10 high
        // gives 4. The value is a fraction of the width, so 0.25 of 200 puts the knob's centre 50
        // pixels in.
        const float h = std::max(4.f, it.px.w * 0.35f), cy = it.px.y + it.px.w / 2;
        const float fx = it.px.x + it.px.z * it.value;
        FillRoundedRect(dl, ImVec2(a.x, cy - h / 2), ImVec2(b.x, cy + h / 2), ImColour({1, 1, 1, 0.35f}), h / 2);
        FillRoundedRect(dl, ImVec2(a.x, cy - h / 2), ImVec2(fx, cy + h / 2), ImColour({0.2f, 0.7f, 1, 1}), h / 2);
        dl->AddCircleFilled(ImVec2(fx, cy), it.px.w * 0.5f, ImColour(it.color));
        break;
      }
      case UiItem::kDropdown:
      case UiItem::kDropdownOption: {
        // Only an option with a positive value counts as chosen; it gets the pale blue in place of
        // its own colour.
        const bool chosen = it.kind == UiItem::kDropdownOption && it.value > 0;
        FillRoundedRect(dl, a, b, ImColour(chosen ? Color{0.85f, 0.92f, 1, 1} : it.color), 4);
        dl->AddRect(a, b, ImColour({0.6f, 0.62f, 0.66f, 1}), 4);
        const float pad = it.px.w * 0.25f;
        text(it.runs, {it.px.x + pad, it.px.y, it.px.z - 2 * pad, it.px.w}, it.fontPx, it.alignment, false);
        if (it.kind == UiItem::kDropdown) {
          // The arrow's centre lies half the item's height in from the right edge, so it keeps its
          // proportions at any size.
          const float s = it.px.w * 0.18f, cx = b.x - it.px.w * 0.5f, cy = it.px.y + it.px.w / 2;
          dl->AddTriangleFilled(ImVec2(cx - s, cy - s / 2), ImVec2(cx + s, cy - s / 2), ImVec2(cx, cy + s / 2),
                                ImColour({0.25f, 0.25f, 0.3f, 1}));
        }
        break;
      }
    }
  }
}

void ImGuiLayer::DrawGui(const std::vector<GuiSystem::Element>& elements, int pressedIndex) {
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  for (size_t i = 0; i < elements.size(); ++i) {
    const auto& e = elements[i];
    const ImVec2 a(e.rect.x, e.rect.y), b(e.rect.x + e.rect.z, e.rect.y + e.rect.w);
    const float px = e.style.fontSize > 0 ? static_cast<float>(e.style.fontSize) : 16.f;
    if (e.kind == GuiSystem::Element::kButton) {
      // Right and bottom edges are excluded, so two buttons that touch are not both lit.
      const bool hover = mouse.x >= a.x && mouse.y >= a.y && mouse.x < b.x && mouse.y < b.y;
      Color bg = e.style.background;
      // Pressed wins over hover. The added 0.05 lets black brighten too: 0 becomes 0.05, and 0.5
      // becomes 0.75.
      if (static_cast<int>(i) == pressedIndex)
        bg = {bg.r * 0.6f, bg.g * 0.6f, bg.b * 0.6f, bg.a};
      else if (hover)
        bg = {bg.r * 1.4f + 0.05f, bg.g * 1.4f + 0.05f, bg.b * 1.4f + 0.05f, bg.a};
      FillRoundedRect(dl, a, b, ImColour(bg), 4);
      dl->AddRect(a, b, ImColour({0.55f, 0.58f, 0.64f, 0.9f}), 4);
    } else if (e.style.background.a > 0) {
      dl->AddRectFilled(a, b, ImColour(e.style.background));
    }
    // The lines view the runs, so the runs must outlive them.
    const std::vector<Text::Run> runs{{e.text, e.style.textColor}};
    const auto lines = SplitUiLines(runs);
    // Two lines at 16 pixels take 2 x 18.4 = 36.8; centred in a box 100 high they start 31.6 below
    // its top.
    const float lineH = px * 1.15f, total = lineH * static_cast<float>(lines.size());
    float y = a.y;
    if (VerticalOf(e.style.alignment) == 1) y = a.y + (e.rect.w - total) / 2;
    if (VerticalOf(e.style.alignment) == 2) y = b.y - total;
    dl->PushClipRect(a, b, true);
    for (auto& line : lines) {
      // The pieces of a line come from a single run and share its colour, so they can be joined,
      // then measured and drawn as one string.
      std::string s;
      for (auto& p : line) s.append(p.text);
      const float w = font_->CalcTextSizeA(px, FLT_MAX, 0, s.c_str()).x;
      float x = a.x;
      if (HorizontalOf(e.style.alignment) == 1) x = a.x + (e.rect.z - w) / 2;
      if (HorizontalOf(e.style.alignment) == 2) x = b.x - w;
      // Centring can give fractions of a pixel; whole positions keep the glyphs from blurring.
      dl->AddText(font_, px, ImVec2(std::round(x), std::round(y)), ImColour(e.style.textColor), s.c_str());
      y += lineH;
    }
    dl->PopClipRect();
  }
}

namespace {
void inspectObject(SceneObject* o) {
  // Every node uses the label "##obj", so the object's address is what keeps its open state apart
  // from its siblings'.
  ImGui::PushID(o);
  const bool active = o->activeInHierarchy();
  if (!active) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
  // The name goes through "%s" so that a percent sign in it is not read as a format.
  const bool open = ImGui::TreeNode("##obj", "%s", o->name().c_str());
  if (!active) ImGui::PopStyleColor();
  if (open) {
    const glm::vec3 p = o->transform().localPosition(), e = o->transform().localEulerAngles(),
                    s = o->transform().localScale();
    ImGui::TextDisabled("position %.2f %.2f %.2f  rotation %.1f %.1f %.1f  scale %.2f %.2f %.2f", p.x, p.y, p.z, e.x,
                        e.y, e.z, s.x, s.y, s.z);
    for (auto& c : o->components()) {
      if (!c->enabled()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
      const bool copen = ImGui::TreeNode(c.get(), "[%s]", c->type().name.c_str());
      if (!c->enabled()) ImGui::PopStyleColor();
      if (copen) {
        for (auto& f : c->type().fields) {
          std::string v = f.dump ? f.dump(*c).dump() : "?";
          // Keeps a long value, such as a big array, from filling the window.
          if (v.size() > 200) v = v.substr(0, 200) + "...";
          ImGui::TextWrapped("%s: %s", f.name.c_str(), v.c_str());
        }
        ImGui::TreePop();
      }
    }
    // Recurses only below an open node, so closed branches cost nothing. TreePop must match a
    // TreeNode that returned true.
    for (auto* ch : o->childrenView()) inspectObject(ch);
    ImGui::TreePop();
  }
  ImGui::PopID();
}
}  // namespace

void ImGuiLayer::DrawInspector(World& world, bool* open) {
  ImGui::SetNextWindowPos(ImVec2(20, 60), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(460, 560), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Inspector (F1)", open)) {
    Scene& s = world.activeScene();
    ImGui::Text("Scene %s   frame %ld", s.name().c_str(), world.time().frameCount);
    ImGui::Separator();
    for (auto& r : s.roots())
      if (!r->isDestroyed()) inspectObject(r.get());
  }
  // End is needed even when Begin returned false for a collapsed window.
  ImGui::End();
}

}  // namespace fe
