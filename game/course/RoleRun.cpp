/*
 * Moves a freely steered runner over the roads and turns it by buttons, axis or host commands.
 * Start ties both buttons and the host's control event to the turning code. Each Update tries a
 * step forward, undoes it off the road, settles the height and only then turns, so a new heading
 * first counts in the next frame's step.
 */
#include "game/course/RoleRun.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/HoldListener.h"
#include "game/course/GroundSnap.h"
#include "game/course/RunnerSpeed.h"
#include "game/host/PlayerData.h"
#include "game/host/ReceiveMobelData.h"

void RoleRun::Awake() { instance.reset(this); }

void RoleRun::Start() {
  auto hookUp = [&](fe::Ref<fe::Button>& button, const char* name, float direction) {
    if (!button) {
      fe::log::From(*this, std::string("no ") + name + " button; that turn is left to the axis and the host");
      return;
    }
    fe::HoldListener::Get(button->gameObject())->onHold.Add(*this, [direction](RoleRun& r) { r.TurnStep(direction); });
  };
  hookUp(btLeft, "left", -1);
  hookUp(btRight, "right", 1);
  ReceiveMobelData::actReceiveControl.Add(*this, [](RoleRun& r) { r.OnControl(); });
}

void RoleRun::OnControl() {
  const std::string command = PlayerData::controlData ? TextOf(PlayerData::controlData->command) : std::string();
  const bool left = command == "turnLeft";
  // Returning here leaves turnRotateTimer as it was, so other commands neither open nor extend a
  // turn window.
  if (!left && command != "turnRight") return;  // item commands and the rest are not ours
  // A repeated command sets the end of the window anew from now; the durations don't add up.
  turnRotateTimer = fe::Time::time() + kCommandTurnSeconds;
  // One step now, as a press of that button's hold would give.
  fe::Button* button = (left ? btLeft : btRight).get();
  // Invoking the hold event reaches TurnStep through the listener added in Start, so calling it
  // here as well would turn twice.
  if (button)
    fe::HoldListener::Get(button->gameObject())->onHold.Invoke();
  else
    TurnStep(left ? -1.f : 1.f);
}

void RoleRun::Update() {
  fe::Transform& tr = transform();
  const float dt = fe::Time::deltaTime();
  // 1-2. a step along the heading, kept only when it lands on a road
  const glm::vec3 before = tr.position();
  // At speed 6 and a frame of 0.02 s this is 6 * 0.5 * 0.02 = 0.06 units.
  tr.setPosition(before + tr.forward() * (speed * 0.5f * dt));
  const bool stepped = OnRoad(tr.position());
  if (stepped) {
    SetAnimSpeed(tSpeed);
  } else {
    // The whole step is taken back, with no sliding along the edge. The turns below still run, so
    // the player can steer back towards the road.
    tr.setPosition(before);
    SetAnimSpeed(0);
  }
  if (edgeHint) edgeHint->SetActive(!stepped && speed > 0);
  // 3. stand on what lies below
  SnapToGround(tr);
  // 4. the axis
  const float axis = fe::Input::Get().GetAxis("Horizontal");
  if (axis != 0) Turn(axis * rotationSpeed * dt);
  // 5. the host's last turn command while its window lasts
  if (turnRotateTimer > fe::Time::time()) {
    // Read again each frame, so a different command arriving inside the window stops or reverses
    // the turn at once.
    const std::string command = PlayerData::controlData ? TextOf(PlayerData::controlData->command) : std::string();
    if (command == "turnLeft") Turn(-rotationSpeed * dt);
    if (command == "turnRight") Turn(rotationSpeed * dt);
  }
}

bool RoleRun::OnRoad(const glm::vec3& at, float radius) {
  for (fe::Collider* c : fe::Physics::OverlapSphere(at, radius))
    if (c->gameObject().name().find("RoadCollider") != std::string::npos) return true;
  return false;
}

void RoleRun::Turn(float degrees) {
  fe::Transform& tr = transform();
  // Multiplying on the right turns the runner about its own up axis, not its parent's.
  tr.setLocalRotation(tr.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

void RoleRun::TurnStep(float direction) { Turn(direction * rotationSpeed * fe::Time::deltaTime()); }

void RoleRun::SetAnimSpeed(float v) {
  if (animator) animator->SetFloat("Speed", v);
}

void RoleRun::SetSpeed(float s) {
  speed = s;
  // Only the animation uses this converted value; Update moves the runner by the raw speed.
  tSpeed = RunnerMetresPerSecond(s) * 0.75f;
  SetAnimSpeed(tSpeed);
}

void RoleRun::SetUserData(const std::shared_ptr<UserData>& ud) {
  if (!ud) return;
  if (textName) textName->text = TextOf(ud->userName);
  if (!roleManager) return;
  roleManager->ShowModel(RoleManager::ModelIndexFor(*ud));
  // Fetched after ShowModel, because the switch replaces the manager's animator and the old one
  // would drive a hidden model.
  animator = roleManager->animator;
  // The new animator's own Speed decides: nonzero takes the current running speed, zero stays at
  // rest.
  SetAnimSpeed(animator && animator->GetFloat("Speed") != 0 ? tSpeed : 0);
}

FE_REGISTER(RoleRun) {
  t.Field("speed", &RoleRun::speed)
      .Field("rotationSpeed", &RoleRun::rotationSpeed)
      .Field("btLeft", &RoleRun::btLeft)
      .Field("btRight", &RoleRun::btRight)
      .Field("animator", &RoleRun::animator)
      .Field("roleManager", &RoleRun::roleManager)
      .Field("textName", &RoleRun::textName)
      .Field("edgeHint", &RoleRun::edgeHint);
}
FE_REGISTER(RoleController) {}
