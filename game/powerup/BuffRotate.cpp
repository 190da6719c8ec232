/*
 * Spins a pickup and measures its distance to the player's runner or boat each frame. Start picks
 * the course, and with it the target and the reach; Update then ends the pickup in one of three
 * ways: passed by, blocked by the shield, or collected. A collected one runs the skill at its
 * buttonIndex on the boat screen or on the runner course's manager.
 */
#include "game/powerup/BuffRotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/endless/RoadPointMove.h"
#include "game/host/FreeRunnerTarget.h"
#include "game/host/WaitFunc.h"
#include "game/powerup/ImageBootUIPage.h"
#include "game/powerup/S10BuffManager.h"

namespace {
// The owner's skill at `index` (its button's), run on the owner itself.
template <class Owner>
void RunSkill(Owner& owner, int index) {
  // An index outside the list, or an empty entry, does nothing.
  const auto& skills = owner.allSkills;
  if (index >= 0 && static_cast<size_t>(index) < skills.size() && skills[static_cast<size_t>(index)])
    skills[static_cast<size_t>(index)](owner);
}
}  // namespace

bool BuffRotate::IsBoatCourse(const std::string& sceneName) {
  return sceneName == "S7_BoatOld" || sceneName.find("S8_") != std::string::npos;
}

void BuffRotate::Start() {
  isS7S8 = IsBoatCourse(fe::SceneManager::Get().activeSceneName());
  if (isS7S8) {
    if (RoadPointMove* follower = RoadPointMove::instance.get()) targetPlayer.reset(&follower->gameObject());
  } else {
    if (FreeRunnerTarget* runner = FreeRunnerTarget::instance.get()) targetPlayer.reset(&runner->gameObject());
    // The boat course keeps the default reach of 0.25.
    activeDis = kRunnerReach;
  }
}

void BuffRotate::Vanish() {
  done_ = true;
  fe::Destroy(&gameObject());
}

void BuffRotate::ReplaceLater() {
  // The parent is read now, while the pickup still exists, so callers run this before Vanish.
  fe::SceneObject* spot = gameObject().parent();
  if (!spot) return;
  // The pickup itself is gone by then: the spot it stood on owns the call.
  WaitFunc::Wait(*spot, kReplaceSeconds, [](fe::SceneObject& at) {
    if (S10BuffManager::instance) S10BuffManager::instance->AddBuffItems(&at);
  });
}

void BuffRotate::UseSkills() {
  if (isS7S8) {
    if (ImageBootUIPage* screen = ImageBootUIPage::current()) RunSkill(*screen, buttonIndex);
    return;
  }
  if (S10BuffManager* manager = S10BuffManager::instance.get()) RunSkill(*manager, buttonIndex);
  ReplaceLater();
}

void BuffRotate::Update() {
  // Keeps a pickup that has already ended from ending twice, should another Update reach it.
  if (done_) return;
  fe::Transform& tr = transform();
  tr.setLocalRotation(tr.localRotation() *
                      glm::angleAxis(glm::radians(rotationSpeed * fe::Time::deltaTime()), glm::vec3(0, 1, 0)));
  const fe::SceneObject* target = targetPlayer.get();
  if (!target) {
    if (!noTargetLogged_) fe::log::From(*this, "no player to measure against; the pickup only spins");
    noTargetLogged_ = true;
    return;
  }
  const float d = glm::length(tr.position() - target->transform().position());
  // A runner (reach 1.25) counts as near below 6.25: one that comes to 4 and is later at 7 has
  // passed by, while one that never came below 6.25 leaves the pickup waiting.
  if (d < activeDis + kNearMargin) {
    nearItem = true;
  } else if (nearItem) {
    // Came near and went away again: passed by.
    ReplaceLater();
    Vanish();
    return;
  }
  if (d >= activeDis) return;
  ImageBootUIPage* screen = ImageBootUIPage::current();
  // Slots 1, 3 and 5 are the harder power-ups in both courses' skill tables, though in a different
  // order. Blocking one uses up the shield, and the pickup's own skill never starts.
  if (screen && screen->isInvincible && Hostile(buttonIndex)) {
    if (isS7S8) {
      screen->UseInvincible();
    } else {
      if (S10BuffManager::instance) S10BuffManager::instance->UseInvincible();
      ReplaceLater();
    }
  } else {
    UseSkills();
  }
  Vanish();
}

FE_REGISTER(BuffRotate) {
  t.Field("rotationSpeed", &BuffRotate::rotationSpeed).Field("buttonIndex", &BuffRotate::buttonIndex);
}
