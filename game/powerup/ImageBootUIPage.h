#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/workout/PowerUpScreen.h"

class RoadPointMove;

// The power-up screen of the endless scenes: its own reading labels (the
// workout screen fills them), a top bar, the goal, resistance and indulge
// controls, the boat course's six power-ups and their status icons, and the
// shield flag both courses share.
class ImageBootUIPage : public PowerUpScreen {
 public:
  // The screen of the current scene (PowerUpScreen::instance as this type).
  static ImageBootUIPage* current();

  // Indices of `buffs`, the status icons.
  enum Icon { kShieldIcon = 2, kIceIcon = 4, kInkIcon = 5, kInkIcon2 = 6, kBoosterIcon = 7 };
  static constexpr int kMinButtons = 11;
  static constexpr int kMinIcons = 8;
  static constexpr int kBackButton = 10;
  static constexpr int kBoatButton = 11;
  static constexpr float kLongSkill = 100.f;   // booster and ink, seconds
  static constexpr float kShortSkill = 3.f;    // speed and slow, seconds
  static constexpr int kSkillResistance = 20;  // booster and ink shift

  std::vector<fe::Ref<fe::Button>> buttons;
  fe::Ref<fe::SceneObject> itemEmenpty1, itemEmenpty2;
  fe::Ref<fe::Button> buttonCLMS;
  fe::Ref<fe::SceneObject> cLMSOpen, cLMSClose;
  std::vector<fe::Ref<fe::SceneObject>> buffs;
  // buffItems: in PowerUpScreen.
  fe::Ref<fe::SceneObject> pht皮划艇;
  fe::Ref<fe::SceneObject> playerTr;
  fe::Ref<RoadPointMove> roadPointMove;
  fe::Ref<fe::Text> text1_踏频, text2_阻力, text3_路程;
  fe::Ref<fe::SceneObject> topTitle;
  fe::Ref<fe::SceneObject> BG_MB;
  fe::Ref<fe::Text> titleText1_路程, titleText2_步数, titleText3_速度, titleText4_时间, titleText5_里程,
      titleText6_心率;
  // An addition beside the top bar's readings: the energy ("42卡"), which the
  // workout screen's own readings panel shows in the course scenes.
  fe::Ref<fe::Text> titleText7_燃脂;
  fe::Ref<fe::Button> topTitleOpen, topTitleClose;
  fe::Ref<fe::Button> btZLAdd阻力, btZLSub阻力;
  // Each is handed the screen it runs on, so none holds a link to it.
  std::vector<std::function<void(ImageBootUIPage&)>> allSkills;
  float skillLightEndTime = 0;
  float skillHeavyEndTime = 0;
  bool isInvincible = false;
  int iceThawCount = 0;
  float iceThawTime = 0;
  fe::Ref<fe::SceneObject> szk上展开图标TopTitle;
  fe::Ref<fe::SceneObject> xzk下边框底图;
  fe::Ref<fe::SceneObject> buffPlan;
  fe::Ref<fe::Text> textBuffTime, textBuffName, textBuffInfo;

  void InitAllState();
  void SetBuffNormal();
  void UseInvincible();
  void SkillSpeed();
  void SkillSlow();
  void SkillLight();
  void SkillHeavy();
  void SkillInvincible();
  void SkillIce();

  void ShowReading(const StageBean& reading, const std::string& timeText) override;
  void NamePowerUp(const std::string& name, const std::string& info) override;
  void SetInvincible(bool on) override { isInvincible = on; }

  bool iconShown(int index) const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  struct Skill;
  // In allSkills (button) order: speed, slow, booster, ink, shield, ice.
  static const std::array<Skill, 6> kSkills;

  void StartSkill(const Skill& skill);

  void ShowIcon(int index, bool shown);
  void SetMultiple(float multiple);
  void GlideCamera(const glm::vec3& to, float seconds);
  void OnSceneInfo();
  void OnIndulge();
  // Sends the resistance reading shifted by `delta` (clamped to 0..100 when
  // `clamp`), when the reading is a whole number.
  void SendResistance(int delta, bool clamp);
  // Adds `act` to the button's click; it runs only while this screen lives.
  void Wire(const fe::Ref<fe::Button>& button, std::function<void(ImageBootUIPage&)> act);
};
