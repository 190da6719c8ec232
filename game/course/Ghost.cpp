#include "game/course/Ghost.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/path/PathTrack.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/course/CharacterControl.h"
#include "game/course/PlayerRunner.h"
#include "game/host/GhostChoice.h"
#include "game/host/MachineType.h"
#include "game/host/PlayerData.h"
#include "game/host/ReceiveMobelData.h"
#include "game/host/WorkoutLog.h"
#include "game/workout/MainUI.h"

namespace {

std::optional<int> Reading(const OptText StageBean::*field) {
  return PlayerData::stageBean ? ParseInt((*PlayerData::stageBean).*field) : std::nullopt;
}

void Show(const fe::Ref<fe::Text>& label, bool shown) {
  if (label && label->gameObject().activeSelf() != shown) label->gameObject().SetActive(shown);
}

}  // namespace

void Ghost::Awake() {
  // The countdown's end starts the ghost with the computer runners; the
  // finish stops them, and then the result is told.
  PlayerData::allRobotRun.Add(*this, [](Ghost& g, bool run) { g.OnRace(run); });
}

void Ghost::Start() {
  ReceiveMobelData::actReceiveSceneInfo.Add(*this, [](Ghost& g) { g.OnSceneInfo(); });
  Hide();
}

void Ghost::Hide() {
  replay_ = GhostReplay();
  startedAt_.reset();
  if (roleManager) roleManager->gameObject().SetActive(false);
  Show(textGap, false);
  Show(textResult, false);
}

void Ghost::OnSceneInfo() {
  // A race already under way keeps its ghost.
  if (startedAt_) return;
  Hide();
  const auto& info = PlayerData::sceneInfo;
  if (!info) return;
  const std::string which = GhostChoice::For(*info);
  if (which.empty()) return;
  if (!info->endPoint) {
    fe::log::Fromf(*this, "ghost {}: this workout has no finish to race to; no ghost", which);
    return;
  }
  WorkoutLog* log = WorkoutLog::Get();
  if (!log) {
    fe::log::Fromf(*this, "ghost {}: no workout history is kept; the race runs without a ghost", which);
    return;
  }
  const std::string scene = fe::SceneManager::Get().activeSceneName();
  const auto past = log->Find(which, scene, info->pointDistance);
  if (!past) {
    fe::log::Fromf(*this, "ghost {}: no workout of {} over {}m to race; the race runs without a ghost", which, scene,
                   info->pointDistance);
    return;
  }
  if (past->distanceAt.size() < 2) {
    fe::log::Fromf(*this, "ghost {}: workout {} holds no seconds to replay; the race runs without a ghost", which,
                   past->id);
    return;
  }
  // The best before this race, taken now: by the finish the history holds
  // this very workout too.
  bestBefore_.reset();
  const auto best = which == "best" ? past : log->Find("best", scene, info->pointDistance);
  if (best && best->finished && !best->distanceAt.empty())
    bestBefore_ = static_cast<double>(best->distanceAt.size() - 1);
  replay_ = GhostReplay(past->distanceAt);
  startedUtc_ = past->startedUtc;
  finished_ = past->finished;
  fe::log::Fromf(*this, "ghost {}: workout {} of {}, {:.0f}m in {:.0f}s", which, past->id, past->startedUtc,
                 replay_.finalDistance(), replay_.duration());
  Dress();
  Show(textGap, true);
  if (textGap) textGap->text = GhostGapText(replay_, 0, 0);
  PlaceOnTrack();
}

void Ghost::Dress() {
  if (!roleManager) return;
  roleManager->gameObject().SetActive(true);
  // The user's own look: the model the player's runner wears.
  fe::SceneObject* player = fe::World::Get().activeScene().FindActive(kPlayerRunnerName);
  const auto* control = player ? player->GetComponent<CharacterControl>() : nullptr;
  int index = control && control->roleManager ? control->roleManager->showIndex : 0;
  if (!control && PlayerData::userData) index = RoleManager::ModelIndexFor(*PlayerData::userData);
  roleManager->ShowModel(index);
  const int shown = roleManager->showIndex;
  if (!looks_.count(shown)) {
    auto& parts = looks_[shown];
    const auto& models = roleManager->models;
    const auto i = static_cast<size_t>(shown);
    if (i < models.size() && models[i])
      for (auto* r : models[i]->GetComponentsInChildren<fe::MeshRenderer>(true)) parts.push_back({r, r->color.a});
  }
  applied_ = -1;
  Fade();
}

void Ghost::Fade() {
  if (!roleManager) return;
  const auto look = looks_.find(roleManager->showIndex);
  if (look == looks_.end()) return;
  // Fainter still close to the camera, as the other runners fade there: the
  // ghost standing between the camera and the user would crowd the view.
  float near = 1;
  if (const fe::Camera* camera = fe::Camera::main()) {
    const float d = glm::length(camera->transform().position() - (transform().position() + glm::vec3(0, 1, 0)));
    near = std::clamp(d / nearFade, 0.15f, 1.f);
  }
  const float a = alpha * near;
  if (std::abs(a - applied_) < 0.005f) return;
  applied_ = a;
  for (auto& part : look->second)
    if (part.renderer) part.renderer->color.a = part.alpha * a;
}

