/*
 * Copies the command line's training options into the static TrainingSettings and the session's
 * mute flag, then reads the named workout, if there is one, into a shared read-only plan.
 */
#include "app/Training.h"

#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "engine/audio/SoundCues.h"
#include "game/training/TrainingSettings.h"
#include "game/training/ZwoReader.h"

namespace fitgame {

// Options that were not given leave their setting as it is. The thresholds and mute are applied
// before the workout is read, so they stay changed even when this returns false.
bool ApplyTraining(const Options& o, GameSession& session, std::string& error) {
  if (o.ftp) TrainingSettings::ftp = *o.ftp;
  if (o.thresholdPace) TrainingSettings::thresholdPace = *o.thresholdPace;
  if (o.maxSpeed) TrainingSettings::maxSpeed = *o.maxSpeed;
  if (o.hrTarget) TrainingSettings::hrTarget = *o.hrTarget;
  session.world().sounds().muted = o.mute;
  if (o.workout.empty()) return true;
  std::ifstream in(o.workout, std::ios::binary);
  if (!in) {
    error = "cannot read the workout " + o.workout;
    return false;
  }
  // One byte past the reader's bound is enough for it to refuse the file.
  std::string xml(kMaxZwoBytes + 1, '\0');
  in.read(xml.data(), static_cast<std::streamsize>(xml.size()));
  // A shorter file fills only part of the buffer, so the zero bytes after it are cut off before
  // parsing.
  xml.resize(static_cast<size_t>(in.gcount()));
  auto plan = ReadZwo(xml, error);
  if (!plan) {
    error = "the workout " + o.workout + " is refused: " + error;
    return false;
  }
  TrainingSettings::planName = std::filesystem::path(o.workout).filename().string();
  TrainingSettings::plan = std::make_shared<const WorkoutPlan>(std::move(*plan));
  return true;
}

}  // namespace fitgame
