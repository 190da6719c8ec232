#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/path/PathCart.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/course/GhostReplay.h"
#include "game/course/RoleManager.h"

// The user's own earlier workout raced again: a see-through runner in the
// user's look on the player's track, replaying that workout's distance over
// time from the end of the countdown, and the gap to it on the workout
// screen ("领先 12m" / "落后 3.4s"). Which workout comes from GhostChoice
// when the course target arrives; a race to no finish, a choice that finds
// no workout, or no history at all is one log line and no ghost.
//
// The object stays active so it hears the race's events; its model (`Role`)
// is shown only while there is a ghost.
class Ghost : public fe::Component {
 public:
  fe::Ref<fe::PathCart> pathCart;
  fe::Ref<RoleManager> roleManager;
  fe::Ref<fe::Text> textGap;     // the workout screen's gap label
  fe::Ref<fe::Text> textResult;  // beside the result dialog: a new best or not
  float alpha = 0.4f;            // how opaque the ghost's model is drawn
  float nearFade = 3.f;          // metres from the camera within which it fades further

  // A workout is being raced.
  bool racing() const { return !replay_.empty(); }
  const GhostReplay& replay() const { return replay_; }
  // When the raced workout started, "2027-01-04T11:29:25Z".
  const std::string& startedUtc() const { return startedUtc_; }
  bool finishedWorkout() const { return finished_; }
  // The user crossed the finish line in this race.
  bool playerFinished() const { return playerFinished_; }
  // Seconds of the replay now: 0 until the countdown ends.
  double seconds() const;

  // The ghost found for the race (or none) for the current course target.
  void OnSceneInfo();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  GhostReplay replay_;
  std::string startedUtc_;
  bool finished_ = false;
  bool playerFinished_ = false;
  std::optional<double> startedAt_;  // game time the countdown ended
  float origin_ = 0;                 // the player's cart position then
  float direction_ = 1;              // -1 on a track run backwards
  float unitsPerMetre_ = 1;          // a resistance machine's runners go half as far
  // The player's cart runs a little behind the machine's distance (it moves
  // at the speed of the reading before): the ghost is drawn the same way
  // behind its own, so the picture shows the gap the label reads.
  float playerLast_ = 0;           // the player's cart position last frame
  double playerTravel_ = 0;        // how far it has come since the start, in metres
  double lag_ = 0;                 // its travel less the machine's distance, smoothed
  std::optional<int> lagReading_;  // the second of the reading last taken into it
  // Each model's renderers with the alpha the scene drew them at, and the
  // share of it applied now.
  struct Part {
    fe::Ref<fe::MeshRenderer> renderer;
    float alpha;
  };
  std::map<int, std::vector<Part>> looks_;
  float applied_ = -1;
  std::optional<double> bestBefore_;  // seconds of the course's best before this race

  void Hide();
  void Dress();
  void OnRace(bool run);
  void ShowResult();
  void PlaceOnTrack();
  void FollowPlayer();
  void Fade();
};
