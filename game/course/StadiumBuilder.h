#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace fe {
class SceneObject;
}

// Builds an athletics stadium around its object's origin from generated
// meshes, once: the infield, the oval's lanes with their lines and start
// line, an apron, stepped stands full of spectators round the whole oval,
// and floodlight towers. The oval matches PathTrack's "oval" shape: the
// home straight runs along +z at x = +radius, the start line is at the
// beginning of it. Only looks: ground colliders are scene data.
class StadiumBuilder : public fe::Component {
 public:
  float straight = 84.39f;
  float innerRadius = 36.5f;  // the kerb
  int lanes = 8;
  float laneWidth = 1.22f;
  int standRows = 16;
  float standGap = 5.f;  // from the track's outer edge to the first row
  float rowDepth = 0.85f;
  float rowRise = 0.5f;
  fe::Color trackColor{0.74f, 0.29f, 0.2f, 1};
  fe::Color lineColor{0.96f, 0.96f, 0.96f, 1};
  fe::Color infieldColor{0.3f, 0.62f, 0.27f, 1};
  fe::Color apronColor{0.55f, 0.56f, 0.58f, 1};
  fe::Color standColor{0.2f, 0.36f, 0.62f, 1};
  fe::Color standColor2{0.85f, 0.86f, 0.9f, 1};

  void Awake() override;

 private:
  float OuterRadius() const { return innerRadius + lanes * laneWidth; }
  void Build();
  void BuildStands(fe::SceneObject* root);
  void BuildTowers(fe::SceneObject* root);
};
