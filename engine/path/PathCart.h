#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/path/PathTrack.h"

namespace fe {

// Carries its object along a PathTrack: takes the path's world position and
// orientation (forward along the path, world up, so its local pitch follows
// the slope). `speed` is in path units per second; a negative speed runs
// backwards. The cart advances in its Update.
class PathCart : public Component {
 public:
  // Distance along the track. Every write goes through the cart, so the value
  // is wrapped into [0, length) on a looped track (clamped to [0, length] on
  // an open one) at once, and the object is placed there at once.
  class Position {
   public:
    explicit Position(PathCart* cart) : cart_(cart) {}
    Position(const Position&) = delete;
    Position& operator=(const Position& o) { return *this = static_cast<float>(o); }
    Position& operator=(float v);
    Position& operator+=(float d) { return *this = value_ + d; }
    Position& operator-=(float d) { return *this = value_ - d; }
    operator float() const { return value_; }
    float get() const { return value_; }

   private:
    friend class PathCart;
    PathCart* cart_;
    float value_ = 0;
  };

  Ref<PathTrack> track;
  Position position{this};
  float speed = 0;

  void SetPosition(float distance) { position = distance; }
  // Moves the cart to another track, keeping its distance (brought into the
  // new track's range).
  void SetTrack(PathTrack* t);
  // Places the object at the current distance.
  void ApplyPlacement();

  void Awake() override { ApplyPlacement(); }
  void Update() override;
};

}  // namespace fe
