#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

// The four-second overlay before a race. Showing its object starts a count;
// at the end it starts the computer runners, presses the workout screen's
// start button and hides itself. Hiding it mid-way cancels the count. It
// speaks of matching players only where computer runners race.
class CountdownUI : public fe::Component {
 public:
  fe::Ref<fe::Text> textNum;
  fe::Ref<fe::Text> textContent;

  void OnEnable() override;
  void Update() override;

 private:
  float timer = 0;  // game clock at which the count ends
  // Whether computer runners race, looked up once a showing (its first
  // frame, when the course has shown them).
  std::optional<bool> rivals;
  int said_ = 0;  // the number last said
};
