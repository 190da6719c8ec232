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
  // Plays `c` once from its start, also when it was the clip just played.
  void PlayOneShot(const std::string& c) {
    clip = c;
    loop = false;
    playing_ = true;
    ++shots_;
  }
  // How many one-shots were asked for: the player starts one for each new one.
  unsigned shots() const { return shots_; }
  void Pause() { playing_ = false; }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  void Awake() override {
    if (playOnAwake) playing_ = true;
  }

 private:
  bool playing_ = false;
  unsigned shots_ = 0;
};

}  // namespace fe
