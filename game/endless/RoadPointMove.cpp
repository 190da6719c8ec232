#include "game/endless/RoadPointMove.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "engine/tween/Tween.h"
#include "game/endless/PlaceCopy.h"
#include "game/endless/RouteSupplier.h"
#include "game/workout/PowerUpScreen.h"

StaticRef<RoadPointMove> RoadPointMove::instance{"RoadPointMove::instance"};

namespace {
// A new route draws a pickup for its first point when a draw from [0, 1]
// exceeds this: about one tile in five.
constexpr float kPickupDraw = 0.8f;
}  // namespace

void RoadPointMove::Awake() {
  roadPoints.clear();
  instance.reset(this);
}

fe::SceneObject* RoadPointMove::FirstRoutePoint(int index) const {
  if (roadPoints.empty()) return nullptr;
  const RoadPoints* route = roadPoints.front().get();
  if (!route || index < 0 || static_cast<size_t>(index) >= route->points.size()) return nullptr;
  return route->points[static_cast<size_t>(index)].get();
}

void RoadPointMove::HeadFor(fe::SceneObject* point) {
  targetPoint.reset(point);
  if (point) fe::tween::LookAt(&gameObject(), point->transform().position(), kTurnSeconds);
}

void RoadPointMove::AddRoadPoint(RoadPoints* rPoints) {
  if (!rPoints) return;
  if (roadPoints.size() >= kMaxQueuedRoutes) {
    fe::log::Fromf(*this, "{} routes are queued already; the route of {} is refused", roadPoints.size(),
                   rPoints->gameObject().path());
    return;
  }
  roadPoints.emplace_back(rPoints);
  if (!targetPoint) {
    childPointsIndex = 0;
    HeadFor(FirstRoutePoint(0));
  }
  if (fe::Random::Engine().Range(0.f, 1.f) > kPickupDraw && !rPoints->points.empty())
    AddBuffItems(rPoints->points.front().get());
}

void RoadPointMove::AddBuffItems(fe::SceneObject* tr) {
  if (!tr) return;
  PowerUpScreen* screen = PowerUpScreen::instance.get();
  if (!screen || screen->buffItems.empty()) {
    if (!noTemplatesLogged)
      fe::log::From(*this, screen ? "the power-up screen has no pickup templates (buffItems); no pickups are placed"
                                  : "no power-up screen; no pickups are placed");
    noTemplatesLogged = true;
    return;
  }
  PlaceRandomCopy(screen->buffItems, tr, false);
}

void RoadPointMove::FinishRoute() {
  if (auto* supplier = dynamic_cast<RouteSupplier*>(routeSupplier.get())) supplier->ToNext();
  roadPoints.pop_front();
  targetPoint.reset();
  childPointsIndex = 0;
}

void RoadPointMove::Update() {
  if (roadPoints.empty()) return;
  const RoadPoints* route = roadPoints.front().get();
  if (!route || route->points.empty()) return;
  // The point can be gone with its tile only if content removed it; head
  // for what the route still holds at that index.
  if (!targetPoint) HeadFor(FirstRoutePoint(childPointsIndex));
  const fe::SceneObject* target = targetPoint.get();
  if (!target) return;

  fe::Transform& tr = transform();
  const glm::vec3 goal = target->transform().position();
  glm::vec3 pos = tr.position();
  const glm::vec3 d = goal - pos;
  const float length = glm::length(d);
  const glm::vec3 direction = length > 0.00001f ? d / length : glm::vec3(0);
  const float step = fe::Time::deltaTime() * moveSpeed * speedmultiple;
  // A step that would carry the walker past the point ends on it, so a fast
  // frame cannot overshoot and swing back and forth about the point.
  pos = step >= length && step > 0 ? goal : pos + direction * step;
  tr.setPosition(pos);
  if (glm::length(goal - pos) >= kArrivalRadius) return;

  ++childPointsIndex;
  if (static_cast<size_t>(childPointsIndex) >= route->points.size()) {
    FinishRoute();
    if (roadPoints.empty() || !roadPoints.front() || roadPoints.front()->points.empty()) return;
  }
  HeadFor(FirstRoutePoint(childPointsIndex));
}

FE_REGISTER(RoadPointMove) {}
