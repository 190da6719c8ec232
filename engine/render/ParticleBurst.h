#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace fe {

class MeshRenderer;
class SceneObject;

// A small firework: each activation throws `count` glowing sparks upward and
// outward from the object; they fall under gravity, shrink and vanish after
// `lifetime`. With `repeatEvery` above 0 a new burst follows while the object
// stays active. Sparks are child objects with an unlit MeshRenderer, so any
// renderer draws them and headless runs simulate them alike.
class ParticleBurst : public Component {
 public:
  int count = 40;
  float speed = 6;            // units per second at launch
  float upward = 0.6f;        // 0: all directions alike, 1: straight up
  float lifetime = 1.6f;      // seconds
  float gravity = 6;          // units per second squared, downward
  float size = 0.18f;         // spark diameter at launch
  float repeatEvery = 0;      // seconds between bursts while active; 0: once
  float spreadRadius = 0;     // each burst starts this far from the centre, at random
  std::vector<Color> colors;  // spark colours picked at random; empty: white
  int seed = 1;
  // A spark nearer the main camera than this is not drawn: flying past the
  // lens it would fill the screen, cut by the near plane.
  float clearOfCamera = 1.5f;

  // Throws one burst now.
  void Burst();
  int liveSparks() const;
  int bursts() const { return bursts_; }

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Spark {
    Ref<SceneObject> obj;
    glm::vec3 velocity;
    float age;
  };
  std::vector<Spark> sparks_;
  void ShowAway(SceneObject& spark, MeshRenderer& renderer) const;
  Random rng_;
  bool seeded_ = false;
  float sinceBurst_ = 0;
  int bursts_ = 0;
};

}  // namespace fe
