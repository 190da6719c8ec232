/*
 * Throws out small unlit spheres as scene objects and moves them by hand until they expire.
 * Enabling starts a burst, Update ages, moves and shrinks the sparks and may start the next burst,
 * and disabling destroys what is left. The sparks_ list ties these together, holding each spark's
 * object, velocity and age.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace fe {

void ParticleBurst::OnEnable() {
  sinceBurst_ = 0;
  Burst();
}

void ParticleBurst::OnDisable() {
  for (auto& s : sparks_)
    if (s.obj) World::Get().Destroy(s.obj.get());
  sparks_.clear();
}

void ParticleBurst::Burst() {
  // Seeded at the first burst only, so later bursts continue the sequence and differ from one
  // another.
  if (!seeded_) {
    // Its own generator: sparks must not shift the game's random draws.
    rng_.Seed(static_cast<uint64_t>(seed));
    seeded_ = true;
  }
  ++bursts_;
  const float a0 = rng_.Range(0.f, glm::two_pi<float>());
  const glm::vec3 origin =
      spreadRadius > 0 ? glm::vec3(std::cos(a0), 0, std::sin(a0)) * rng_.Range(0.f, spreadRadius) : glm::vec3(0);
  for (int i = 0; i < std::max(0, count); ++i) {
    // A random direction on the sphere, bent toward up by `upward`.
    const float z = rng_.Range(-1.f, 1.f);
    const float a = rng_.Range(0.f, glm::two_pi<float>());
    // An even z with an even angle spreads directions evenly over the sphere; r is the circle's
    // radius at that height.
    const float r = std::sqrt(std::max(0.f, 1 - z * z));
    glm::vec3 dir(r * std::cos(a), z, r * std::sin(a));
    // The small upward nudge matters when a spark pointing straight down is bent halfway: the mix
    // is then zero and could not be normalised.
    dir = glm::normalize(glm::mix(dir, glm::vec3(0, 1, 0), std::clamp(upward, 0.f, 1.f)) + glm::vec3(0, 1e-4f, 0));
    SceneObject* o = World::Get().CreateObject("Spark", &gameObject());
    o->transform().setLocalPosition(origin);
    auto* mr = o->AddComponent<MeshRenderer>();
    mr->mesh = "sphere";
    mr->unlit = true;
    mr->size = glm::vec3(size);
    mr->color =
        colors.empty() ? Color::White() : colors[static_cast<size_t>(rng_.Range(0, static_cast<int>(colors.size())))];
    ShowAway(*o, *mr);
    sparks_.push_back({o, dir * speed * rng_.Range(0.7f, 1.f), 0.f});
  }
}

// Hides a spark closer to the main camera than clearOfCamera. It is asked again after each move,
// so a spark can reappear; without a camera it is shown.
void ParticleBurst::ShowAway(SceneObject& spark, MeshRenderer& renderer) const {
  const Camera* cam = Camera::main();
  renderer.visible = !cam || glm::distance(spark.transform().position(), cam->transform().position()) >= clearOfCamera;
}

int ParticleBurst::liveSparks() const {
  return static_cast<int>(
      std::count_if(sparks_.begin(), sparks_.end(), [](const Spark& s) { return s.obj.has_value(); }));
}

void ParticleBurst::Update() {
  const float dt = Time::deltaTime();
  for (auto& s : sparks_) {
    if (!s.obj) continue;
    s.age += dt;
    if (s.age >= lifetime) {
      World::Get().Destroy(s.obj.get());
      // Emptying the handle marks the entry for the erase after the loop, which must not resize
      // the list while walking it.
      s.obj.reset();
      continue;
    }
    s.velocity.y -= gravity * dt;
    auto& t = s.obj->transform();
    t.setLocalPosition(t.localPosition() + s.velocity * dt);
    if (auto* mr = s.obj->GetComponent<MeshRenderer>()) {
      // Shrinks linearly to nothing: at a quarter of its lifetime a spark has 0.75 of its size.
      mr->size = glm::vec3(size * (1 - s.age / lifetime));
      ShowAway(*s.obj, *mr);
    }
  }
  std::erase_if(sparks_, [](const Spark& s) { return !s.obj; });
  if (repeatEvery > 0) {
    sinceBurst_ += dt;
    if (sinceBurst_ >= repeatEvery) {
      // Starts again from zero, so a long frame gives one burst, not several to catch up.
      sinceBurst_ = 0;
      Burst();
    }
  }
}

}  // namespace fe

using fe::ParticleBurst;
FE_REGISTER(ParticleBurst) {
  t.Field("count", &ParticleBurst::count)
      .Field("speed", &ParticleBurst::speed)
      .Field("upward", &ParticleBurst::upward)
      .Field("lifetime", &ParticleBurst::lifetime)
      .Field("gravity", &ParticleBurst::gravity)
      .Field("size", &ParticleBurst::size)
      .Field("repeatEvery", &ParticleBurst::repeatEvery)
      .Field("spreadRadius", &ParticleBurst::spreadRadius)
      .Field("colors", &ParticleBurst::colors)
      .Field("seed", &ParticleBurst::seed)
      .Field("clearOfCamera", &ParticleBurst::clearOfCamera);
  t.Method("Burst", &ParticleBurst::Burst);
}
