/*
 * Runs the runner course's power-ups one at a time and places the pickups that trigger them. Each
 * start in StartSkill clears the previous skill, sends a fixed resistance level and arms one
 * timer, whose end hides the effect and sends the base level. buffTime and the names given to the
 * power-up screen feed its countdown panel. The shield flag itself lives on that screen, not here.
 */
#include "game/powerup/S10BuffManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "game/endless/PlaceCopy.h"
#include "game/host/PlayerData.h"
#include "game/host/WaitFunc.h"
#include "game/powerup/PowerUpSound.h"
#include "game/powerup/SendResistance.h"
#include "game/workout/PowerUpScreen.h"

StaticRef<S10BuffManager> S10BuffManager::instance{"S10BuffManager::instance"};

// The rows of kSkills fill these fields by position, so moving a field here changes the meaning of
// a table column.
struct S10BuffManager::Skill {
  int effect;         // index of buffs
  const char* level;  // resistance sent at the start
  float duration;     // seconds
  int timer;          // which sequenceSkill field (1-6) ends it
  const char* name;   // panel texts
  const char* info;
  bool shield;
  const char* sound;  // clip of content/audio
};

// In allSkills order: light, slow, speed, ice, shield, heavy.
const std::array<S10BuffManager::Skill, 6> S10BuffManager::kSkills{{
    {1, "10", 90, 3, "助力器:", "阻力减少20%", false, "powerup_light"},
    {2, "40", 60, 2, "减速带:", "阻力增加10%", false, "powerup_slow"},
    {0, "20", 60, 1, "加速带:", "阻力减少10%", false, "powerup_speed"},
    {3, "50", 30, 4, "龙卷风:", "增加阻力20%", false, "powerup_ice"},
    {4, "0", 60, 5, "防护罩:", "无阻力前进", true, "powerup_shield"},
    {5, "100", 3, 6, "干扰墨汁:", "阻力最大值惩罚", false, "powerup_heavy"},
}};

namespace {
using powerup::SendResistance;

// False before the first reading or when its resistance is not a whole number.
bool ResistanceParses() { return PlayerData::stageBean && ParseInt(PlayerData::stageBean->resistance).has_value(); }
}  // namespace

// Slots count from 1 and follow the field names, not the table order: light, the first row, uses
// slot 3. A slot outside 1 to 6 would read past the array.
fe::Sequence& S10BuffManager::Timer(int slot) {
  fe::Sequence* slots[] = {&sequenceSkill1, &sequenceSkill2, &sequenceSkill3,
                           &sequenceSkill4, &sequenceSkill5, &sequenceSkill6};
  return *slots[slot - 1];
}

void S10BuffManager::Awake() {
  instance.reset(this);
  allSkills.clear();
  for (const Skill& skill : kSkills)
    allSkills.emplace_back([&skill](S10BuffManager& manager) { manager.StartSkill(skill); });
}

void S10BuffManager::Start() {
  // An unset spot arrives as null and is skipped by AddBuffItems.
  for (auto& spot : allCubes) AddBuffItems(spot.get());
}

void S10BuffManager::AddBuffItems(fe::SceneObject* tr) {
  if (!tr) return;
  if (allBuffItems.empty()) {
    if (!noTemplatesLogged) fe::log::From(*this, "no pickup templates (allBuffItems); no pickups are placed");
    // Start comes here once for each spot, so the message is limited to one.
    noTemplatesLogged = true;
    return;
  }
  PlaceRandomCopy(allBuffItems, tr, true);
}

void S10BuffManager::HideEffects() {
  for (auto& effect : buffs)
    if (effect) effect->SetActive(false);
}

void S10BuffManager::KillAllSkill() {
  // Kills all six slots, since which one is running is not recorded.
  for (int slot = 1; slot <= 6; ++slot) Timer(slot).Kill();
}

void S10BuffManager::StartSkill(const Skill& skill) {
  // The old timer has to go first, or its end would send 30 in the middle of the new skill. Light
  // started at 0 s would end at 90 s; slow started at 20 s cancels that, sends 40 and ends at 80
  // s.
  KillAllSkill();
  HideEffects();
  // A missing effect object leaves this empty, and the skill runs without a picture.
  fe::Ref<fe::SceneObject> effect =
      static_cast<size_t>(skill.effect) < buffs.size() ? buffs[static_cast<size_t>(skill.effect)] : nullptr;
  if (effect) effect->SetActive(true);
  PowerUpScreen* screen = PowerUpScreen::instance.get();
  if (skill.shield) {
    // The shield sends its level without looking at the reading; the others send theirs only when
    // the current resistance parses, though their effect and timer start either way.
    SendResistance(skill.level);
    if (screen) screen->SetInvincible(true);
  } else if (ResistanceParses()) {
    SendResistance(skill.level);
  }
  Timer(skill.timer) = WaitFunc::Wait(*this, skill.duration, [effect](S10BuffManager&) {
    if (effect) effect->SetActive(false);
    SendResistance(kBaseResistance);
  });
  // Set to the same moment the timer ends, as the panel counts down from this value and not from
  // the timer.
  buffTime = fe::Time::time() + skill.duration;
  if (screen) screen->NamePowerUp(skill.name, skill.info);
  PlayPowerUpSound(skill.sound);
}

void S10BuffManager::SkillLight() { StartSkill(kSkills[0]); }
void S10BuffManager::SkillSlow() { StartSkill(kSkills[1]); }
void S10BuffManager::SkillSpeed() { StartSkill(kSkills[2]); }
void S10BuffManager::SkillIce() { StartSkill(kSkills[3]); }
void S10BuffManager::SkillInvincible() { StartSkill(kSkills[4]); }
void S10BuffManager::SkillHeavy() { StartSkill(kSkills[5]); }

void S10BuffManager::UseInvincible() {
  // The killed timer will not run its end step, so hiding the effect and sending the base level
  // are done here instead.
  KillAllSkill();
  HideEffects();
  if (PowerUpScreen* screen = PowerUpScreen::instance.get()) screen->SetInvincible(false);
  SendResistance(kBaseResistance);
}

FE_REGISTER(S10BuffManager) {
  t.Field("allCubes", &S10BuffManager::allCubes)
      .Field("allBuffItems", &S10BuffManager::allBuffItems)
      .Field("buffs", &S10BuffManager::buffs)
      .Method("SkillLight", &S10BuffManager::SkillLight)
      .Method("SkillSlow", &S10BuffManager::SkillSlow)
      .Method("SkillSpeed", &S10BuffManager::SkillSpeed)
      .Method("SkillIce", &S10BuffManager::SkillIce)
      .Method("SkillInvincible", &S10BuffManager::SkillInvincible)
      .Method("SkillHeavy", &S10BuffManager::SkillHeavy)
      .Method("UseInvincible", &S10BuffManager::UseInvincible)
      .Method("KillAllSkill", &S10BuffManager::KillAllSkill);
}
