#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"

// The loading page's show of progress: two sliders, a car that drives from
// its start point to its stop point at the first report and then toward its
// end point as the progress grows, and a row of trees that grow one after
// another. Each report takes effect one second after it came.
class LoadingPage : public fe::Component {
 public:
  fe::Ref<fe::Slider> slider, slider2;
  fe::Ref<fe::SceneObject> car;
  fe::Ref<fe::SceneObject> carStartPos, carStopPos, carEndPos;
  // A tree whose local scale has an x of exactly 0 has not grown yet.
  std::vector<fe::Ref<fe::SceneObject>> allTree;

  // Progress f from 0 to 1.
  void SetSliderValue(float f);
  void StartCar();
};
