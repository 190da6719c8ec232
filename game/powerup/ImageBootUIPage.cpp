/*
 * Drives the power-up screen: it starts the boat course's skills, ends the longer ones, shows the
 * machine's readings and wires the buttons. Buttons and pickups both reach StartSkill through
 * allSkills, and StartSkill carries out one row of kSkills. Speed and slow end through a delayed
 * call; booster, ink and ice are ended by Update, which treats a visible status icon as the sign
 * that the skill is running. Resistance changes are always computed from the latest reading in
 * PlayerData, so they are dropped when that reading is not a number. Awake must fill allSkills
 * before Start wires the buttons to it.
 */
#include "game/powerup/ImageBootUIPage.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/endless/RoadPointMove.h"
#include "game/host/PlayerData.h"
#include "game/host/ReceiveMobelData.h"
#include "game/host/WaitFunc.h"
#include "game/powerup/BoatMoveState.h"
#include "game/powerup/PowerUpSound.h"
#include "game/powerup/S10BuffManager.h"
#include "game/powerup/SendResistance.h"
#include "game/workout/MainUI.h"
#include "game/workout/ReadingFormat.h"
#include "game/workout/ScreenShow.h"

namespace {

using screen::SetShown;
using screen::SetText;

// Camera positions local to its parent; the speed power-up glides to the first and, 3 seconds
// later, back to the second.
constexpr glm::vec3 kCameraFar{0, 2, -20};
constexpr glm::vec3 kCameraHome{0, 0, -11};
constexpr float kSpeedMultiple = 1.6f, kSlowMultiple = 0.4f, kIceMultiple = 0.1f;
constexpr int kIceSteps = 10;
// A rower or a bike may report a step count that never moves: the ice
// thaws after this long whatever the steps say.
constexpr float kIceSeconds = 20;

// A missing object counts as hidden.
bool Shown(const fe::Ref<fe::SceneObject>& obj) { return obj && obj->activeSelf(); }

// The member pointer picks which text of the latest reading to parse; the result is empty when
// there is no reading yet or the text is not a whole number.
std::optional<int> Reading(OptText StageBean::*field) {
  return PlayerData::stageBean ? ParseInt((*PlayerData::stageBean).*field) : std::nullopt;
}

}  // namespace

// The cast gives null both when no power-up screen exists and when the current one is of another
// type, so callers check the result.
ImageBootUIPage* ImageBootUIPage::current() { return dynamic_cast<ImageBootUIPage*>(PowerUpScreen::instance.get()); }

bool ImageBootUIPage::iconShown(int index) const {
  return index >= 0 && static_cast<size_t>(index) < buffs.size() && Shown(buffs[static_cast<size_t>(index)]);
}

void ImageBootUIPage::ShowIcon(int index, bool shown) {
  if (index >= 0 && static_cast<size_t>(index) < buffs.size()) SetShown(buffs[static_cast<size_t>(index)], shown);
}

void ImageBootUIPage::SetMultiple(float multiple) {
  if (roadPointMove) roadPointMove->SetMoveSpeedmultiple(multiple);
}

void ImageBootUIPage::GlideCamera(const glm::vec3& to, float seconds) {
  if (fe::Camera* cam = fe::Camera::main()) fe::tween::LocalMove(&cam->gameObject(), to, seconds);
}

void ImageBootUIPage::SendResistance(int delta, bool clamp) {
  const auto r = Reading(&StageBean::resistance);
  if (!r) return;
  // The sum is made in 64 bits, so a reading near the end of the int range cannot overflow. With
  // the clamp, a reading of 95 raised by 10 is sent as 100, and 5 lowered by 10 as 0.
  long long level = static_cast<long long>(*r) + delta;
  if (clamp) level = std::clamp(level, 0LL, 100LL);
  powerup::SendResistance(std::to_string(level));
}

// ---- status and power-ups ----

void ImageBootUIPage::InitAllState() {
  // Hiding an icon also takes away the sign Update looks for, so that skill's end step (sending
  // the resistance back, or setting the multiple to 1) no longer runs.
  for (auto& icon : buffs) SetShown(icon, false);
}

void ImageBootUIPage::SetBuffNormal() {
  InitAllState();
  SetMultiple(1);
}

