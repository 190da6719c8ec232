#pragma once

// What a runner hands its speed to in the endless mode instead of its path
// cart: the route follower implements this, so the runner links it as a
// plain component and needs nothing else of it.
class RouteSpeedTarget {
 public:
  virtual ~RouteSpeedTarget() = default;
  virtual void SetMoveSpeed(float unitsPerSecond) = 0;
};
