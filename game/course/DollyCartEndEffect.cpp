/*
 * Runs the end of a race in two stages from Update. First the machine's reading is compared with
 * the target; once it is close, SetEndPoint puts the marker's cart ahead of the player's and Show
 * reveals it, with isShow keeping Update from doing so twice. From then on only the two carts'
 * track positions count, and Finish runs when they meet.
 */
#include "game/course/DollyCartEndEffect.h"

#include <cstdlib>

#include "engine/audio/SoundCues.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "game/course/CharacterControl.h"
#include "game/course/PlayerRunner.h"
#include "game/host/PlayerData.h"
#include "game/host/WorkoutLog.h"
#include "game/workout/MainUI.h"
#include "game/workout/RankPage.h"

StaticRef<DollyCartEndEffect> DollyCartEndEffect::_this{"DollyCartEndEffect::_this"};

namespace {
// The marker goes this far ahead of the runner, and shows once the remaining
// distance is under the same figure.
constexpr int kWindow = 30;
constexpr float kAhead = 30.f;
constexpr float kReach = 1.0f;

CharacterControl* RunnerOf(const fe::Ref<fe::PathCart>& cart) {
  return cart ? cart->GetComponent<CharacterControl>() : nullptr;
}
}  // namespace

void DollyCartEndEffect::Awake() { _this = this; }

void DollyCartEndEffect::OnDestroy() {
  // Clears the slot only if it still holds this instance, so one that has since taken it over in
  // its own Awake stays reachable.
  if (_this.get() == this) _this.reset();
}

void DollyCartEndEffect::Start() { dollyCart1 = FindPlayerCart(); }

void DollyCartEndEffect::Update() {
  const auto& info = PlayerData::sceneInfo;
  if (!info || !info->endPoint || !animator) return;
  if (!isShow) {
    const auto& reading = PlayerData::stageBean;
    const auto distance = reading ? ParseInt(reading->distance) : std::nullopt;
    if (!distance) return;
    const long long d = static_cast<long long>(*distance) - info->pointDistance;
    // With a target of 1000, a reading of 970 is still too early (30) and 971 shows the marker
    // (29).
    if (std::llabs(d) < kWindow) {
      isShow = true;
      SetEndPoint();
      Show(true);
    }
    if (!isShow) return;
  }
  if (!dollyCart1 || !pathCart) return;
  const auto* ui = MainUI::_this.get();
  const bool dialogOpen = ui && ui->dialogExitRank && ui->dialogExitRank->activeSelf();
  // The dialog that Finish opens also holds it back on later frames, while the runner is still
  // within reach of the marker.
  if (std::abs(dollyCart1->position.get() - pathCart->position.get()) < kReach && !dialogOpen) Finish();
}

void DollyCartEndEffect::Finish() {
  PlayEffect();
  if (WorkoutLog* log = WorkoutLog::Get()) log->Finished(PlayerData::racePlace);
  fe::PlayCue("finish");
  MainUI* ui = MainUI::_this.get();
  if (ui) {
    ui->pauseMachine();
    if (ui->dialogExitRank) ui->dialogExitRank->SetActive(true);
    if (ui->rankPage) ui->rankPage->gameObject().SetActive(true);
  }
  // Must follow the opening of the dialog: Ghost takes this stop for a finish, and shows its
  // result, only if dialogExitRank is already active.
  PlayerData::allRobotRun.Invoke(false);
  if (auto* runner = RunnerOf(dollyCart1)) {
    runner->SetSpeed(0);
    if (auto* anim = runner->GetAnimator()) anim->SetBool("Win", true);
  }
}

void DollyCartEndEffect::SetEndPoint() {
  const auto& info = PlayerData::sceneInfo;
  if (!info || !info->endPoint || !pathCart || !dollyCart1) return;
  const auto* runner = RunnerOf(dollyCart1);
  // A reversed runner moves toward lower positions: from 100 its marker goes to 70, not 130.
  const float ahead = runner && runner->runReverse ? -kAhead : kAhead;
  pathCart->SetPosition(dollyCart1->position.get() + ahead);
}

void DollyCartEndEffect::SetEndPointTest() { SetEndPoint(); }

// Either way the marker is reset to closed with the fireworks off; PlayEffect turns both on.
void DollyCartEndEffect::Show(bool s) {
  if (yanhua) yanhua->SetActive(false);
  if (animator) {
    animator->SetBool("Open", false);
    animator->gameObject().SetActive(s);
  }
}

void DollyCartEndEffect::PlayEffect() {
  if (animator) animator->SetBool("Open", true);
  if (yanhua) yanhua->SetActive(true);
}

FE_REGISTER(DollyCartEndEffect) {
  t.Field("pathCart", &DollyCartEndEffect::pathCart)
      .Field("animator", &DollyCartEndEffect::animator)
      .Field("yanhua", &DollyCartEndEffect::yanhua);
  t.Method("SetEndPoint", &DollyCartEndEffect::SetEndPoint)
      .Method("SetEndPointTest", &DollyCartEndEffect::SetEndPointTest)
      .Method("PlayEffect", &DollyCartEndEffect::PlayEffect);
}
