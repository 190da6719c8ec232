#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/state/StaticState.h"

// The runner course's power-ups: each sets the machine's resistance to its
// own level for its own time, shows its effect object and names itself on
// the power-up panel; at its end the resistance goes back to the base 30.
// One runs at a time: a new one cuts the running one short. The manager also
// lays the course's pickups out at its spots and replaces used ones.
class S10BuffManager : public fe::Component {
 public:
  static StaticRef<S10BuffManager> instance;
  static constexpr const char* kBaseResistance = "30";

  std::vector<fe::Ref<fe::SceneObject>> allCubes;
  std::vector<fe::Ref<fe::SceneObject>> allBuffItems;
  std::vector<fe::Ref<fe::SceneObject>> buffs;
  // Each is handed the manager it runs on, so none holds a link to it.
  std::vector<std::function<void(S10BuffManager&)>> allSkills;
  float buffTime = 0;
  fe::Sequence sequenceSkill1{nullptr}, sequenceSkill2{nullptr}, sequenceSkill3{nullptr}, sequenceSkill4{nullptr},
      sequenceSkill5{nullptr}, sequenceSkill6{nullptr};

  // A random pickup of allBuffItems, standing on `tr`.
  void AddBuffItems(fe::SceneObject* tr);
  void SkillLight();
  void SkillSlow();
  void SkillSpeed();
  void SkillIce();
  void SkillInvincible();
  void SkillHeavy();
  void UseInvincible();
  void KillAllSkill();

  void Awake() override;
  void Start() override;

 private:
  struct Skill;
  static const std::array<Skill, 6> kSkills;
  bool noTemplatesLogged = false;

  void StartSkill(const Skill& skill);
  void HideEffects();
  fe::Sequence& Timer(int slot);
};
