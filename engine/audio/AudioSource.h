#pragma once
#include <string>

#include "engine/core/Component.h"

namespace fe {

// Plays sound; the window's audio backend honours play and pause.
class AudioSource : public Component {
 public:
  std::string clip;
  bool playOnAwake = false;
  bool loop = true;
  float volume = 1;

  void Play() { playing_ = true; }
  void Pause() { playing_ = false; }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  void Awake() override {
    if (playOnAwake) playing_ = true;
  }

 private:
  bool playing_ = false;
};

}  // namespace fe
