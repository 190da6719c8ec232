#pragma once
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/host/Records.h"

// The model selector of one runner: shows one of its alternative character
// models, hands out that model's animator, and keeps the shown model
// standing on the ground below it.
// Model numbering: 0 sex "1" on machine type "1", 1 sex "1" on another
// type, 2 the other sex on type "1", 3 the other sex on another type; an
// even index means machine type "1".
class RoleManager : public fe::Component {
 public:
  std::vector<fe::Ref<fe::SceneObject>> models;
  std::vector<fe::Ref<fe::Animator>> animators;
  int showIndex = 0;
  fe::Ref<fe::Animator> animator;

  // An index outside `models` is logged and changes nothing.
  void ShowModel(int modelIndex);
  // The next model, wrapping, and the shared machine type to match it.
  void ShowNext();
  // The model a user's runner wears: by sex and machine type, as numbered above.
  static int ModelIndexFor(const UserData& ud);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Activate();
};
