/*
 * Samples a track by distance, measures the box round the samples and the reference points, and
 * derives from it the one scale and centre that MapPoint applies to everything placed on the
 * picture. The work is done on the first enabling that finds a usable track. Until then MapPoint
 * works with the default scale and centre, so callers check drawn() first.
 */
#include "game/course/TrackMapPicture.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/path/PathCart.h"
#include "engine/path/PathTrack.h"
#include "engine/ui/Widgets.h"
#include "game/course/PlayerRunner.h"

namespace {
glm::vec2 RectSize(const fe::SceneObject& go) {
  if (auto* rt = go.GetComponent<fe::RectTransform>()) return rt->size;
  return {200, 200};
}
}  // namespace

void TrackMapPicture::OnEnable() {
  // A failed Draw leaves drawn_ false, so the next enabling tries again.
  if (!drawn_) Draw();
}

glm::vec2 TrackMapPicture::MapPoint(const glm::vec3& world) const {
  return (glm::vec2(world.x, world.z) - worldCentre_) * scale_;
}

fe::SceneObject* TrackMapPicture::Dot(const char* name, glm::vec2 at, float size, const fe::Color& color) {
  fe::SceneObject* o = fe::World::Get().CreateObject(name, &gameObject());
  o->transform().setLocalPosition({at.x, at.y, 0});
  auto* rt = o->AddComponent<fe::RectTransform>();
  rt->size = {size, size};
  auto* img = o->AddComponent<fe::Image>();
  img->color = color;
  // A corner radius of half the side turns the square into a disc.
  img->cornerRadius = size * 0.5f;
  return o;
}

void TrackMapPicture::Draw() {
  auto& scene = fe::World::Get().activeScene();
  fe::PathTrack* track = nullptr;
  if (trackName.empty()) {
    fe::SceneObject* runner = scene.FindActive(kPlayerRunnerName);
    auto* cart = runner ? runner->GetComponent<fe::PathCart>() : nullptr;
    track = cart ? cart->track.get() : nullptr;
  } else if (fe::SceneObject* trackObj = scene.FindActive(trackName)) {
    track = trackObj->GetComponent<fe::PathTrack>();
  }
  if (!track || track->length() <= 0) {
    fe::log::Fromf(*this, "no track named {} to draw", trackName.empty() ? "DollyCart1's" : trackName);
    return;
  }
  drawn_ = true;
  // At least two, because an open track divides by n - 1 below.
  const int n = std::max(2, dots);
  std::vector<glm::vec3> pts;
  pts.reserve(static_cast<size_t>(n));
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int i = 0; i < n; ++i) {
    // A loop divides by n so that the last dot does not land on the first: 90 dots on 400 m stop
    // at 395.6. An open track divides by n - 1 to reach its very end.
    const float at = track->length() * static_cast<float>(i) / static_cast<float>(track->looped ? n : n - 1);
    pts.push_back(track->PointAt(at));
    lo = glm::min(lo, glm::vec2(pts.back().x, pts.back().z));
    hi = glm::max(hi, glm::vec2(pts.back().x, pts.back().z));
  }
  // The reference points belong on the picture too.
  fe::SceneObject* points = scene.FindActive("Points");
  fe::SceneObject* w1 = points ? points->FindChild("P1") : nullptr;
  fe::SceneObject* w2 = points ? points->FindChild("P2") : nullptr;
  // The box must take these in before the scale is worked out, or a reference point off the track
  // could fall outside the margin.
  for (auto* w : {w1, w2})
    if (w) {
      const glm::vec3 p = w->transform().position();
      lo = glm::min(lo, glm::vec2(p.x, p.z));
      hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
  // Kept at 1 or more so that a margin wider than the element cannot make the scale zero or
  // negative.
  const glm::vec2 room = glm::max(RectSize(gameObject()) - 2.f * margin, glm::vec2(1));
  // A straight track along one axis has no extent on the other; the floor avoids dividing by zero.
  const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-3f));
  // The tighter axis decides: room 172 by 172 over a span of 100 by 170 gives 1.72 and 1.01, so
  // 1.01 is used and both axes fit.
  scale_ = std::min(room.x / span.x, room.y / span.y);
  worldCentre_ = (lo + hi) * 0.5f;

  for (size_t i = 0; i < pts.size(); ++i) Dot("TrackDot", MapPoint(pts[i]), dotSize, i == 0 ? startColor : lineColor);
  if (fe::SceneObject* start = gameObject().FindChild("TrackDot")) start->transform().setLocalScale(glm::vec3(1.8f));

  for (auto [world, name] : {std::pair{w1, "P1"}, std::pair{w2, "P2"}}) {
    // An existing child is moved rather than duplicated, and one without a world counterpart keeps
    // its position.
    fe::SceneObject* ref = gameObject().FindChild(name);
    if (!ref) {
      ref = fe::World::Get().CreateObject(name, &gameObject());
      ref->AddComponent<fe::RectTransform>()->size = {4, 4};
    }
    if (world) {
      const glm::vec2 at = MapPoint(world->transform().position());
      ref->transform().setLocalPosition({at.x, at.y, 0});
    }
  }
}

FE_REGISTER(TrackMapPicture) {
  t.Field("trackName", &TrackMapPicture::trackName)
      .Field("dots", &TrackMapPicture::dots)
      .Field("dotSize", &TrackMapPicture::dotSize)
      .Field("margin", &TrackMapPicture::margin)
      .Field("lineColor", &TrackMapPicture::lineColor)
      .Field("startColor", &TrackMapPicture::startColor);
}
