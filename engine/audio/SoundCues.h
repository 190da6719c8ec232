#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace fe {

// A sound the user should hear now: a name for whoever listens (the line
// protocol prints "event sound NAME [TEXT]"), the clips of the content's
// audio folder played one after another, and for speech the words said.
struct SoundCue {
  std::string name;
  std::vector<std::string> clips;
  std::string text;
};

// The world's cues: told to listeners at once and kept for the audio
// backend, which plays them in order. A backend that falls behind loses the
// oldest: a cue is worth hearing only near its moment.
class SoundCues {
 public:
  static constexpr size_t kMaxPending = 16;

  // Plays `name` (its clip is the name unless `clips` says otherwise).
  void Play(const std::string& name, std::vector<std::string> clips = {}, std::string text = {});
  // What the backend has yet to play, oldest first; empties the list.
  std::vector<SoundCue> TakePending();

  // 0-100; muted cues are still told to listeners, only not heard.
  int volume() const { return volume_; }
  void setVolume(int v);
  bool muted = false;

  Event<const SoundCue&> onCue;

 private:
  std::vector<SoundCue> pending_;
  int volume_ = 100;
};

// The current world's cues (nothing happens without a world).
void PlayCue(const std::string& name, std::vector<std::string> clips = {}, std::string text = {});

}  // namespace fe
