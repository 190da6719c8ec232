/*
 * Turns a scene's canvases into a flat list of things to draw and a list of places a pointer can
 * land. BuildUi gives active canvases a mapping from their units to window pixels, sorts them and
 * settles which labels find room, then has one Builder walk their children and append to the
 * frame. Both lists grow in drawing order, so HitTarget searches from the end. Screen canvases
 * take their scale from the object's transform, so ApplyScreenSize has to run before BuildUi when
 * the window changes size.
 */
#include "engine/render/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/FrameSetup.h"

namespace fe {
namespace {

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Maps canvas units (origin bottom left, y up) to window pixels.
struct CanvasMapping {
  glm::vec2 origin;  // window pixel of the canvas's top left
  float scale;       // pixels per canvas unit
  float height;      // canvas height in units
  // The rect's y is its bottom edge, so its top lies height - y - h units down. In a canvas 600
  // units high at scale 2, a rect at y 10 and 40 high starts 1100 pixels below the origin.
  glm::vec4 toPixels(glm::vec4 r) const {
    return {origin.x + r.x * scale, origin.y + (height - r.y - r.w) * scale, r.z * scale, r.w * scale};
  }
};

bool handlesPointer(const SceneObject* o) {
  return o->GetComponent<Button>() || o->GetComponent<PointerHandler>() || o->GetComponent<Slider>() ||
         o->GetComponent<Dropdown>();
}

class Builder {
 public:
  Builder(UiFrame& f, const UiPointerState& p) : f_(f), p_(p) {}

  // Everything walked from now on is drawn at this opacity.
  void setAlpha(float a) { alpha_ = a; }

  // An inactive object hides its whole subtree, while one without an enabled RectTransform is only
  // skipped itself: its children are still walked.
  void walk(SceneObject* o, const CanvasMapping& m) {
    if (o->isDestroyed() || !o->activeSelf()) return;
    if (auto* rt = o->GetComponent<RectTransform>(); rt && rt->enabled()) emit(o, m.toPixels(rt->CanvasRect()), m);
    for (auto* c : o->childrenView()) walk(c, m);
  }

  // Call once, after the last walk: it relies on the rectangle that emit recorded for the open
  // dropdown. If that dropdown was not walked, the width is still 0 and no list appears.
  void finish() {
    // An open list sits above everything else.
    auto* dd = p_.openDropdown.get();
    if (!dd || !dd->isActiveAndEnabled() || openRect_.z <= 0) return;
    for (size_t i = 0; i < dd->options.size(); ++i) {
      UiItem it;
      it.kind = UiItem::kDropdownOption;
      it.object = &dd->gameObject();
      // Options hang below the closed box, each as tall as it: a box at y 100 and 30 high puts
      // them at 130, 160 and so on.
      it.px = {openRect_.x, openRect_.y + openRect_.w * static_cast<float>(i + 1), openRect_.z, openRect_.w};
      it.option = static_cast<int>(i);
      it.value = static_cast<int>(i) == dd->value ? 1.f : 0.f;
      it.runs = {{dd->options[i], Color{0.1f, 0.1f, 0.12f, 1}}};
      it.fontPx = openFont_;
      it.alignment = TextAnchor::MiddleLeft;
      f_.items.push_back(it);
      f_.targets.push_back({&dd->gameObject(), it.px, it.option});
    }
  }

