#include "game/course/TrackRoad.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/path/PathTrack.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

void TrackRoad::Awake() {
  auto* track = GetComponent<fe::PathTrack>();
  auto* mr = GetComponent<fe::MeshRenderer>();
  if (!track || !mr) {
    fe::log::From(*this, "needs a PathTrack and a MeshRenderer on the same object");
    return;
  }
  std::vector<glm::vec3> pts = track->LocalSamples(spacing > 0.1f ? spacing : 0.1f);
  for (auto& p : pts) p.y += lift;
  mr->mesh = "ribbon";
  mr->points = std::move(pts);
  mr->loop = track->looped;
  if (auto* mc = GetComponent<fe::MeshCollider>()) mc->Refresh();
}

FE_REGISTER(TrackRoad) { t.Field("spacing", &TrackRoad::spacing).Field("lift", &TrackRoad::lift); }
