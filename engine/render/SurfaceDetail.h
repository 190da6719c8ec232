#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace fe {

// A pattern drawn into a surface's own colour where it is shaded, made from
// its world position (no texture, no extra layer): low-poly facets of two
// scales (broad patches and a fine grain that fades out with distance so it
// never crawls) and bands (ripples, strata, wheel tracks) that may drift.
// Tones are multiples of the colour, about 1.
struct SurfaceDetail {
  float patchSize = 0, patchStrength = 0;  // metres across a facet; tone spread
  float grainSize = 0, grainStrength = 0;
  glm::vec3 bandAxis{0};  // across the bands, its length the bands per metre
  float bandStrength = 0;
  // Bands a second the pattern moves by (water): a multiple of 0.05, so the
  // renderer's clock can wrap every 400 s without a jump.
  float bandDrift = 0;
  float grainFadeAt = 30;  // metres from the camera where the grain is gone
  float bandFadeAt = 60;   // and where the bands are
  float darken = 0;        // taken off the tones: white surfaces can only go darker
};

// The named patterns ("grass", "sand", "snow", "rock", "tartan", "asphalt",
// "gravel", "water", "leaves", "paving"); null for any other name.
const SurfaceDetail* FindSurfaceDetail(const std::string& name);
std::vector<std::string> SurfaceDetailNames();

}  // namespace fe
