#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "game/host/Records.h"

// What the receiver hands the player's runner: the machine's speed and the
// user's record. The course's runner (CharacterControl) implements it, so the
// host layer links the runner without knowing the course subsystem.
class RunnerTarget : public fe::Component {
 public:
  virtual void SetSpeed(float kmh) = 0;
  virtual void SetUserData(const std::shared_ptr<UserData>& ud) = 0;
  // A computer runner racing the user, not the user's own runner.
  virtual bool robot() const { return false; }
};
