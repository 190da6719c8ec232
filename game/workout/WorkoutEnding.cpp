#include "game/workout/WorkoutEnding.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/host/HostCalls.h"
#include "game/host/WaitFunc.h"
#include "game/workout/ScreenShow.h"
#include "game/workout/WorkoutPlayer.h"

namespace {

// Below this many whole metres a workout is too short to upload.
constexpr int kUploadDistance = 500;

}  // namespace

// A distance that does not parse never earns an upload, but it must not trap
// the user or ignore the host's order to end: it counts as a short workout.
WorkoutEnding::Covered WorkoutEnding::CoveredBy(const fe::Component& screen, const StageBean* held) {
  if (!held) return Covered::NoReading;
  const auto d = ParseInt(held->distance);
  if (!d) {
    fe::log::Fromf(screen, "distance \"{}\" unreadable; counted as under 500 m", TextOf(held->distance));
    return Covered::Unreadable;
  }
  return *d >= kUploadDistance ? Covered::Enough : Covered::Short;
}

void WorkoutEnding::Back(const fe::Component& screen, Covered covered) {
  switch (covered) {
    case Covered::Enough:
      CheckoutFrom(screen);
      break;
    case Covered::NoReading:
    case Covered::Short:
    case Covered::Unreadable:
      screen::SetShown(dialogExit, true);
      break;
  }
}

void WorkoutEnding::CheckoutFrom(const fe::Component& screen) {
  FinishWorkout();
  UploadOnce(screen);
  StopAndQuitLater();
}

void WorkoutEnding::EndByHost(const fe::Component& screen, Covered covered) {
  FinishWorkout();
  if (covered == Covered::Enough) UploadOnce(screen);
  StopAndQuitLater();
}

void WorkoutEnding::FinishWorkout() {
  if (WorkoutPlayer::instance) WorkoutPlayer::instance->Finish();
}

void WorkoutEnding::StopAndQuitLater() {
  if (stopPending_) return;
  stopPending_ = true;
  WaitFunc::WaitOnSession(1.0f, [] {
    CallHost("stopMachine");
    fe::Application::Get().Quit();
  });
}

void WorkoutEnding::UploadOnce(const fe::Component& screen) {
  if (scoreUploaded_) {
    fe::log::From(screen, "this workout's score went to the host already; no second upload");
    return;
  }
  scoreUploaded_ = true;
  uploadScore();
}

void WorkoutEnding::uploadScore() { CallHost("uploadScore"); }
