/*
 * Tells listeners of each cue at once, then queues it in a bounded list that the backend takes
 * whole.
 */
#include "engine/audio/SoundCues.h"

#include <algorithm>

#include "engine/core/World.h"

namespace fe {

void SoundCues::Play(const std::string& name, std::vector<std::string> clips, std::string text) {
  SoundCue cue{name, std::move(clips), std::move(text)};
  if (cue.clips.empty()) cue.clips.push_back(name);
  // Must come before the push below, which moves the cue's strings away and would leave listeners
  // an emptied one.
  onCue.Invoke(cue);
  if (pending_.size() >= kMaxPending) pending_.erase(pending_.begin());
  pending_.push_back(std::move(cue));
}

std::vector<SoundCue> SoundCues::TakePending() {
  std::vector<SoundCue> out;
  out.swap(pending_);
  return out;
}

void SoundCues::setVolume(int v) { volume_ = std::clamp(v, 0, 100); }

void PlayCue(const std::string& name, std::vector<std::string> clips, std::string text) {
  if (World* w = World::Current()) w->sounds().Play(name, std::move(clips), std::move(text));
}

}  // namespace fe