// Spends the shield: the icon and the flag go together, and nothing is sent to the machine.
void ImageBootUIPage::UseInvincible() {
  ShowIcon(kShieldIcon, false);
  isInvincible = false;
}

// What each power-up does as it starts; the status icons' own rules in
// Update end the booster, the ink, the shield and the ice.
struct ImageBootUIPage::Skill {
  const char* sound;                    // clip of content/audio
  std::array<int, 2> icons = {-1, -1};  // status icons shown (-1: none)
  float multiple = 0;                   // the boat's speed multiple (0: left as it is)
  const glm::vec3* glideTo = nullptr;   // where the camera glides to at the start
  float glideSeconds = 0;
  float restoreAfter = 0;                    // seconds until the multiple is 1 again (0: never here)
  bool glideHomeAtEnd = false;               // and the camera glides home then
  int resistanceShift = 0;                   // the resistance reading shifted by this is sent (0: nothing)
  float ImageBootUIPage::*endsAt = nullptr;  // set to now + kLongSkill
  bool shield = false;
  bool ice = false;  // needs a step reading; thaws after kIceSteps steps or kIceSeconds
};

// The row number is used in three places: as the button index, as a pickup's buttonIndex and in
// SkillSpeed to SkillIce below. BuffRotate::Hostile also counts on slow, ink and ice standing at
// 1, 3 and 5, so a new order has to be carried through all of them. The named fields must follow
// the order in which Skill declares them.
const std::array<ImageBootUIPage::Skill, 6> ImageBootUIPage::kSkills{{
    {.sound = "powerup_speed",
     .multiple = kSpeedMultiple,
     .glideTo = &kCameraFar,
     .glideSeconds = 1,
     .restoreAfter = kShortSkill,
     .glideHomeAtEnd = true},
    {.sound = "powerup_slow",
     .multiple = kSlowMultiple,
     .glideTo = &kCameraHome,
     .glideSeconds = 0.5f,
     .restoreAfter = kShortSkill},
    {.sound = "powerup_light",
     .icons = {kBoosterIcon, -1},
     .resistanceShift = -kSkillResistance,
     .endsAt = &ImageBootUIPage::skillLightEndTime},
    {.sound = "powerup_heavy",
     .icons = {kInkIcon, kInkIcon2},
     .resistanceShift = kSkillResistance,
     .endsAt = &ImageBootUIPage::skillHeavyEndTime},
    {.sound = "powerup_shield", .icons = {kShieldIcon, -1}, .shield = true},
    {.sound = "powerup_ice", .icons = {kIceIcon, -1}, .multiple = kIceMultiple, .ice = true},
}};

// Carries out one row of the table; a field left at its default skips its step, so a new power-up
// often needs only a new row.
void ImageBootUIPage::StartSkill(const Skill& skill) {
  std::optional<int> steps;
  // This check comes first, so that without a step reading the ice leaves no sound, icon or
  // slowdown behind.
  if (skill.ice && !(steps = Reading(&StageBean::stepCount))) return;
  PlayPowerUpSound(skill.sound);
  if (skill.glideTo) GlideCamera(*skill.glideTo, skill.glideSeconds);
  for (int icon : skill.icons)
    if (icon >= 0) ShowIcon(icon, true);
  // Started at 50 s, a booster or ink runs until 150 s; starting the same one again moves the end
  // further out.
  if (skill.endsAt) this->*skill.endsAt = fe::Time::time() + kLongSkill;
  if (skill.ice) {
    // In 64 bits and capped, so a count at the top of the range cannot wrap
    // into a thaw that has already come.
    iceThawCount = static_cast<int>(std::min<long long>(static_cast<long long>(*steps) + kIceSteps, INT32_MAX));
    // The second way out of the ice; Update takes whichever limit is passed first.
    iceThawTime = fe::Time::time() + kIceSeconds;
  }
  // Booster, ink and shield have 0 here and leave the current multiple alone.
  if (skill.multiple > 0) SetMultiple(skill.multiple);
  if (skill.shield) isInvincible = true;
  // Not clamped, unlike the resistance buttons, so that the opposite shift at the end can bring
  // the level back: 90 goes to 110 and then to 90, if the reading follows.
  if (skill.resistanceShift) SendResistance(skill.resistanceShift, false);
  if (skill.restoreAfter > 0) {
    // Only this flag is copied into the delayed call; the screen is handed in as `page` when the
    // time comes.
    const bool glideHome = skill.glideHomeAtEnd;
    WaitFunc::Wait(*this, skill.restoreAfter, [glideHome](ImageBootUIPage& page) {
      page.SetMultiple(1);
      if (glideHome) page.GlideCamera(kCameraHome, 0.5f);
    });
  }
}

