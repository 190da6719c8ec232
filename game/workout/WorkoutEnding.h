#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/host/Records.h"

// The ways a workout ends: the back button and the dialog it may open,
// leaving without a score, the checkout that uploads the score once, and the
// host's order to end.
class WorkoutEnding {
 public:
  fe::Ref<fe::SceneObject> dialogExit;
  fe::Ref<fe::SceneObject> dialogExitRank;
  fe::Ref<fe::Button> buttonExitRank;
  fe::Ref<fe::Button> buttonBack;
  fe::Ref<fe::Button> buttonExit;
  fe::Ref<fe::Button> buttonClose;

  void uploadScore();

 protected:
  // How far the held reading says the user got, for the 500 m rules.
  enum class Covered { NoReading, Unreadable, Short, Enough };
  static Covered CoveredBy(const fe::Component& screen, const StageBean* held);

  // The back button: a long enough workout checks out, a short one asks
  // first.
  void Back(const fe::Component& screen, Covered covered);
  // Uploads the score (once) and stops and quits a second later.
  void CheckoutFrom(const fe::Component& screen);
  // The host's order to end: the score goes up only for a long enough
  // workout.
  void EndByHost(const fe::Component& screen, Covered covered);

 private:
  // A structured workout playing ends where it is and shows its summary.
  static void FinishWorkout();
  // Stop the machine and quit one second of game time from now. That needs
  // no screen: it happens even if the scene changes within the second. A
  // second checkout while one is pending adds nothing.
  void StopAndQuitLater();
  // The workout's score goes to the host once, however many checkouts end it.
  void UploadOnce(const fe::Component& screen);
  bool scoreUploaded_ = false;
  bool stopPending_ = false;
};
