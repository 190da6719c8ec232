#include "game/course/SlopeTools.h"

#include <cmath>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/host/PlayerData.h"
#include "game/workout/MainUI.h"

float SlopeTools::FixedEulerAngles(float x) {
  if (x > 180.f) x = 360.f - x;
  return x <= 0.f ? 0.f : x;
}

int SlopeTools::LevelFor(float pitchDegrees) {
  return static_cast<int>(std::floor(FixedEulerAngles(pitchDegrees) * 2.f / 10.f)) * 10;
}

void SlopeTools::Start() {
  if (auto* go = fe::World::Get().activeScene().FindActive("DollyCart1")) dollyCart1 = go->GetComponent<fe::PathCart>();
}

void SlopeTools::Update() {
  if (fe::Time::frameCount() % 10 != 0) return;
  const auto& user = PlayerData::userData;
  if (!user || TextOf(user->machineTypeIndex) != "2" || !dollyCart1) return;
  const int level = LevelFor(dollyCart1->transform().localEulerAngles().x);
  if (static_cast<float>(level) == lastEulerAngles) return;
  lastEulerAngles = static_cast<float>(level);
  if (MainUI::_this) MainUI::_this->setResistance(std::to_string(level));
}

FE_REGISTER(SlopeTools) { t.Field("dollyCart1", &SlopeTools::dollyCart1); }
