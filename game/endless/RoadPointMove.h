#pragma once
#include <deque>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/course/RouteSpeedTarget.h"
#include "game/endless/RoadPoints.h"
#include "game/state/StaticState.h"

// The route follower: walks its object through the queued routes' points
// in a straight line at moveSpeed × speedmultiple units per second, turning
// to face each new point over 0.85 s. Finishing a route asks the tile
// generator that gave it (its route supplier) for the next tile.
class RoadPointMove : public fe::Component, public RouteSpeedTarget {
 public:
  static StaticRef<RoadPointMove> instance;

  static constexpr float kArrivalRadius = 0.25f;
  static constexpr float kTurnSeconds = 0.85f;
  // Routes come one per laid tile, so a handful are queued; far more means
  // a generator gone wrong, and the extra routes are refused.
  static constexpr size_t kMaxQueuedRoutes = 256;

  void AddRoadPoint(RoadPoints* rPoints);
  // The component (a RouteSupplier) told when a route is walked to its end.
  void SetRouteSupplier(fe::Component* supplier) { routeSupplier.reset(supplier); }
  void SetMoveSpeed(float f) override { moveSpeed = f; }
  void SetMoveSpeedmultiple(float f) { speedmultiple = f; }
  // A random pickup of the power-up screen's templates, standing on `tr`.
  void AddBuffItems(fe::SceneObject* tr);

  // Read-only views for tests, tools and the power-up game.
  float speed() const { return moveSpeed; }
  float multiple() const { return speedmultiple; }
  size_t queuedRoutes() const { return roadPoints.size(); }
  fe::SceneObject* target() const { return targetPoint.get(); }
  int targetIndex() const { return childPointsIndex; }

  void Awake() override;
  void Update() override;

 private:
  std::deque<fe::Ref<RoadPoints>> roadPoints;
  // At rest until a reading moves it: the countdown runs before the
  // machine does.
  float moveSpeed = 0;
  float speedmultiple = 1;
  fe::Ref<fe::SceneObject> targetPoint;
  fe::Ref<fe::Component> routeSupplier;
  int childPointsIndex = 0;
  bool noTemplatesLogged = false;

  // Point `index` of the first route, or null when there is none.
  fe::SceneObject* FirstRoutePoint(int index) const;
  void HeadFor(fe::SceneObject* point);
  void FinishRoute();
};