 private:
  // The order of the blocks is the drawing order within one object, so text lands on top of its
  // own image.
  void emit(SceneObject* o, glm::vec4 px, const CanvasMapping& m) {
    const bool hovered = p_.hovered == o, pressed = p_.pressed == o;
    auto* button = o->GetComponent<Button>();
    if (auto* img = o->GetComponent<Image>(); img && img->enabled()) {
      UiItem it;
      it.kind = UiItem::kRect;
      it.object = o;
      it.px = px;
      it.color = button && button->enabled() ? mul(img->color, ButtonTint(*button, hovered, pressed)) : img->color;
      it.color.a *= alpha_;
      it.cornerPx = img->cornerRadius * m.scale;
      f_.items.push_back(it);
      if (img->raycastTarget) f_.targets.push_back({o, px});
    }
    if (auto* s = o->GetComponent<Slider>(); s && s->enabled()) {
      UiItem it;
      it.kind = UiItem::kSlider;
      it.object = o;
      it.px = px;
      it.value = s->normalizedValue();
      it.color = pressed ? Color{0.85f, 0.85f, 0.85f, 1} : Color::White();
      f_.items.push_back(it);
    }
    if (auto* d = o->GetComponent<Dropdown>(); d && d->enabled()) {
      UiItem it;
      it.kind = UiItem::kDropdown;
      it.object = o;
      it.px = px;
      it.runs = {{d->captionText(), Color{0.1f, 0.1f, 0.12f, 1}}};
      it.fontPx = std::max(12.f, px.w * 0.5f);
      it.alignment = TextAnchor::MiddleLeft;
      it.color = hovered ? Color{0.95f, 0.95f, 0.95f, 1} : Color::White();
      f_.items.push_back(it);
      // Kept for finish, which can add the list only once everything it must cover has been
      // appended.
      if (p_.openDropdown == d) {
        openRect_ = px;
        openFont_ = it.fontPx;
      }
    }
    if (auto* t = o->GetComponent<Text>(); t && t->enabled() && !t->text.empty()) {
      UiItem it;
      it.kind = UiItem::kText;
      it.object = o;
      it.px = px;
      it.runs = t->Runs();
      for (auto& r : it.runs) r.color.a *= alpha_;
      it.fontPx = static_cast<float>(t->fontSize) * m.scale;
      it.alignment = static_cast<TextAnchor>(std::clamp(t->alignment, 0, 8));
      it.bold = t->bold;
      f_.items.push_back(it);
    }
    // An object with both a blocking image and a handler is listed twice with the same rectangle;
    // either entry leads to the same object.
    if (handlesPointer(o)) f_.targets.push_back({o, px});
  }

