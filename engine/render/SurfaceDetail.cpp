#include "engine/render/SurfaceDetail.h"

#include <utility>

namespace fe {
namespace {

SurfaceDetail Facets(float patch, float patchK, float grain, float grainK) {
  SurfaceDetail d;
  d.patchSize = patch;
  d.patchStrength = patchK;
  d.grainSize = grain;
  d.grainStrength = grainK;
  return d;
}
SurfaceDetail Banded(SurfaceDetail d, glm::vec3 axis, float strength, float fadeAt, float drift = 0) {
  d.bandAxis = axis;
  d.bandStrength = strength;
  d.bandFadeAt = fadeAt;
  d.bandDrift = drift;
  return d;
}

SurfaceDetail Darkened(SurfaceDetail d, float by) {
  d.darken = by;
  return d;
}

// Strengths are kept where a surface still reads as its colour from afar
// and the fine grain where it reads as a material close by.
const std::pair<const char*, SurfaceDetail> kDetails[] = {
    {"grass", Facets(3.5f, 0.16f, 0.45f, 0.14f)},
    {"sand", Banded(Facets(5.f, 0.08f, 0.35f, 0.08f), {0.55f, 0, 1.1f}, 0.12f, 40)},
    {"snow", Darkened(Facets(4.f, 0.1f, 0.35f, 0.1f), 0.1f)},
    {"rock", Banded(Facets(2.5f, 0.1f, 0.6f, 0.08f), {0, 0.9f, 0}, 0.16f, 250)},
    {"tartan", Facets(2.f, 0.05f, 0.22f, 0.1f)},
    {"asphalt", Facets(2.5f, 0.08f, 0.25f, 0.09f)},
    {"gravel", Facets(1.2f, 0.1f, 0.12f, 0.24f)},
    // Ripples about 2.5 m apart and strong enough to read from the running
    // line tens of metres off; they fade further out than other bands, as
    // open water fills much of a boat course's view.
    {"water", Banded(Facets(6.f, 0.1f, 0.9f, 0.06f), {0.2f, 0, 0.34f}, 0.34f, 140, 0.35f)},
    {"leaves", Facets(0.9f, 0.16f, 0.3f, 0.1f)},
    {"paving", Facets(1.6f, 0.1f, 0.5f, 0.1f)},
};

}  // namespace

const SurfaceDetail* FindSurfaceDetail(const std::string& name) {
  for (const auto& [n, d] : kDetails)
    if (name == n) return &d;
  return nullptr;
}

std::vector<std::string> SurfaceDetailNames() {
  std::vector<std::string> out;
  for (const auto& [n, d] : kDetails) out.emplace_back(n);
  return out;
}

}  // namespace fe
