#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace fe {

class Scene;
class SceneObject;
struct FrameSetup;

// The pointer's hold on the UI, owned by the pointer input and read by the
// layout for the hover and pressed looks.
struct UiPointerState {
  Ref<SceneObject> hovered, pressed;
  Ref<Dropdown> openDropdown;
};

// One thing to draw, in window pixels from the top left (x, y, w, h).
struct UiItem {
  enum Kind { kRect, kText, kSlider, kDropdown, kDropdownOption };
  Kind kind = kRect;
  const SceneObject* object = nullptr;
  glm::vec4 px{0};
  Color color = Color::White();
  float cornerPx = 0;
  // Text
  std::vector<Text::Run> runs;
  float fontPx = 0;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  // Slider: 0..1; dropdown option: its index
  float value = 0;
  int option = -1;
};

// Where a pointer can land: an element that handles pointers (button,
// pointer handler, slider, dropdown, an open dropdown's option) or an image
// that blocks what lies under it.
struct UiTarget {
  Ref<SceneObject> object;  // the frame outlives its objects
  glm::vec4 px{0};
  int option = -1;  // >= 0: this option of the open dropdown
};

struct UiFrame {
  std::vector<UiItem> items;      // in drawing order
  std::vector<UiTarget> targets;  // in drawing order: the last hit is on top
  glm::vec2 screen{0};
};

// Scales every screen canvas of the scene to the window (its object's scale
// becomes window / reference, the smaller ratio).
void ApplyScreenSize(Scene& scene, glm::vec2 screen);

// World canvases first (far to near, at their projected place), then screen
// canvases by sortOrder; inside a canvas, parents before children.
UiFrame BuildUi(const Scene& scene, glm::vec2 screen, const FrameSetup& view, const UiPointerState& pointer);

// The topmost target under `px`, or null.
const UiTarget* HitTarget(const UiFrame& frame, glm::vec2 px);

// The button look for a state: normal, highlighted, pressed or disabled.
Color ButtonTint(const Button& b, bool hovered, bool pressed);

}  // namespace fe
