/*
 * Records immediate-mode buttons and labels as a list of elements per pass and tells each button
 * whether it was pressed. Presses queue up between passes, become the active set in BeginGUI, and
 * are used up by matching button calls; EndGUI drops the rest and makes the finished list the last
 * pass. Pointer positions are looked up in that last pass, so a click is answered one pass after
 * the layout it was aimed at.
 */
#include "engine/ui/Gui.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace fe {

GUISkin::GUISkin() {
  GUIStyle button;
  button.alignment = TextAnchor::MiddleCenter;
  button.background = {0.18f, 0.2f, 0.24f, 0.85f};
  styles_["button"] = button;
  styles_["label"] = GUIStyle{};
  GUIStyle box = button;
  box.alignment = TextAnchor::UpperCenter;
  styles_["box"] = box;
}

GUIStyle GUISkin::style(const std::string& name) const {
  auto it = styles_.find(name);
  return it == styles_.end() ? GUIStyle{} : it->second;
}

namespace gui {
GUISkin& skin() {
  static GUISkin s;
  return s;
}

namespace {
GuiSystem* passSystem(const char* what) {
  World* w = World::Current();
  GuiSystem* g = w ? GuiSystem::Of(*w) : nullptr;
  if (g && g->inPass()) return g;
  // One flag for all callers: only the first misplaced call is logged.
  static bool warned = false;
  if (!warned) {
    warned = true;
    log::Linef("gui: {} called outside the GUI pass is ignored", what);
  }
  return nullptr;
}
}  // namespace

bool Button(const glm::vec4& rect, const std::string& caption, const GUIStyle& style) {
  auto* g = passSystem("Button");
  return g && g->button(rect, caption, style);
}
bool Button(const glm::vec4& rect, const std::string& caption) { return Button(rect, caption, skin().button()); }
void Label(const glm::vec4& rect, const std::string& text, const GUIStyle& style) {
  if (auto* g = passSystem("Label")) g->label(rect, text, style);
}
void Label(const glm::vec4& rect, const std::string& text) { Label(rect, text, skin().label()); }
}  // namespace gui

void GuiSystem::PressNext(const std::string& caption) { queuedCaptions_.push_back(caption); }
void GuiSystem::PressElement(size_t index) { queuedIndices_.push_back(index); }

int GuiSystem::ButtonAt(glm::vec2 p) const {
  // Goes backwards because later elements lie on top. Labels are skipped, and the right and bottom
  // edges are left out, so of two buttons side by side only one matches.
  for (size_t i = last_.size(); i-- > 0;) {
    const auto& e = last_[i];
    if (e.kind == Element::kButton && p.x >= e.rect.x && p.y >= e.rect.y && p.x < e.rect.x + e.rect.z &&
        p.y < e.rect.y + e.rect.w)
      return static_cast<int>(i);
  }
  return -1;
}

void GuiSystem::BeginGUI(World&) {
  inPass_ = true;
  current_.clear();
  // The queue is emptied before any element is recorded, so a press made during the pass waits for
  // the next one.
  activeCaptions_ = std::move(queuedCaptions_);
  queuedCaptions_.clear();
  activeIndices_ = std::move(queuedIndices_);
  queuedIndices_.clear();
}

void GuiSystem::EndGUI(World&) {
  inPass_ = false;
  for (auto& c : activeCaptions_) log::Linef("gui: no button \"{}\" in this GUI pass; the press is dropped", c);
  activeCaptions_.clear();
  activeIndices_.clear();
  last_ = std::move(current_);
  current_.clear();
}

bool GuiSystem::button(const glm::vec4& rect, const std::string& caption, const GUIStyle& style) {
  // The element's position in this pass, labels included, which is the same numbering ButtonAt
  // returns.
  const size_t index = current_.size();
  current_.push_back({Element::kButton, rect, caption, style});
  bool pressed = false;
  if (auto it = std::find(activeCaptions_.begin(), activeCaptions_.end(), caption); it != activeCaptions_.end()) {
    // One press serves one button: with two buttons of the same caption, a single press goes to
    // the first.
    activeCaptions_.erase(it);
    pressed = true;
  }
  // A pointer press names a position of the last pass; it counts only when
  // the same caption is still there, so a changed layout takes no stray click.
  if (auto it = std::find(activeIndices_.begin(), activeIndices_.end(), index); it != activeIndices_.end()) {
    activeIndices_.erase(it);
    // If a label was inserted ahead, index 2 may now be another button; its caption then differs
    // from last_[2] and the press is lost.
    if (index < last_.size() && last_[index].kind == Element::kButton && last_[index].text == caption) pressed = true;
  }
  return pressed;
}

void GuiSystem::label(const glm::vec4& rect, const std::string& text, const GUIStyle& style) {
  current_.push_back({Element::kLabel, rect, text, style});
}

}  // namespace fe

namespace {
// The initializer runs for its side effect, registering the factory that makes a World's
// GuiSystem.
[[maybe_unused]] const bool kGuiSystemRegistered =
    fe::RegisterSystemFactory([](fe::World&) { return std::make_unique<fe::GuiSystem>(); });
}
