#pragma once
#include <glm/glm.hpp>

#include "engine/render/UiLayout.h"

namespace fe {

class World;

// Routes a mouse or a touch to the UI of the last drawn frame and to the
// immediate-mode GUI: pointer down/up on elements, clicks on buttons (a
// person's click: hidden or non-interactable buttons take none), slider drags
// and dropdown choices. Positions are window pixels from the top left.
class PointerInput {
 public:
  explicit PointerInput(World& world) : world_(world) {}

  // The layout that later pointer events are matched against.
  void SetFrame(UiFrame frame) { frame_ = std::move(frame); }
  const UiFrame& frame() const { return frame_; }
  const UiPointerState& state() const { return state_; }

  void Move(glm::vec2 px);
  // True when the UI or the GUI took the press (the 3D view should not).
  bool Down(glm::vec2 px);
  void Up(glm::vec2 px);

 private:
  void dragSlider(glm::vec2 px);

  World& world_;
  UiFrame frame_;
  UiPointerState state_;
  int guiPressed_ = -1;
};

}  // namespace fe