void ImageBootUIPage::SkillSpeed() { StartSkill(kSkills[0]); }
void ImageBootUIPage::SkillSlow() { StartSkill(kSkills[1]); }
void ImageBootUIPage::SkillLight() { StartSkill(kSkills[2]); }
void ImageBootUIPage::SkillHeavy() { StartSkill(kSkills[3]); }
void ImageBootUIPage::SkillInvincible() { StartSkill(kSkills[4]); }
void ImageBootUIPage::SkillIce() { StartSkill(kSkills[5]); }

// ---- readings and the goal ----

void ImageBootUIPage::ShowReading(const StageBean& r, const std::string& timeText) {
  // The distance goes to three labels, one of them with a caption.
  const std::string metres = TextOf(r.distance) + "m";
  SetText(text1_踏频, TextOf(r.cadence));
  SetText(text2_阻力, TextOf(r.resistance));
  SetText(text3_路程, "路程：" + metres);
  SetText(titleText1_路程, metres);
  SetText(titleText2_步数, TextOf(r.stepCount));
  // Speed is the one reading formatted here to a decimal; the other values are shown as their text
  // comes.
  SetText(titleText3_速度, FormatOneDecimal(r.speed) + "km/h");
  SetText(titleText4_时间, timeText);
  SetText(titleText5_里程, metres);
  SetText(titleText6_心率, TextOf(r.heartRate));
  SetText(titleText7_燃脂, TextOf(r.expendedEnergy) + "卡");
}

void ImageBootUIPage::NamePowerUp(const std::string& name, const std::string& info) {
  if (textBuffName) textBuffName->text = name;
  if (textBuffInfo) textBuffInfo->text = info;
}

void ImageBootUIPage::OnSceneInfo() {
  // The goal is shown only for a scene that has an end point. The distance is divided by 1000, so
  // 5000 reads "5.0公里". ShowReading writes the same label, so the goal text stands until the next
  // reading.
  const SceneInfo* info = PlayerData::sceneInfo.get();
  if (info && info->endPoint) {
    SetShown(BG_MB, true);
    SetText(text3_路程, "目标：" + fmt::format("{:.1f}", static_cast<float>(info->pointDistance) / 1000.f) + "公里");
  } else {
    SetShown(BG_MB, false);
  }
}

void ImageBootUIPage::OnIndulge() {
  // The state is taken before the swap, since the first SetShown already changes the picture. The
  // workout screen is then told what shows afterwards: if cLMSOpen was visible, it is now hidden
  // and "off" is sent.
  const bool open = Shown(cLMSOpen);
  SetShown(cLMSClose, open);
  SetShown(cLMSOpen, !open);
  if (MainUI::_this) MainUI::_this->setIndulgeModel(Shown(cLMSOpen) ? "on" : "off");
}

// ---- lifecycle ----

void ImageBootUIPage::Wire(const fe::Ref<fe::Button>& button, std::function<void(ImageBootUIPage&)> act) {
  // Unset buttons are skipped here, so Start can wire each one without checking it.
  if (!button) return;
  button->onClick.Add(*this, [act = std::move(act)](ImageBootUIPage& page) { act(page); });
}

void ImageBootUIPage::Awake() {
  PowerUpScreen::instance.reset(this);
  // Cleared first, so a repeated Awake cannot append a second set and shift the indices. The
  // entries refer to rows of the static kSkills, which outlive the screen.
  allSkills.clear();
  for (const Skill& skill : kSkills)
    allSkills.emplace_back([&skill](ImageBootUIPage& page) { page.StartSkill(skill); });
}

