/*
 * Wires the debug buttons to the course scene and shows or hides them by one static flag. Update
 * compares the flag with the state last shown, so a change made outside this class also reaches
 * the buttons by the next Update.
 */
#include "game/scenes/TestUI.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "game/course/DollyCartEndEffect.h"
#include "game/course/RoleManager.h"
#include "game/host/ExtString.h"
#include "game/state/StaticState.h"
#include "game/workout/MainUI.h"

bool TestUI::debugUi = false;

namespace {
// The flag outlives the scene, so it has its own entry in the registry that ResetAll walks.
const StaticReset kDebugUiReset{"TestUI::debugUi", [] { TestUI::debugUi = false; }};
}  // namespace

void TestUI::Start() {
  if (buttonSwitchMode)
    buttonSwitchMode->onClick.Add([] {
      // Looked up at each click, so the handler keeps no pointer to an object that may be gone by
      // then.
      fe::SceneObject* role = fe::World::Get().activeScene().FindPath("DollyCart1/Role");
      if (auto* rm = role ? role->GetComponent<RoleManager>() : nullptr) rm->ShowNext();
      if (MainUI::_this) MainUI::_this->UpDateMiniMap();
    });
  if (buttonRank)
    buttonRank->onClick.Add([] {
      // FindGo throws when the screen lacks its rank page: the step guard logs it.
      fe::SceneObject* rank = ExtString::FindGo(fe::World::Get().activeScene().FindActive("CanvasMain"), "RankPage");
      rank->SetActive(!rank->activeSelf());
    });
  if (buttonEnd)
    buttonEnd->onClick.Add([] {
      if (DollyCartEndEffect::_this) DollyCartEndEffect::_this->SetEndPointTest();
    });
  // Applied even though the flag and shown_ may both be false, so buttons the scene left visible
  // are hidden from the start.
  Apply();
}

void TestUI::Update() {
  if (fe::Input::Get().GetKeyDown("F3")) debugUi = !debugUi;
  if (debugUi != shown_) Apply();
}

void TestUI::Apply() {
  shown_ = debugUi;
  for (auto* b : {buttonSwitchMode.get(), buttonRank.get(), buttonEnd.get()})
    if (b) b->gameObject().SetActive(shown_);
  if (MainUI::_this && MainUI::_this->buttonTest) MainUI::_this->buttonTest->gameObject().SetActive(shown_);
}

FE_REGISTER(TestUI) {
  t.Field("button切换运动模式", &TestUI::buttonSwitchMode)
      .Field("buttonRank", &TestUI::buttonRank)
      .Field("buttonEnd", &TestUI::buttonEnd);
}
