/*
 * Gives the widgets their behaviour: placement, coloured text runs, press state and value changes.
 * Rectangles are not cached; each query walks up the parents to the canvas, so a moved or rescaled
 * ancestor counts at once. State changes follow one order throughout: a widget stores its new
 * state first and runs its event handlers last, so handlers read current values. The registrations
 * at the end tie field names to members.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ColorText.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistration.h"

namespace fe {

// A 1920x1080 window over a 1280x720 reference gives 1.5; at 1280x1024 the width ratio, 1, wins
// over 1.42. A reference side of zero would divide by zero, hence the early return.
void Canvas::ApplyScreenSize(glm::vec2 px) {
  if (renderMode != "screen" || referenceResolution.x <= 0 || referenceResolution.y <= 0) return;
  // Match the smaller ratio so the whole reference layout stays visible.
  const float s = std::min(px.x / referenceResolution.x, px.y / referenceResolution.y);
  transform().setLocalScale({s, s, s});
}

glm::vec4 RectTransform::CanvasRect() const {
  glm::vec2 scale;
  return CanvasRect(scale);
}

glm::vec4 RectTransform::CanvasRect(glm::vec2& scale) const {
  // Walk up to the canvas: each level adds its anchor point and local offset.
  // Scales compose: an object's scale shrinks its own rect and everything
  // under it (a row of trees grown from scale 0).
  // A rect on the canvas object itself is the whole canvas: the canvas's own
  // scale maps canvas units to pixels, so it is no part of canvas space (it
  // was applied twice, under every canvas a window had scaled).
  if (auto* c = GetComponent<Canvas>()) {
    scale = {1, 1};
    return {0, 0, c->referenceResolution.x, c->referenceResolution.y};
  }
  // These defaults stand when there is no parent, or when the parent has neither a rect nor a
  // canvas; the walk does not look past such a parent.
  glm::vec2 parentOrigin{0, 0}, parentSize{1280, 720}, parentScale{1, 1};
  const SceneObject* p = gameObject().parent();
  if (p) {
    if (auto* prt = p->GetComponent<RectTransform>()) {
      glm::vec4 r = prt->CanvasRect(parentScale);
      parentOrigin = {r.x, r.y};
      parentSize = {r.z, r.w};
    } else if (auto* c = p->GetComponent<Canvas>()) {
      parentSize = c->referenceResolution;
    }
  }
  const glm::vec3 lp = transform().localPosition();
  const glm::vec2 anchorPoint = parentOrigin + parentSize * anchor;
  // The local offset is in the parent's units, so only the parent's scale applies to it; the
  // object's own scale joins in afterwards, for the size.
  const glm::vec2 pivotPoint = anchorPoint + glm::vec2(lp.x, lp.y) * parentScale;
  scale = parentScale * glm::vec2(transform().localScale());
  const glm::vec2 s = size * scale;
  // Scaling happens about the pivot, which stays put. On a 1280x720 canvas, a 100x30 rect with
  // anchor and pivot 0.5 and no offset has its pivot at (640, 360) and its origin at (590, 345).
  const glm::vec2 origin = pivotPoint - s * pivot;
  return {origin.x, origin.y, s.x, s.y};
}

bool RectTransform::Contains(glm::vec2 pt) const {
  if (!gameObject().activeInHierarchy()) return false;
  glm::vec4 r = CanvasRect();
  // Edges count as inside, so two rects that touch both contain a point on their shared border.
  return pt.x >= r.x && pt.y >= r.y && pt.x <= r.x + r.z && pt.y <= r.y + r.w;
}

namespace {
bool startsWithNoCase(const std::string& s, size_t at, const char* word) {
  for (size_t i = 0; word[i]; ++i) {
    if (at + i >= s.size()) return false;
    // The casts matter: tolower is undefined for negative char values, which bytes of non-ASCII
    // text can be.
    if (std::tolower(static_cast<unsigned char>(s[at + i])) != std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  }
  return true;
}
}  // namespace

std::vector<Text::Run> Text::Runs() const {
  std::vector<Run> runs;
  // The base colour sits at the bottom and is never popped, so back() is valid throughout. With
  // nested tags, a closing tag returns to the enclosing colour.
  std::vector<Color> stack{color};
  std::string cur;
  auto flush = [&] {
    // Empty pieces are dropped, so adjacent tags leave no empty runs.
    if (!cur.empty()) runs.push_back({cur, stack.back()});
    cur.clear();
  };
  for (size_t i = 0; i < text.size();) {
    if (richText && text[i] == '<') {
      if (startsWithNoCase(text, i, "<color=#")) {
        size_t end = text.find('>', i);
        // 8 is the length of "<color=#". A tag with no '>' or with an unreadable colour falls
        // through and stays in the text as written.
        const std::optional<Color> c =
            end == std::string::npos ? std::nullopt : ColorFromHex(std::string_view(text).substr(i + 8, end - i - 8));
        if (c) {
          // Text gathered so far belongs to the previous colour, so it must be flushed before the
          // stack changes.
          flush();
          stack.push_back(*c);
          i = end + 1;
          continue;
        }
      } else if (startsWithNoCase(text, i, "</color>") && stack.size() > 1) {
        flush();
        stack.pop_back();
        i += 8;
        continue;
      }
    }
    cur += text[i++];
  }
  flush();
  return runs;
}

std::string Text::PlainText() const {
  std::string s;
  for (auto& r : Runs()) s += r.text;
  return s;
}

bool PointerHandler::PointerDown() {
  if (pressed_ || !isActiveAndEnabled()) return false;
  pressed_ = true;
  onPointerDown.Invoke();
  return true;
}

void PointerHandler::PointerUp() {
  if (!pressed_) return;
  // Cleared before the handlers run: one that disables this element comes back here through
  // OnDisable and must find nothing left to release.
  pressed_ = false;
  onPointerUp.Invoke();
}

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.Invoke();
  return true;
}

void Slider::setValueWithoutNotify(float v) {
  // The bounds are sorted first because minValue may exceed maxValue, and clamp is undefined for
  // reversed bounds.
  value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::setValue(float v) {
  const float old = value_;
  setValueWithoutNotify(v);
  // Compared after clamping: with a maximum of 1 and the value already there, setting 5 notifies
  // nobody.
  if (value_ != old) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. Reversed bounds still work: from 10 down to 0, a value of
  // 10 gives 0 and a value of 0 gives 1.
  return maxValue == minValue ? 0.f : (value_ - minValue) / (maxValue - minValue);
}

void Dropdown::RefreshShownValue() {
  caption_ = (value >= 0 && value < static_cast<int>(options.size())) ? options[value] : std::string();
}

void Dropdown::Select(int index) {
  if (index < 0 || index >= static_cast<int>(options.size()) || index == value) return;
  value = index;
  RefreshShownValue();
  onValueChanged.Invoke(value);
}

}  // namespace fe

using fe::Button;
using fe::Canvas;
using fe::Dropdown;
using fe::Image;
using fe::PointerHandler;
using fe::RectTransform;
using fe::Slider;
using fe::Text;
FE_REGISTER(Canvas) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("sortOrder", &Canvas::sortOrder)
      .Field("renderMode", &Canvas::renderMode)
      .Field("worldScale", &Canvas::worldScale)
      .Field("label", &Canvas::label)
      .Field("minPixelScale", &Canvas::minPixelScale)
      .Field("maxPixelScale", &Canvas::maxPixelScale)
      .Field("coveredAlpha", &Canvas::coveredAlpha)
      .Field("stackDepth", &Canvas::stackDepth);
}
FE_REGISTER(RectTransform) {
  t.Field("size", &RectTransform::size).Field("anchor", &RectTransform::anchor).Field("pivot", &RectTransform::pivot);
}
FE_REGISTER(Text) {
  t.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText)
      .Field("bold", &Text::bold);
}
FE_REGISTER(Image) {
  t.Field("color", &Image::color)
      .Field("sprite", &Image::sprite)
      .Field("cornerRadius", &Image::cornerRadius)
      .Field("raycastTarget", &Image::raycastTarget);
}
FE_REGISTER(PointerHandler) {}
FE_REGISTER(Button) {
  t.Field("interactable", &Button::interactable)
      .Field("normalColor", &Button::normalColor)
      .Field("highlightedColor", &Button::highlightedColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor);
}
FE_REGISTER(Slider) {
  // The scene's "value" lands in initialValue, and Awake clamps it into value_ using the bounds in
  // force by then.
  t.Field("minValue", &Slider::minValue).Field("maxValue", &Slider::maxValue).Field("value", &Slider::initialValue);
}
FE_REGISTER(Dropdown) { t.Field("options", &Dropdown::options).Field("value", &Dropdown::value); }