void ImageBootUIPage::Start() {
  if (buttons.size() < kMinButtons)
    fe::log::Fromf(*this, "{} buttons where {} are needed; the missing ones do nothing", buttons.size(), kMinButtons);
  if (buffs.size() < kMinIcons)
    fe::log::Fromf(*this, "{} status icons where {} are needed; the missing ones never show", buffs.size(), kMinIcons);
  // Gives an empty link for an index past the end, which Wire ignores; a short list therefore
  // loses buttons but does not break the rest.
  auto button = [this](size_t i) { return i < buttons.size() ? buttons[i] : fe::Ref<fe::Button>(); };
  for (size_t i = 0; i < allSkills.size(); ++i)
    Wire(button(i), [i](ImageBootUIPage& s) {
      // A click clears the icons of earlier skills before its own appear. A pickup calls allSkills
      // directly and leaves them showing.
      s.InitAllState();
      if (s.allSkills[i]) s.allSkills[i](s);
    });
  // Passes the click on to the workout screen's own back button, so leaving from either one runs
  // the same handlers.
  Wire(button(kBackButton), [](ImageBootUIPage&) {
    if (MainUI::_this && MainUI::_this->buttonBack) MainUI::_this->buttonBack->onClick.Invoke();
  });
  // Index 11 lies past the 11 required buttons (0 to 10), so a screen without a boat button is
  // normal and is not logged.
  if (buttons.size() > kBoatButton)
    Wire(button(kBoatButton), [](ImageBootUIPage& s) {
      if (BoatMoveState::instance)
        BoatMoveState::instance->ChangeState();
      else
        fe::log::From(s, "no boat (BoatMoveState) to stop or start");
    });
  Wire(buttonCLMS, [](ImageBootUIPage& s) { s.OnIndulge(); });
  // The open button and the bar take turns: one is hidden whenever the other shows.
  Wire(topTitleOpen, [](ImageBootUIPage& s) {
    SetShown(s.topTitleOpen, false);
    SetShown(s.topTitle, true);
  });
  Wire(topTitleClose, [](ImageBootUIPage& s) {
    SetShown(s.topTitleOpen, true);
    SetShown(s.topTitle, false);
  });
  Wire(btZLAdd阻力, [](ImageBootUIPage& s) { s.SendResistance(10, true); });
  Wire(btZLSub阻力, [](ImageBootUIPage& s) { s.SendResistance(-10, true); });
  // Registered with this screen as its owner, like the button clicks; the goal is redrawn each
  // time scene info arrives.
  ReceiveMobelData::actReceiveSceneInfo.Add(*this, [](ImageBootUIPage& page) { page.OnSceneInfo(); });
  if (szk上展开图标TopTitle) {
    SetShown(szk上展开图标TopTitle, true);
    SetShown(xzk下边框底图, true);
  }
  for (size_t i : {size_t{6}, size_t{7}, size_t{kBackButton}}) SetShown(button(i), true);
}

void ImageBootUIPage::Update() {
  const float now = fe::Time::time();
  // The end time alone would hold from the start, since it begins at 0; the visible icon limits
  // this to a booster that is running. The icon is hidden first, so the resistance is sent back
  // once and not on each frame.
  if (skillLightEndTime < now && iconShown(kBoosterIcon)) {
    ShowIcon(kBoosterIcon, false);
    SendResistance(kSkillResistance, false);
  }
  // The ink works like the booster with the opposite sign: it raised the resistance by 20, so 20
  // is taken off the reading at its end.
  if (skillHeavyEndTime < now) {
    if (iconShown(kInkIcon)) {
      ShowIcon(kInkIcon, false);
      ShowIcon(kInkIcon2, false);
      SendResistance(-kSkillResistance, false);
    }
  } else if (isInvincible) {
    // The shield washes the ink off; the resistance stays shifted.
    if (iconShown(kInkIcon)) {
      ShowIcon(kInkIcon, false);
      ShowIcon(kInkIcon2, false);
    }
    // Meeting a running ink uses up the shield, even when the ink's icon was already hidden.
    UseInvincible();
  }
  const auto steps = Reading(&StageBean::stepCount);
  // The count must be passed, not just reached: ice started at step 500 stores 510 and thaws at
  // 511. A count capped at the int maximum can never be passed, so there the 20 seconds decide.
  if (iconShown(kIceIcon) && ((steps && iceThawCount < *steps) || iceThawTime < now)) {
    ShowIcon(kIceIcon, false);
    SetMultiple(1);
  }
  // Only the runner course's manager keeps a buffTime, so the countdown needs one in the scene.
  // The fraction is cut off: 59.4 seconds left reads "59s", and the last second reads "0s".
  const S10BuffManager* manager = S10BuffManager::instance.get();
  if (buffPlan && manager && manager->buffTime > now) {
    SetShown(buffPlan, true);
    SetText(textBuffTime, std::to_string(static_cast<int>(manager->buffTime - now)) + "s");
  }
}

