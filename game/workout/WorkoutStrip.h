#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

class WorkoutDriver;

// The whole workout as a strip of bars, one per step (a ramp as a slope of
// slices), as high as its target and coloured by its zone, with a marker at
// the workout's clock.
class WorkoutStrip : public fe::Component {
 public:
  fe::Ref<fe::RectTransform> bars;    // the strip's area; the bars are made below it
  fe::Ref<fe::RectTransform> marker;  // a later sibling of `bars`, drawn over them

  void Show(const WorkoutDriver& driver);
  void Mark(double elapsed);

 private:
  std::vector<fe::Ref<fe::SceneObject>> bars_;
  double total_ = 0;
};
