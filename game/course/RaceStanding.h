#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/path/PathCart.h"
#include "engine/ui/Widgets.h"

// The player's standing in a race, beside the workout screen's readings:
// the distance left to the finish as a bar and a label ("距终点：350m"), and
// the player's place among the runners ("第3名"). Shown in a race (a course
// target with a finish, on a course with a finish line) until the result
// dialog opens, hidden otherwise.
//
// The place compares how far round its own track each runner has come, so
// runners on lanes of different lengths, or on another track altogether (the
// lagoon's islands trail), are ranked fairly.
class RaceStanding : public fe::Component {
 public:
  fe::Ref<fe::SceneObject> panel;    // shown and hidden
  fe::Ref<fe::Text> textPlace;       // "第3名"
  fe::Ref<fe::Text> textLeft;        // "距终点：350m"
  fe::Ref<fe::RectTransform> barBG;  // the bar's full length
  fe::Ref<fe::RectTransform> barFill;

  void Start() override;
  void Update() override;

  int place() const { return place_; }
  // How far the bar is filled, 0 to 1.
  float done() const { return done_; }

 private:
  struct Runner {
    fe::Ref<fe::PathCart> cart;
    bool player = false;
    float last = 0;
    float laps = 0;  // the way come so far, in laps of its own track
  };
  std::vector<Runner> runners_;
  int place_ = 1;
  float done_ = 0;

  void Follow(Runner& r);
};
