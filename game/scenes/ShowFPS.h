#pragma once
#include "engine/core/Component.h"

// The game's frame-rate label, "FPS: N" at the top left, from the unscaled
// frame time smoothed by a factor of 0.1 a frame (it starts at 0, so the
// first frames read high and it settles within a few dozen). F2 shows and
// hides it; `shown` is its state when the scene starts.
class ShowFPS : public fe::Component {
 public:
  bool shown = true;

  // The label's text for a smoothed frame time (halves round to even).
  static std::string LabelFor(float smoothedFrameTime);
  float smoothedFrameTime() const { return deltaTime; }

  void Update() override;
  void OnGUI() override;

 private:
  float deltaTime = 0;
};
