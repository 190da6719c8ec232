/*
 * Turns pointer moves, presses and releases into hover state, widget actions and input reports by
 * hit-testing the stored frame. Down gives each press one taker: a GUI button first, then an open
 * dropdown list, then the element under the pointer. guiPressed_ and state_.pressed carry that
 * choice to Up, which completes the press only where it began, so the two calls go in pairs.
 */
#include "engine/platform/PointerInput.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Gui.h"

namespace fe {
namespace {
// A blocking image passes the pointer to the nearest ancestor that handles it.
SceneObject* handlerFor(SceneObject* o) {
  for (; o; o = o->parent())
    if (o->GetComponent<Button>() || o->GetComponent<PointerHandler>() || o->GetComponent<Slider>() ||
        o->GetComponent<Dropdown>())
      return o;
  return nullptr;
}
SceneObject* handlerAt(const UiFrame& f, glm::vec2 px, int* option = nullptr) {
  const UiTarget* t = HitTarget(f, px);
  if (option) *option = t ? t->option : -1;
  return t ? handlerFor(t->object.get()) : nullptr;
}
void announce(World& w, UserInput::Kind kind, std::string name) {
  w.input().ReportUserInput({kind, std::move(name), 0});
}
}  // namespace

void PointerInput::Move(glm::vec2 px) {
  state_.hovered.reset(handlerAt(frame_, px));
  // Follows the pressed object, not the hovered one, so a drag goes on after the pointer leaves
  // the slider.
  dragSlider(px);
}

bool PointerInput::Down(glm::vec2 px) {
  // The GUI pass draws over the UI, so it is asked first.
  if (auto* gui = GuiSystem::Of(world_)) {
    guiPressed_ = gui->ButtonAt(px);
    if (guiPressed_ >= 0) return true;
  }
  // A target without a handler still keeps the press from the 3D view.
  const bool onUi = HitTarget(frame_, px) != nullptr;
  int option = -1;
  SceneObject* target = handlerAt(frame_, px, &option);
  if (auto* open = state_.openDropdown.get()) {
    // An open list takes the next press: a choice, or a press elsewhere that
    // only closes it.
    state_.openDropdown.reset();
    if (target == &open->gameObject() && option >= 0) open->Select(option);
    // Leaves before `pressed` is set; otherwise the matching Up would click the dropdown and
    // reopen its list.
    return true;
  }
  state_.pressed.reset(target);
  if (!target) return onUi;
  if (auto* h = target->GetComponent<PointerHandler>(); h && h->PointerDown())
    announce(world_, UserInput::Kind::PointerDown, target->path());
  dragSlider(px);
  return true;
}

void PointerInput::Up(glm::vec2 px) {
  if (guiPressed_ >= 0) {
    auto* gui = GuiSystem::Of(world_);
    if (gui && gui->ButtonAt(px) == guiPressed_) {
      const auto index = static_cast<size_t>(guiPressed_);
      gui->PressElement(index);
      announce(world_, UserInput::Kind::GuiPress, gui->lastPass()[index].text);
    }
    guiPressed_ = -1;
    return;
  }
  SceneObject* pressed = state_.pressed.get();
  state_.pressed.reset();
  if (!pressed) return;
  // Comes before the release position is checked, so a handler that was pressed gets its PointerUp
  // wherever the pointer ends.
  if (auto* h = pressed->GetComponent<PointerHandler>(); h && h->isPressed()) {
    h->PointerUp();
    announce(world_, UserInput::Kind::PointerUp, pressed->path());
  }
  if (handlerAt(frame_, px) != pressed) return;  // released elsewhere: no click
  if (auto* b = pressed->GetComponent<Button>()) {
    std::string path = pressed->path();  // before the click's handlers run
    if (b->Click()) announce(world_, UserInput::Kind::Click, std::move(path));
  }
  if (auto* d = pressed->GetComponent<Dropdown>(); d && d->isActiveAndEnabled() && !d->options.empty())
    state_.openDropdown.reset(d);
}

void PointerInput::dragSlider(glm::vec2 px) {
  SceneObject* o = state_.pressed.get();
  auto* s = o ? o->GetComponent<Slider>() : nullptr;
  if (!s || !s->isActiveAndEnabled()) return;
  for (auto& t : frame_.targets)
    if (t.object == o && t.px.z > 0) {
      // With the slider at x 100 and 200 wide, a pointer at 150 gives u = 0.25, so a range of 0 to
      // 10 yields 2.5; beyond either end the value stops at the limit.
      const float u = std::clamp((px.x - t.px.x) / t.px.z, 0.f, 1.f);
      s->setValue(s->minValue + u * (s->maxValue - s->minValue));
      return;
    }
}

}  // namespace fe
