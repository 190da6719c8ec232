/*
 * Ranks the player against the other runners and shows the way left to the finish. Start notes
 * each cart's position, and Update adds up its movement in laps, counts who is ahead, and writes
 * the labels, the bar and PlayerData::racePlace. The place comes from the carts' movement, while
 * the bar and the distance left come from the host's stage data.
 */
#include "game/course/RaceStanding.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/path/PathTrack.h"
#include "game/course/CharacterControl.h"
#include "game/course/DollyCartEndEffect.h"
#include "game/host/PlayerData.h"
#include "game/workout/MainUI.h"

void RaceStanding::Start() {
  // The starting position is stored as the last one seen, so the first Follow counts only movement
  // made since then.
  for (auto* o : fe::World::Get().activeScene().AllObjects())
    if (auto* c = o->GetComponent<CharacterControl>(); c && c->pathCart)
      runners_.push_back({c->pathCart, !c->robot(), c->pathCart->position, 0});
}

void RaceStanding::Follow(Runner& r) {
  const fe::PathTrack* track = r.cart->track.get();
  const float length = track ? track->length() : 0;
  float step = r.cart->position - r.last;
  // Updated before the length check, so movement made without a usable track is dropped rather
  // than added later.
  r.last = r.cart->position;
  if (length <= 0) return;
  // A looped track wraps its carts round from its end to its start.
  if (track->looped && std::abs(step) > length / 2) step -= std::copysign(length, step);
  // On a looped track of length 400, going from 390 to 10 is a step of -380, corrected to 20,
  // which adds 0.05 laps.
  r.laps += step / length;
}

void RaceStanding::Update() {
  // A race: a course target with a finish, on a course that has one.
  const bool race = PlayerData::sceneInfo && PlayerData::sceneInfo->endPoint && DollyCartEndEffect::_this;
  const bool finished = MainUI::_this && MainUI::_this->dialogExitRank && MainUI::_this->dialogExitRank->activeSelf();
  if (panel) panel->SetActive(race && !finished);
  // Only the race condition stops the work, so the place and the bar keep updating behind the
  // result dialog.
  if (!race) return;

  const Runner* player = nullptr;
  for (Runner& r : runners_) {
    if (!r.cart) continue;
    Follow(r);
    if (r.player) player = &r;
  }
  // Compared only after every cart has been followed, so all laps belong to the same frame. A tie
  // doesn't cost the player a place, and without a player cart the last place stands.
  if (player) {
    place_ = 1;
    for (const Runner& r : runners_)
      if (r.cart && !r.player && r.cart->gameObject().activeInHierarchy() && r.laps > player->laps) ++place_;
  }
  const int target = std::max(0, PlayerData::sceneInfo->pointDistance);
  const int covered = PlayerData::stageBean ? ParseInt(PlayerData::stageBean->distance).value_or(0) : 0;
  // A target of 500 with 150 covered fills 0.3 of the bar; no target leaves it empty instead of
  // dividing by zero.
  done_ = target > 0 ? std::clamp(static_cast<float>(covered) / static_cast<float>(target), 0.f, 1.f) : 0;
  PlayerData::racePlace = place_;
  if (textPlace) textPlace->text = "第" + std::to_string(place_) + "名";
  // In 64 bits: a host's distance may be any 32-bit number, -2147483648 too.
  const long long left = std::max(0LL, static_cast<long long>(target) - covered);
  if (textLeft) textLeft->text = "距终点：" + std::to_string(left) + "m";
  if (barFill && barBG) barFill->size.x = barBG->size.x * done_;
}

FE_REGISTER(RaceStanding) {
  t.Field("panel", &RaceStanding::panel)
      .Field("textPlace", &RaceStanding::textPlace)
      .Field("textLeft", &RaceStanding::textLeft)
      .Field("barBG", &RaceStanding::barBG)
      .Field("barFill", &RaceStanding::barFill);
}
