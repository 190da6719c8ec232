#include "game/course/RoleManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"
#include "game/course/PlayerRunner.h"
#include "game/host/PlayerData.h"

void RoleManager::Awake() {
  animators.clear();
  for (auto& m : models) {
    fe::Animator* a = m ? m->GetComponent<fe::Animator>() : nullptr;
    if (m && !a) a = m->GetComponentInChildren<fe::Animator>(true);
    animators.emplace_back(a);
  }
  animator = animators.empty() ? fe::Ref<fe::Animator>() : animators[0];
}

void RoleManager::Start() {
  const fe::SceneObject* parent = gameObject().parent();
  if (parent && parent->name() == kPlayerRunnerName && animator) animator->SetFloat("Speed", 0);
}

void RoleManager::Update() {
  // Stand on whatever lies below along our own up axis; the runner's own
  // colliders sit on the layer ray casts skip.
  fe::Transform& tr = transform();
  const glm::vec3 up = tr.up();
  fe::RaycastHit hit;
  if (!fe::Physics::Raycast(tr.position() + up, -up, hit)) return;
  glm::vec3 p = tr.position();
  if (p.y == hit.point.y) return;  // already standing there: leave the model's tree clean
  p.y = hit.point.y;
  tr.setPosition(p);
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
  PlayerData::userData->machineTypeIndex = std::to_string(showIndex % 2 + 1);
}

FE_REGISTER(RoleManager) {
  t.Field("models", &RoleManager::models).Field("showIndex", &RoleManager::showIndex);
  t.Method("ShowNext", &RoleManager::ShowNext);
}
