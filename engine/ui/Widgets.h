#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace fe {

// Canvas-space UI. A Canvas object is the root of a screen; its scale is the
// window size over the reference resolution (1280x720). Widgets sit on child
// objects with a RectTransform; their object's local position is in canvas
// units relative to the parent rect's anchor point.
class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1280, 720};
  int sortOrder = 0;
  // "screen": drawn over the 3D view; "world": placed in the 3D scene and drawn
  // at its projected position (a runner's name label).
  std::string renderMode = "screen";
  float worldScale = 0.01f;  // world units per canvas unit for "world"
  // A "world" canvas that is a label (a runner's name) is kept readable and
  // out of the way: drawn at `minPixelScale` to `maxPixelScale` pixels per
  // canvas unit (0: no bound) whatever its distance; where a nearer label
  // covers it, it climbs above (up to `stackDepth` label heights) and is drawn
  // at `coveredAlpha`, or is left out where no place up there is free; it is
  // left out too where it would cover a panel of the screen canvases or run
  // off the screen. Labels never overlap.
  bool label = false;
  float minPixelScale = 0;
  float maxPixelScale = 0;
  float coveredAlpha = 0.3f;
  int stackDepth = 2;

  // Screen canvases follow the window: scale = window / reference.
  void ApplyScreenSize(glm::vec2 windowPixels);
};

// Placement inside the parent rect. anchor (0..1, y up) picks the point of the
// parent the object's local position is measured from; pivot picks the point
// of this rect that sits there.
class RectTransform : public Component {
 public:
  glm::vec2 size{100, 30};
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};

  // Rect in canvas units (origin bottom left of the canvas, y up): x, y, w, h.
  glm::vec4 CanvasRect() const;
  // The same, and the scale it is drawn at (its own and its ancestors').
  glm::vec4 CanvasRect(glm::vec2& scale) const;
  // True when the object is active and this point (canvas units) is inside.
  bool Contains(glm::vec2 canvasPoint) const;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Component {
 public:
  std::string text;
  int fontSize = 24;
  Color color = Color::White();
  int alignment = static_cast<int>(TextAnchor::MiddleCenter);
  bool richText = true;
  bool bold = false;

  // One run of text in one colour, from the rich-text colour tags
  // <Color=#rrggbbaa>...</color> (case-insensitive tag names).
  struct Run {
    std::string text;
    Color color;
  };
  std::vector<Run> Runs() const;
  // The text with the colour tags taken out.
  std::string PlainText() const;
};

class Image : public Component {
 public:
  Color color = Color::White();
  std::string sprite;  // a named picture of the content, or empty for a flat rect
  float cornerRadius = 0;
  bool raycastTarget = false;
};

// Pointer down/up on an element. UI input (the window, the line protocol's
// @press/@release, tests) calls PointerDown/PointerUp on the element's object.
// A hidden or disabled element takes no press; one hidden while held is let go
// (onPointerUp runs), so a hold never outlives its element's visibility.
class PointerHandler : public Component {
 public:
  Event<> onPointerDown;
  Event<> onPointerUp;
  bool isPressed() const { return pressed_; }
  // Returns true when the press was taken.
  bool PointerDown();
  void PointerUp();
  void OnDisable() override { PointerUp(); }

 private:
  bool pressed_ = false;
};

class Button : public Component {
 public:
  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
  Color pressedColor{0.75f, 0.75f, 0.75f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

  // Runs the handlers whatever the button's state: code may always invoke it.
  Event<> onClick;

  // A person's click: only on an active, interactable button. Returns true
  // when it was taken.
  bool Click();
};

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  Event<float> onValueChanged;
  float value() const { return value_; }
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;

  float initialValue = 0;
  void Awake() override { setValueWithoutNotify(initialValue); }

 private:
  float value_ = 0;
};

class Dropdown : public Component {
 public:
  std::vector<std::string> options;
  int value = 0;
  Event<int> onValueChanged;
  // The text of the shown choice; RefreshShownValue brings it up to date.
  const std::string& captionText() const { return caption_; }
  void RefreshShownValue();
  void ClearOptions() { options.clear(); }
  void AddOptions(const std::vector<std::string>& o) { options.insert(options.end(), o.begin(), o.end()); }
  // A person's choice: changes value and notifies only for a new, valid index.
  void Select(int index);
  // A loaded dropdown shows the choice its scene gave it.
  void Awake() override { RefreshShownValue(); }

 private:
  std::string caption_;
};

}  // namespace fe