  UiFrame& f_;
  const UiPointerState& p_;
  glm::vec4 openRect_{0};
  float openFont_ = 16;
  float alpha_ = 1;
};

// Strict comparisons: rectangles that only share an edge do not overlap.
bool overlap(glm::vec4 a, glm::vec4 b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

// The right and bottom edges are excluded, so a point on the border of two adjoining rectangles
// hits just one.
bool inside(glm::vec4 r, glm::vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w; }

}  // namespace

// Disabled wins over pressed, and pressed over hovered.
Color ButtonTint(const Button& b, bool hovered, bool pressed) {
  if (!b.interactable) return b.disabledColor;
  if (pressed) return b.pressedColor;
  if (hovered) return b.highlightedColor;
  return b.normalColor;
}

void ApplyScreenSize(Scene& scene, glm::vec2 screen) {
  for (auto* o : scene.AllObjects())
    if (auto* c = o->GetComponent<Canvas>()) c->ApplyScreenSize(screen);
}

UiFrame BuildUi(const Scene& scene, glm::vec2 screen, const FrameSetup& view, const UiPointerState& pointer) {
  UiFrame f;
  f.screen = screen;
  struct Placed {
    SceneObject* object;
    CanvasMapping mapping;
    float order;
    const Canvas* canvas;
    float alpha = 1;
  };
  std::vector<Placed> world, onScreen;
  const glm::mat4 vp = view.proj * view.view;
  const float fov = view.camera ? view.camera->fieldOfView : 60.f;
  for (auto* o : scene.AllObjects()) {
    auto* c = o->GetComponent<Canvas>();
    if (!c || !c->isActiveAndEnabled()) continue;
    const glm::vec2 ref = c->referenceResolution;
    if (c->renderMode == "world") {
      glm::vec2 centre;
      float depth = 0;
      if (!WorldToScreen(vp, o->transform().position(), screen, centre, &depth)) continue;
      // Window height over the world height visible at this depth. With a 60 degree view, 10 units
      // away, about 11.55 units fill the height, so 1080 pixels give about 93.5 per unit.
      const float pixelsPerUnit = screen.y / (2 * depth * std::tan(glm::radians(fov) / 2));
      float k = c->worldScale * std::abs(o->transform().lossyScale().x) * pixelsPerUnit;
      if (c->label) {
        // A limit of 0 or less is off. The upper one is applied last and wins if the two conflict.
        if (c->minPixelScale > 0) k = std::max(k, c->minPixelScale);
        if (c->maxPixelScale > 0) k = std::min(k, c->maxPixelScale);
      }
      if (k < 1e-3f) continue;
      // Negated depth makes the ascending sort put the farthest first: -20 comes before -5.
      world.push_back({o, {centre - ref * k / 2.f, k, ref.y}, -depth, c});
    } else {
      const float s = o->transform().localScale().x;
      // Centres the canvas by halving the space left over: 800 x 600 at scale 1.8 in a 1920 x 1080
      // window starts at x 240, y 0.
      onScreen.push_back({o, {(screen - ref * s) / 2.f, s, ref.y}, static_cast<float>(c->sortOrder), c});
    }
  }
  auto byOrder = [](const Placed& a, const Placed& b) { return a.order < b.order; };
  // Stable, so canvases of equal order keep the scene's order and do not swap from frame to frame.
  std::stable_sort(world.begin(), world.end(), byOrder);
  std::stable_sort(onScreen.begin(), onScreen.end(), byOrder);
  Builder b(f, pointer);
  // The screen's own panels, which labels keep off.
  UiFrame panels;
  {
    // A trial layout: only its items are looked at, and finish is not called, so an open
    // dropdown's list does not push labels away.
    Builder screenOnly(panels, pointer);
    for (auto& p : onScreen)
      for (auto* child : p.object->childrenView()) screenOnly.walk(child, p.mapping);
  }
  // Labels, nearest first, never one over another: one that a nearer label
  // covers climbs above it (a stack, up to the canvas's `stackDepth` places)
  // or, where no place up there is free, is left out, as is one that would
  // cover a panel or leave the screen. Where the field bunches, the nearer
  // names stay put and the farther ones stack or thin out.
  std::vector<glm::vec4> shown;
  auto onScreenAndClear = [&](glm::vec4 r) {
    if (r.x < 0 || r.y < 0 || r.x + r.z > screen.x || r.y + r.w > screen.y) return false;
    for (const UiItem& it : panels.items)
      if (it.kind == UiItem::kRect && it.color.a > 0.05f && overlap(r, it.px)) return false;
    return std::none_of(shown.begin(), shown.end(), [&](glm::vec4 s) { return overlap(r, s); });
  };
  // The list runs far to near, so going backwards lets the nearest label claim its place first.
  for (size_t i = world.size(); i-- > 0;) {
    Placed& p = world[i];
    if (!p.canvas->label) continue;
    const glm::vec2 size = p.canvas->referenceResolution * p.mapping.scale;
    const float step = size.y * 1.1f;  // a label's height and a gap
    // Stays 0 if no place is free, and the drawing loop below then skips the canvas.
    p.alpha = 0;
    // Place 0 is the label's own. A label 20 pixels high climbs in steps of 22, so place 2 is 44
    // pixels up; a negative stackDepth still allows place 0.
    for (int k = 0; k <= std::max(0, p.canvas->stackDepth); ++k) {
      const glm::vec4 r(p.mapping.origin - glm::vec2(0, step * static_cast<float>(k)), size);
      if (!onScreenAndClear(r)) continue;
      p.mapping.origin = glm::vec2(r);
      p.alpha = k == 0 ? 1 : p.canvas->coveredAlpha;
      shown.push_back(r);
      break;
    }
  }
  // World canvases go first, so screen panels cover them and take the pointer before them. The
  // opacity is set for every canvas because the shared Builder keeps the last one.
  for (auto* list : {&world, &onScreen})
    for (auto& p : *list) {
      if (p.alpha <= 0) continue;
      b.setAlpha(p.alpha);
      for (auto* child : p.object->childrenView()) b.walk(child, p.mapping);
    }
  b.finish();
  return f;
}

// Objects may have gone or been switched off since the frame was built; their targets are passed
// over and the search goes on to what lies beneath. The result points into the frame's own list,
// so it must not outlive the frame.
const UiTarget* HitTarget(const UiFrame& frame, glm::vec2 px) {
  for (size_t i = frame.targets.size(); i-- > 0;) {
    const auto& t = frame.targets[i];
    if (inside(t.px, px) && t.object && t.object->activeInHierarchy()) return &t;
  }
  return nullptr;
}

}  // namespace fe
