#include "game/workout/CountdownUI.h"

#include <cmath>
#include <string>

#include "engine/audio/SoundCues.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "game/host/PlayerData.h"
#include "game/host/RunnerTarget.h"
#include "game/workout/MainUI.h"

namespace {
constexpr float kCountSeconds = 4.f;
const char* const kMatching[] = {"正在匹配玩家.", "正在匹配玩家..", "正在匹配玩家..."};
const char* const kGetReady[] = {"准备出发.", "准备出发..", "准备出发..."};

// Computer runners standing in this race (the course shows them as the
// countdown shows): only then is there anyone to be matched with.
bool HasRivals() {
  for (const fe::SceneObject* o : fe::World::Get().activeScene().AllObjects())
    if (const auto* c = o->GetComponent<RunnerTarget>(); c && c->robot() && o->activeInHierarchy()) return true;
  return false;
}
}  // namespace

void CountdownUI::OnEnable() {
  timer = fe::Time::time() + kCountSeconds;
  rivals.reset();
  said_ = 0;
}

void CountdownUI::Update() {
  const float now = fe::Time::time();
  if (timer > now) {
    const int shown = static_cast<int>(timer - now);
    if (textNum) textNum->text = std::to_string(shown);
    // 3, 2, 1 said as each is first shown, "go" as the count ends.
    if (shown >= 1 && shown <= 3 && shown != said_) {
      said_ = shown;
      fe::PlayCue("countdown_" + std::to_string(shown));
    }
    // The dots follow the clock's fraction of a second: a third each.
    const int k = std::min(2, static_cast<int>(3.f * (now - std::floor(now))));
    if (!rivals) rivals = HasRivals();
    if (textContent) textContent->text = (*rivals ? kMatching : kGetReady)[k];
    return;
  }
  fe::PlayCue("countdown_go");
  if (!PlayerData::allRobotRun.empty()) PlayerData::allRobotRun.Invoke(true);
  if (MainUI::_this && MainUI::_this->buttonStart) MainUI::_this->buttonStart->onClick.Invoke();
  gameObject().SetActive(false);
}

FE_REGISTER(CountdownUI) { t.Field("textNum", &CountdownUI::textNum).Field("textContent", &CountdownUI::textContent); }
