#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/course/Ghost.h"
#include "game/workout/CourseMap.h"

// A small picture of the course with the player's marker on it, and a dot
// for each computer runner (copies of `robotDot` made at the start inside
// `robotDots`, drawn under the player's marker), and `ghostDot` for a ghost
// while one is raced. Markers are placed by a
// scale-only projection from the world points "Points/P1" and "Points/P2" to
// the shown picture's children "P1" and "P2" (world x to picture x, world z
// to picture y). The object must be a direct child of the screen's canvas,
// whose scale it reads; `robotDots` lies over it, in the same place.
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
  fe::Ref<fe::SceneObject> robotDot;   // the template, inactive
  fe::Ref<fe::SceneObject> robotDots;  // where the copies go
  fe::Ref<fe::SceneObject> ghostDot;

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

  // Where a world place shows on the picture (the markers' local position);
  // false when the points or the picture give no scale.
  bool Place(glm::vec3 world, glm::vec3& out) const;

  fe::Ref<fe::SceneObject> canvasMain;
  struct Dot {
    fe::Ref<fe::SceneObject> runner, dot;
  };
  std::vector<Dot> dots_;
  fe::Ref<Ghost> ghost_;
};
