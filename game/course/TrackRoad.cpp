#include "game/course/TrackRoad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

const fe::PathTrack* TrackRoad::Track() const { return track ? track.get() : GetComponent<fe::PathTrack>(); }

bool TrackRoad::Closed() const {
  const fe::PathTrack* t = Track();
  return t && t->looped && length <= 0;
}

std::vector<glm::vec3> TrackRoad::Points() const {
  const fe::PathTrack* t = Track();
  if (!t) return {};
  const float step = std::max(spacing, 0.1f);
  std::vector<glm::vec3> pts;
  if (length <= 0 && t == GetComponent<fe::PathTrack>()) {
    pts = t->LocalSamples(step);
    for (auto& p : pts) p.y += lift;
    return pts;
  }
  const float span = length > 0 ? length : t->length();
  const int n = std::max(1, static_cast<int>(std::ceil(span / step)));
  const int last = Closed() ? n - 1 : n;  // a ring closes itself
  for (int i = 0; i <= last; ++i)
    pts.push_back(
        transform().InverseTransformPoint(t->PointAt(from + span * static_cast<float>(i) / n) + glm::vec3(0, lift, 0)));
  return pts;
}

void TrackRoad::Awake() {
  auto* mr = GetComponent<fe::MeshRenderer>();
  if (!Track() || !mr) {
    fe::log::From(*this, "needs a PathTrack (its own or a linked one) and a MeshRenderer on the same object");
    return;
  }
  mr->mesh = "ribbon";
  mr->points = Points();
  mr->loop = Closed();
  if (auto* mc = GetComponent<fe::MeshCollider>()) mc->Refresh();
}

FE_REGISTER(TrackRoad) {
  t.Field("track", &TrackRoad::track)
      .Field("from", &TrackRoad::from)
      .Field("length", &TrackRoad::length)
      .Field("spacing", &TrackRoad::spacing)
      .Field("lift", &TrackRoad::lift);
}
