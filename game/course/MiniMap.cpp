/*
 * Shows one picture of the course and moves the markers over it each frame. Start finds the world
 * reference points, has UpDateMap choose the picture with its matching points, and then makes a
 * dot for each computer runner. On the lagoon UpDateMap also puts the carts on their tracks, so it
 * affects the race and not just the drawing. Update sends every marker through Place, which yields
 * a position only when both pairs of points and the canvas are there.
 */
#include "game/course/MiniMap.h"

#include <algorithm>
#include <cstring>
#include <glm/glm.hpp>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/path/PathCart.h"
#include "engine/path/PathTrack.h"
#include "game/course/CharacterControl.h"
#include "game/course/DollyCartEndEffect.h"
#include "game/course/PlayerRunner.h"
#include "game/host/MachineType.h"
#include "game/host/PlayerData.h"

namespace {

fe::SceneObject* ChildOf(const fe::Ref<fe::SceneObject>& go, const char* name) {
  return go ? go->FindChild(name) : nullptr;
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The map reads a missing or empty machine type as "1".
std::string MapMachineType() {
  const std::string& type = PlayerData::MachineType();
  return type.empty() ? "1" : type;
}

}  // namespace

int MiniMap::MapIndexFor(const std::string& sceneName, const std::string& machineType) {
  // Later matches win, as the course names overlap only by design.
  int index = 0;
  if (Contains(sceneName, "S1_OlympicStadium")) index = 0;
  if (Contains(sceneName, "S2_Demo_Scene_Lake")) index = 1;
  if (Contains(sceneName, "S4_LagoonDemo")) index = MachineNamed(machineType) == Machine::Treadmill ? 2 : 3;
  if (Contains(sceneName, "S5_") || Contains(sceneName, "S6")) index = 4;
  return index;
}

void MiniMap::Start() {
  canvasMain = gameObject().parent();
  auto& scene = fe::World::Get().activeScene();
  scenePoints = scene.FindActive("Points");
  sceneP1 = ChildOf(scenePoints, "P1");
  sceneP2 = ChildOf(scenePoints, "P2");
  // Without these points Place returns false, so the dots and the ghost's marker are hidden as
  // well.
  if (!sceneP1 || !sceneP2) fe::log::From(*this, "the scene has no Points/P1 and Points/P2; the marker stays put");
  UpDateMap();
  // If there are several ghosts the last one found is kept. Whether it is racing is asked each
  // frame in Update, so a ghost that starts racing later still shows.
  for (fe::SceneObject* o : scene.AllObjects())
    if (auto* g = o->GetComponent<Ghost>()) ghost_ = g;
  if (!robotDot || !robotDots) return;
  for (fe::SceneObject* o : scene.AllObjects()) {
    auto* runner = o->GetComponent<CharacterControl>();
    if (!runner || !runner->robot()) continue;
    fe::SceneObject* dot = fe::Instantiate(robotDot.get(), robotDots.get());
    if (!dot) continue;
    dot->setName("Dot" + o->name());
    // The runner and its dot are kept as a pair; Update switches the dot on once the runner is
    // active and can be placed.
    dots_.push_back({o, dot});
  }
}

void MiniMap::UpDateMap() {
  auto& scene = fe::World::Get().activeScene();
  // This has to be set before FollowTrack runs, since that moves this object's cart.
  targetDollyCart = scene.FindActive(kPlayerRunnerName);
  const std::string sceneName = scene.name();
  const std::string machine = MapMachineType();

  // Every picture is hidden first, so a repeated call leaves at most one showing.
  for (auto& m : maps)
    if (m) m->SetActive(false);
  const int index = MapIndexFor(sceneName, machine);
  // An index past the end and an empty slot both give null here and end in the log below.
  fe::SceneObject* chosen = index < static_cast<int>(maps.size()) ? maps[static_cast<size_t>(index)].get() : nullptr;

  // The tracks are set before the early return for a missing picture, so the runners get their
  // lanes even when there is no map to show.
  if (Contains(sceneName, "S4_LagoonDemo"))
    FollowTrack(MachineNamed(machine) == Machine::Treadmill ? "DollyTrack1" : "DollyTrack2");

  // Clearing these makes Place fail when no picture is chosen, instead of measuring against one
  // that is now hidden.
  mapP1.reset();
  mapP2.reset();
  if (!chosen) {
    fe::log::Fromf(*this, "no picture {} for scene {}", index, sceneName);
    return;
  }
  chosen->SetActive(true);
  mapP1 = chosen->FindChild("P1");
  mapP2 = chosen->FindChild("P2");
}

void MiniMap::Update() {
  // Place writes this only when it returns true, so each use below depends on that result.
  glm::vec3 at;
  if (targetDollyCart && UIPlayer1 && Place(targetDollyCart->transform().position(), at))
    UIPlayer1->transform().setLocalPosition(at);
  for (const Dot& d : dots_) {
    if (!d.dot) continue;
    const bool shown = d.runner && d.runner->activeInHierarchy() && Place(d.runner->transform().position(), at);
    if (shown) d.dot->transform().setLocalPosition(at);
    if (d.dot->activeSelf() != shown) d.dot->SetActive(shown);
  }
  if (!ghostDot) return;
  const bool ghostShown = ghost_ && ghost_->racing() && Place(ghost_->transform().position(), at);
  if (ghostShown) ghostDot->transform().setLocalPosition(at);
  if (ghostDot->activeSelf() != ghostShown) ghostDot->SetActive(ghostShown);
}

// Scales the offset from P1 without rotating it, so the picture's axes must run along world x and
// z. With world points 100 apart and picture points 200 apart, an offset of (30, 0, 40) has length
// 50 and ratio 0.5, so k is 100 and the marker lands at p1 + (60, 80).
bool MiniMap::Place(glm::vec3 r, glm::vec3& out) const {
  if (!sceneP1 || !sceneP2 || !mapP1 || !mapP2 || !canvasMain) return false;
  const glm::vec3 w1 = sceneP1->transform().position();
  const glm::vec3 w2 = sceneP2->transform().position();
  const float worldSpan = glm::length(w2 - w1);
  const float canvasScale = canvasMain->transform().localScale().x;
  if (worldSpan <= 0.f || canvasScale == 0.f) return false;  // points on top of each other: no scale to take

  const glm::vec3 v = r - w1;
  const float len = glm::length(v);
  // A runner standing on P1 has no direction; zero avoids the division and puts the marker exactly
  // on p1.
  const glm::vec3 u = len > 0.00001f ? v / len : glm::vec3(0);
  const float ratio = len / worldSpan;
  // World positions on the canvas include its scale, while the markers are set in local units. At
  // scale 2, points 400 apart in the world are 200 apart locally.
  const float m = glm::length(mapP2->transform().position() - mapP1->transform().position()) / canvasScale;
  const float k = ratio * m;
  const glm::vec3 p1 = mapP1->transform().localPosition();
  out = {p1.x + u.x * k, p1.y + u.z * k, 0};
  return true;
}

FE_REGISTER(MiniMap) {
  t.Field("maps", &MiniMap::maps)
      .Field("mapP1", &MiniMap::mapP1)
      .Field("mapP2", &MiniMap::mapP2)
      .Field("UIPlayer1", &MiniMap::UIPlayer1)
      .Field("robotDot", &MiniMap::robotDot)
      .Field("robotDots", &MiniMap::robotDots)
      .Field("ghostDot", &MiniMap::ghostDot);
  t.Method("UpDateMap", &MiniMap::UpDateMap);
}

void MiniMap::FollowTrack(const char* trackName) {
  auto& scene = fe::World::Get().activeScene();
  fe::SceneObject* trackObj = scene.FindActive(trackName);
  fe::PathTrack* track = trackObj ? trackObj->GetComponent<fe::PathTrack>() : nullptr;
  // A missing track leaves every cart where it was, since nothing has been moved yet.
  if (!track) {
    fe::log::Fromf(*this, "no track {} in scene {}", trackName, scene.name());
    return;
  }
  if (targetDollyCart)
    if (auto* cart = targetDollyCart->GetComponent<fe::PathCart>()) cart->SetTrack(track);
  if (DollyCartEndEffect::_this && DollyCartEndEffect::_this->pathCart)
    DollyCartEndEffect::_this->pathCart->SetTrack(track);
  // The computer runners race the user beside the user's track, shown or
  // not yet: each on its own lane there.
  for (fe::SceneObject* o : scene.AllObjects()) {
    auto* runner = o->GetComponent<CharacterControl>();
    if (!runner || !runner->robot() || !runner->pathCart) continue;
    const std::string lane = LaneName(trackName, o->name());
    fe::SceneObject* laneObj = scene.FindActive(lane);
    if (auto* laneTrack = laneObj ? laneObj->GetComponent<fe::PathTrack>() : nullptr)
      runner->pathCart->SetTrack(laneTrack);
    else
      fe::log::Fromf(*this, "no lane {} beside {} for {}; it stays where it runs", lane, trackName, o->name());
  }
}

std::string MiniMap::LaneName(const std::string& trackName, const std::string& runnerName) {
  // DollyCartN runs on lane N: RobotTrackN beside the first track, and
  // <track>RobotTrackN beside any other.
  const std::string number = runnerName.substr(std::min(runnerName.size(), std::strlen("DollyCart")));
  // DollyCart3 gives RobotTrack3 beside DollyTrack1, and DollyTrack2RobotTrack3 beside
  // DollyTrack2. The prefix is cut by length alone, and the cap above keeps substr from throwing
  // on a shorter name, which yields an empty number.
  return (trackName == "DollyTrack1" ? std::string() : trackName) + "RobotTrack" + number;
}
