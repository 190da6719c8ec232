#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace fe {

// A generated mesh drawn at its object's placement. `mesh` names the shape:
// "box", "sphere", "cylinder", "capsule", "plane"; `size` scales the unit
// shape. `visible` switches the drawing off without touching the object.
class MeshRenderer : public Component {
 public:
  std::string mesh = "box";
  glm::vec3 size{1, 1, 1};
  Color color = Color::White();
  bool visible = true;
  bool unlit = false;
};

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
