#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/path/PathCart.h"

// On a resistance machine (machine type "2") the track's steepness under the
// player's runner becomes the machine's resistance: every 5 degrees of climb
// or descent add 10. A level is sent only when it changes.
class SlopeTools : public fe::Component {
 public:
  fe::Ref<fe::PathCart> dollyCart1;

  // Euler degrees to a steepness that ignores the direction: above 180 counts
  // as 360 - x, and nothing below 0.
  static float FixedEulerAngles(float x);
  // The resistance level for a pitch in degrees (0, 10, 20, ...).
  static int LevelFor(float pitchDegrees);

  void Start() override;
  void Update() override;

 private:
  float lastEulerAngles = 0;
};
