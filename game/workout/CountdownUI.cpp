/*
 * Counts down on the game clock and then sets the race going. OnEnable fixes the end time, and
 * Update rewrites the number and the matching text until that time has come. The final frame
 * invokes the runners' event, then the start button's click event, and hides the object.
 */
#include "game/workout/CountdownUI.h"

#include <cmath>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "game/host/PlayerData.h"
#include "game/workout/MainUI.h"

namespace {
constexpr float kCountSeconds = 4.f;
const char* const kMatching[] = {"正在匹配玩家.", "正在匹配玩家..", "正在匹配玩家..."};
}  // namespace

// An end time is stored rather than a remainder, so enabling the object again starts a full count.
void CountdownUI::OnEnable() { timer = fe::Time::time() + kCountSeconds; }

void CountdownUI::Update() {
  const float now = fe::Time::time();
  if (timer > now) {
    // The cast drops the fraction: 3.98 s left shows 3, and the last second shows 0.
    if (textNum) textNum->text = std::to_string(static_cast<int>(timer - now));
    // The dots follow the clock's fraction of a second: a third each.
    const int k = std::min(2, static_cast<int>(3.f * (now - std::floor(now))));
    if (textContent) textContent->text = kMatching[k];
    return;
  }
  if (!PlayerData::allRobotRun.empty()) PlayerData::allRobotRun.Invoke(true);
  // Goes through the click event, so whatever MainUI wired to the button runs as if it had been
  // pressed.
  if (MainUI::_this && MainUI::_this->buttonStart) MainUI::_this->buttonStart->onClick.Invoke();
  // Without this the finished branch would run again on the next frame and press start again.
  gameObject().SetActive(false);
}

FE_REGISTER(CountdownUI) { t.Field("textNum", &CountdownUI::textNum).Field("textContent", &CountdownUI::textContent); }
