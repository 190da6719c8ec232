/*
 * Switches one runner between its character models and keeps the matching animator at hand. Awake
 * collects the animators, ShowModel and ShowNext set showIndex, and Activate applies it to the
 * models and to the animator. Awake must come before Activate, which otherwise finds no animator
 * to hand out.
 */
#include "game/course/RoleManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "game/course/GroundSnap.h"
#include "game/course/PlayerRunner.h"
#include "game/host/MachineType.h"
#include "game/host/PlayerData.h"

void RoleManager::Awake() {
  animators.clear();
  for (auto& m : models) {
    fe::Animator* a = m ? m->GetComponent<fe::Animator>() : nullptr;
    if (m && !a) a = m->GetComponentInChildren<fe::Animator>(true);
    // Added even when null, so that animators[i] always belongs to models[i].
    animators.emplace_back(a);
  }
  animator = animators.empty() ? fe::Ref<fe::Animator>() : animators[0];
}

void RoleManager::Start() {
  const fe::SceneObject* parent = gameObject().parent();
  if (parent && parent->name() == kPlayerRunnerName && animator) animator->SetFloat("Speed", 0);
}

void RoleManager::Update() { SnapToGround(transform()); }

int RoleManager::ModelIndexFor(const UserData& ud) {
  // Any sex text other than "1", an empty one included, takes the second pair: such a user on
  // another machine than the treadmill gets 2 + 1 = 3.
  int index = TextOf(ud.sex) == "1" ? 0 : 2;
  if (MachineNamed(TextOf(ud.machineTypeIndex)) != Machine::Treadmill) index += 1;
  return index;
}

void RoleManager::Activate() {
  for (size_t i = 0; i < models.size(); ++i)
    if (models[i]) models[i]->SetActive(static_cast<int>(i) == showIndex);
  animator = showIndex < static_cast<int>(animators.size()) ? animators[showIndex] : fe::Ref<fe::Animator>();
}

void RoleManager::ShowModel(int modelIndex) {
  if (modelIndex < 0 || modelIndex >= static_cast<int>(models.size())) {
    fe::log::Fromf(*this, "no model {} (it has {})", modelIndex, models.size());
    return;
  }
  showIndex = modelIndex;
  Activate();
}

void RoleManager::ShowNext() {
  if (models.empty()) {
    fe::log::From(*this, "no models to show");
    return;
  }
  showIndex = (showIndex + 1 >= static_cast<int>(models.size()) || showIndex < 0) ? 0 : showIndex + 1;
  Activate();
  if (!PlayerData::userData) PlayerData::userData = std::make_shared<UserData>();
  // Keeps the machine type in step with the numbering in ModelIndexFor: index 2 gives "1" and
  // index 3 gives "2".
  PlayerData::userData->machineTypeIndex = std::to_string(showIndex % 2 + 1);
}

FE_REGISTER(RoleManager) {
  t.Field("models", &RoleManager::models).Field("showIndex", &RoleManager::showIndex);
  t.Method("ShowNext", &RoleManager::ShowNext);
}