// Run-time state such as allSkills, the end times and the shield flag is not registered; it comes
// from Awake or from the defaults in the class.
FE_REGISTER(ImageBootUIPage) {
  t.Field("buttons", &ImageBootUIPage::buttons)
      .Field("itemEmenpty1", &ImageBootUIPage::itemEmenpty1)
      .Field("itemEmenpty2", &ImageBootUIPage::itemEmenpty2)
      .Field("buttonCLMS", &ImageBootUIPage::buttonCLMS)
      .Field("cLMSOpen", &ImageBootUIPage::cLMSOpen)
      .Field("cLMSClose", &ImageBootUIPage::cLMSClose)
      .Field("buffs", &ImageBootUIPage::buffs)
      .Field("buffItems", &PowerUpScreen::buffItems)
      .Field("pht皮划艇", &ImageBootUIPage::pht皮划艇)
      .Field("playerTr", &ImageBootUIPage::playerTr)
      .Field("roadPointMove", &ImageBootUIPage::roadPointMove)
      .Field("text1_踏频", &ImageBootUIPage::text1_踏频)
      .Field("text2_阻力", &ImageBootUIPage::text2_阻力)
      .Field("text3_路程", &ImageBootUIPage::text3_路程)
      .Field("topTitle", &ImageBootUIPage::topTitle)
      .Field("BG_MB", &ImageBootUIPage::BG_MB)
      .Field("titleText1_路程", &ImageBootUIPage::titleText1_路程)
      .Field("titleText2_步数", &ImageBootUIPage::titleText2_步数)
      .Field("titleText3_速度", &ImageBootUIPage::titleText3_速度)
      .Field("titleText4_时间", &ImageBootUIPage::titleText4_时间)
      .Field("titleText5_里程", &ImageBootUIPage::titleText5_里程)
      .Field("titleText6_心率", &ImageBootUIPage::titleText6_心率)
      .Field("titleText7_燃脂", &ImageBootUIPage::titleText7_燃脂)
      .Field("topTitleOpen", &ImageBootUIPage::topTitleOpen)
      .Field("topTitleClose", &ImageBootUIPage::topTitleClose)
      .Field("btZLAdd阻力", &ImageBootUIPage::btZLAdd阻力)
      .Field("btZLSub阻力", &ImageBootUIPage::btZLSub阻力)
      .Field("szk上展开图标TopTitle", &ImageBootUIPage::szk上展开图标TopTitle)
      .Field("xzk下边框底图", &ImageBootUIPage::xzk下边框底图)
      .Field("buffPlan", &ImageBootUIPage::buffPlan)
      .Field("textBuffTime", &ImageBootUIPage::textBuffTime)
      .Field("textBuffName", &ImageBootUIPage::textBuffName)
      .Field("textBuffInfo", &ImageBootUIPage::textBuffInfo)
      .Method("SkillSpeed", &ImageBootUIPage::SkillSpeed)
      .Method("SkillSlow", &ImageBootUIPage::SkillSlow)
      .Method("SkillLight", &ImageBootUIPage::SkillLight)
      .Method("SkillHeavy", &ImageBootUIPage::SkillHeavy)
      .Method("SkillInvincible", &ImageBootUIPage::SkillInvincible)
      .Method("SkillIce", &ImageBootUIPage::SkillIce)
      .Method("UseInvincible", &ImageBootUIPage::UseInvincible)
      .Method("InitAllState", &ImageBootUIPage::InitAllState)
      .Method("SetBuffNormal", &ImageBootUIPage::SetBuffNormal);
}