void Ghost::OnRace(bool run) {
  if (!racing()) return;
  if (run) {
    if (startedAt_) return;
    startedAt_ = fe::Time::timeAsDouble();
    fe::PathCart* player = FindPlayerCart();
    if (player && pathCart) {
      // On the track the player runs now (the lagoon picks one by machine).
      if (player->track && pathCart->track.get() != player->track.get()) pathCart->SetTrack(player->track.get());
      origin_ = player->position.get();
      playerLast_ = origin_;
      const auto* control = player->GetComponent<CharacterControl>();
      direction_ = control && control->runReverse ? -1.f : 1.f;
    }
    unitsPerMetre_ = MachineNamed(PlayerData::MachineType()) == Machine::Treadmill ? 1.f : 0.5f;
    playerTravel_ = lag_ = 0;
    playerFinished_ = false;
    lagReading_.reset();
    return;
  }
  // The finish shows the result dialog before it stops the field.
  const MainUI* ui = MainUI::_this.get();
  if (startedAt_ && ui && ui->dialogExitRank && ui->dialogExitRank->activeSelf()) {
    playerFinished_ = true;
    ShowResult();
  }
}

void Ghost::ShowResult() {
  const auto seconds = Reading(&StageBean::elapsedTime);
  if (!seconds || !textResult) return;
  const std::optional<double>& best = bestBefore_;
  const bool newBest = !best || *seconds < *best;
  textResult->text = newBest ? (best ? fmt::format("新的最佳成绩！快了 {:.0f}s", *best - *seconds) : "新的最佳成绩！")
                             : fmt::format("未破最佳成绩，慢了 {:.0f}s", *seconds - *best);
  Show(textResult, true);
  fe::log::Fromf(*this, "ghost: finished in {}s; {}", *seconds, textResult->text);
}

double Ghost::seconds() const { return startedAt_ ? std::max(0.0, fe::Time::timeAsDouble() - *startedAt_) : 0.0; }

void Ghost::PlaceOnTrack() {
  if (!pathCart) return;
  pathCart->speed = 0;
  if (!startedAt_) {
    // Beside the player on the start line until the countdown ends.
    if (fe::PathCart* player = FindPlayerCart()) {
      if (player->track && pathCart->track.get() != player->track.get()) pathCart->SetTrack(player->track.get());
      pathCart->SetPosition(player->position.get());
    }
    return;
  }
  const double metres = std::max(0.0, replay_.DistanceAt(seconds()) + lag_);
  pathCart->SetPosition(origin_ + direction_ * unitsPerMetre_ * static_cast<float>(metres));
}

void Ghost::FollowPlayer() {
  const fe::PathCart* player = FindPlayerCart();
  if (!player) return;
  float step = player->position.get() - playerLast_;
  playerLast_ = player->position.get();
  // A looped track wraps its carts round from its end to its start.
  if (const fe::PathTrack* track = player->track.get(); track && track->looped && std::abs(step) > track->length() / 2)
    step -= std::copysign(track->length(), step);
  playerTravel_ += direction_ * step / unitsPerMetre_;
  // Once a second, as the machine's distance comes; a reading's whole metres
  // are up to one short, so the lag is eased toward each new measure.
  const auto metres = Reading(&StageBean::distance);
  const auto at = Reading(&StageBean::elapsedTime);
  if (!metres || !at || *at <= 0 || at == lagReading_) return;
  const double measured = playerTravel_ - *metres;
  lag_ = lagReading_ ? lag_ + (measured - lag_) * 0.3 : measured;
  lagReading_ = at;
}

void Ghost::Update() {
  if (!racing()) return;
  if (startedAt_) FollowPlayer();
  PlaceOnTrack();
  Fade();
  if (roleManager && roleManager->animator) {
    roleManager->animator->SetFloat("Speed", static_cast<float>(replay_.SpeedAt(seconds()) * unitsPerMetre_ * 1.5));
    roleManager->animator->SetBool("Win", finished_ && startedAt_ && seconds() >= replay_.duration());
  }
  // The gap as of the newest reading: the ghost at that second of its own
  // workout, on the same clock the machine counts.
  // The gap at the finish line stays: after it the user stands still.
  if (!startedAt_ || !textGap || playerFinished_) return;
  const auto metres = Reading(&StageBean::distance);
  const auto at = Reading(&StageBean::elapsedTime);
  if (metres && at) textGap->text = GhostGapText(replay_, *metres, *at);
}

FE_REGISTER(Ghost) {
  t.Field("pathCart", &Ghost::pathCart)
      .Field("roleManager", &Ghost::roleManager)
      .Field("textGap", &Ghost::textGap)
      .Field("textResult", &Ghost::textResult)
      .Field("alpha", &Ghost::alpha)
      .Field("nearFade", &Ghost::nearFade);
}
