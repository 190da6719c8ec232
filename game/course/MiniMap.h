#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/workout/CourseMap.h"

// A small picture of the course with the player's marker on it. The marker
// is placed by a scale-only projection from the world points "Points/P1" and
// "Points/P2" to the shown picture's children "P1" and "P2" (world x to
// picture x, world z to picture y). The object must be a direct child of the
// screen's canvas, whose scale it reads.
class MiniMap : public CourseMap {
 public:
  // Picture index per course: 0 default and S1, 1 the lake, 2 and 3 the
  // lagoon by machine type, 4 the S5 and S6 courses.
  std::vector<fe::Ref<fe::SceneObject>> maps;
  fe::Ref<fe::SceneObject> mapP1;
  fe::Ref<fe::SceneObject> mapP2;
  fe::Ref<fe::SceneObject> scenePoints;
  fe::Ref<fe::SceneObject> sceneP1;
  fe::Ref<fe::SceneObject> sceneP2;
  fe::Ref<fe::SceneObject> targetDollyCart;
  fe::Ref<fe::SceneObject> UIPlayer1;

  // Chooses and shows the current scene's picture (and, on the lagoon, the
  // track of the runner, the computer runners and the finish marker).
  void UpDateMap() override;

  void Start() override;
  void Update() override;

  // The index into `maps` for a scene name and machine type.
  static int MapIndexFor(const std::string& sceneName, const std::string& machineType);
  // The lane beside `trackName` of the computer runner `runnerName` (DollyCartN).
  static std::string LaneName(const std::string& trackName, const std::string& runnerName);

 private:
  // Puts the player's cart and the finish marker's cart on the named track,
  // and the computer runners on their lanes beside it.
  void FollowTrack(const char* trackName);

  fe::Ref<fe::SceneObject> canvasMain;
};
