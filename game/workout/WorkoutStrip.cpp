/*
 * Draws a workout plan as a row of coloured bars and moves a marker along it. Show removes the old
 * bars, takes the plan's total duration and highest target as the scales for width and height,
 * builds the new bars and puts the marker at the start. Mark then places the marker by the total
 * that Show stored, so it has no effect before a plan of positive length is shown.
 */
#include "game/workout/WorkoutStrip.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "game/training/WorkoutDriver.h"

namespace {

// A ramp is drawn as this many slices, each at its own height.
constexpr int kRampSlices = 6;

// Training zones by fraction of the threshold, as riders know them.
fe::Color ZoneColor(double f, bool free) {
  if (free) return {0.55f, 0.55f, 0.6f, 0.8f};
  if (f < 0.60) return {0.5f, 0.55f, 0.65f, 0.95f};
  if (f < 0.76) return {0.2f, 0.55f, 0.95f, 0.95f};
  if (f < 0.90) return {0.25f, 0.8f, 0.35f, 0.95f};
  if (f < 1.05) return {0.98f, 0.82f, 0.15f, 0.95f};
  if (f < 1.18) return {0.98f, 0.5f, 0.1f, 0.95f};
  return {0.92f, 0.2f, 0.2f, 0.95f};
}

}  // namespace

void WorkoutStrip::Show(const WorkoutDriver& driver) {
  for (auto& b : bars_)
    if (b) fe::DestroyImmediate(b.get());
  bars_.clear();
  // The bars go below their own child, which comes before the marker, so
  // the marker is drawn over them.
  const auto* rect = bars ? bars.get() : nullptr;
  if (!rect) return;
  const auto& steps = driver.plan().steps;
  total_ = driver.plan().TotalDuration();
  // Widths and positions below divide by total_, and this form of the test also turns away NaN.
  if (!(total_ > 0)) return;
  // Starting at 1.0 keeps an easy plan low: when no target is above 1, a step held at 0.8 fills
  // 80% of the height.
  double top = 1.0;
  for (const auto& s : steps) top = std::max({top, s.low, s.high});
  const float w = rect->size.x, h = rect->size.y;
  auto bar = [&](double from, double length, double fraction, bool free) {
    fe::SceneObject* o = fe::World::Get().CreateObject(fmt::format("Bar{}", bars_.size()), &bars->gameObject());
    auto* r = o->AddComponent<fe::RectTransform>();
    r->anchor = {0, 0};
    r->pivot = {0, 0};
    // One unit is left as a gap: 60 s of a 600 s plan on a 300 wide strip gives 30 - 1 = 29.
    const float bw = std::max(1.0f, static_cast<float>(length / total_ * w) - 1.0f);
    const float bh = std::max(3.0f, static_cast<float>((free ? 0.35 : fraction) / top * h));
    r->size = {bw, bh};
    o->transform().setLocalPosition({static_cast<float>(from / total_ * w), 0, 0});
    o->AddComponent<fe::Image>()->color = ZoneColor(fraction, free);
    bars_.emplace_back(o);
  };
  double start = 0;
  for (const auto& s : steps) {
    if (!s.hasTarget()) {
      bar(start, s.duration, s.kind == WorkoutStep::Kind::MaxEffort ? 1.5 : 0.5, s.kind == WorkoutStep::Kind::FreeRide);
    } else if (s.ramps()) {
      // Each slice takes the target at its middle: in a 60 s ramp the first covers 0 to 10 s and
      // uses TargetAt(5).
      for (int k = 0; k < kRampSlices; ++k)
        bar(start + s.duration * k / kRampSlices, s.duration / kRampSlices,
            s.TargetAt(s.duration * (k + 0.5) / kRampSlices), false);
    } else {
      bar(start, s.duration, s.low, false);
    }
    start += s.duration;
  }
  Mark(0);
}

void WorkoutStrip::Mark(double elapsed) {
  if (!marker || !(total_ > 0)) return;
  const auto* rect = bars ? bars.get() : nullptr;
  if (!rect) return;
  const double f = std::clamp(elapsed / total_, 0.0, 1.0);
  auto p = marker->gameObject().transform().localPosition();
  p.x = static_cast<float>(f * rect->size.x);
  marker->gameObject().transform().setLocalPosition(p);
}

FE_REGISTER(WorkoutStrip) { t.Field("bars", &WorkoutStrip::bars).Field("marker", &WorkoutStrip::marker); }
