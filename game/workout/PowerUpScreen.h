#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/host/Records.h"
#include "game/state/StaticState.h"

// The power-up screen of the endless scenes, as the layers below it see it:
// the workout screen fills its reading labels, the route follower copies its
// pickup templates and the runner course's power-ups name themselves on its
// panel and raise its shield. The screen (ImageBootUIPage) implements it and
// registers itself as it wakes; scenes without one leave `instance` empty.
class PowerUpScreen : public fe::Component {
 public:
  static StaticRef<PowerUpScreen> instance;

  // The pickup templates that new road tiles draw from.
  std::vector<fe::Ref<fe::SceneObject>> buffItems;

  // One live reading; `timeText` is what the workout screen's clock shows.
  virtual void ShowReading(const StageBean& reading, const std::string& timeText) = 0;
  // The power-up panel's name and what it does.
  virtual void NamePowerUp(const std::string& name, const std::string& info) = 0;
  // The shield flag the hostile power-ups test.
  virtual void SetInvincible(bool on) = 0;
};
