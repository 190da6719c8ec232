/*
 * Every tenth frame on a resistance machine, the cart's pitch becomes a stepped level, passed on
 * as text when it differs from the last one.
 */
#include "game/course/SlopeTools.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "game/course/PlayerRunner.h"
#include "game/host/MachineType.h"
#include "game/workout/MainUI.h"

float SlopeTools::FixedEulerAngles(float x) {
  if (x > 180.f) x = 360.f - x;
  return x <= 0.f ? 0.f : x;
}

int SlopeTools::LevelFor(float pitchDegrees) {
  // A pitch of 352 folds to 8, and 8 * 2 / 10 = 1.6 floors to 1, giving level 10; 4.9 gives 0.
  return static_cast<int>(std::floor(FixedEulerAngles(pitchDegrees) * 2.f / 10.f)) * 10;
}

void SlopeTools::Start() { dollyCart1 = FindPlayerCart(); }

void SlopeTools::Update() {
  if (fe::Time::frameCount() % 10 != 0) return;
  if (!OnMachine(Machine::Resistance) || !dollyCart1) return;
  const int level = LevelFor(dollyCart1->transform().localEulerAngles().x);
  // The stored level starts at 0, so nothing is sent until the slope first reaches 5 degrees.
  if (static_cast<float>(level) == lastEulerAngles) return;
  lastEulerAngles = static_cast<float>(level);
  if (MainUI::_this) MainUI::_this->setResistance(std::to_string(level));
}

FE_REGISTER(SlopeTools) { t.Field("dollyCart1", &SlopeTools::dollyCart1); }
