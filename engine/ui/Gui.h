#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

namespace fe {

// How an immediate-mode GUI element looks. fontSize 0 means the default size.
struct GUIStyle {
  int fontSize = 0;
  Color textColor{0.9f, 0.9f, 0.9f, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
  Color background = Color::Clear();
};

// Named styles; code copies one ("button") and changes what it needs.
class GUISkin {
 public:
  GUISkin();
  // A copy of the named style; an unknown name gives a new default style.
  GUIStyle style(const std::string& name) const;
  GUIStyle button() const { return style("button"); }
  GUIStyle label() const { return style("label"); }
  void setStyle(const std::string& name, GUIStyle s) { styles_[name] = s; }

 private:
  std::map<std::string, GUIStyle> styles_;
};

// The immediate-mode GUI, called from OnGUI. Rectangles are x, y, width,
// height in screen pixels from the top left.
namespace gui {
GUISkin& skin();
// True in the pass after the button was pressed (by a pointer in the window
// or by caption, see GuiSystem::PressNext).
bool Button(const glm::vec4& rect, const std::string& caption, const GUIStyle& style);
bool Button(const glm::vec4& rect, const std::string& caption);
void Label(const glm::vec4& rect, const std::string& text, const GUIStyle& style);
void Label(const glm::vec4& rect, const std::string& text);
}  // namespace gui

// Records each GUI pass (World::Step phase 8) so the window can draw it and
// tests can read it, and holds the presses for the next pass.
class GuiSystem : public WorldSystem {
 public:
  struct Element {
    enum Kind { kButton, kLabel } kind;
    glm::vec4 rect;
    std::string text;
    GUIStyle style;
  };

  // Presses the first button with this caption in the next GUI pass; a pass
  // without such a button logs it and drops the press.
  void PressNext(const std::string& caption);
  // Presses the button at this position of the last pass's elements (the
  // window's pointer: it knows which element it hit).
  void PressElement(size_t index);
  const std::vector<Element>& lastPass() const { return last_; }
  bool inPass() const { return inPass_; }

  // Index of the topmost button of the last pass under `px`, or -1.
  int ButtonAt(glm::vec2 px) const;

  void BeginGUI(World&) override;
  void EndGUI(World&) override;

  bool button(const glm::vec4& rect, const std::string& caption, const GUIStyle& style);
  void label(const glm::vec4& rect, const std::string& text, const GUIStyle& style);

  static GuiSystem* Of(World& w) { return w.system<GuiSystem>(); }

 private:
  std::vector<Element> current_, last_;
  std::vector<std::string> queuedCaptions_, activeCaptions_;
  std::vector<size_t> queuedIndices_, activeIndices_;
  bool inPass_ = false;
};

}  // namespace fe
