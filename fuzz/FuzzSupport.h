// What the fuzz targets share: a broken invariant stops the run as a crash
// (libFuzzer keeps the input), and a world is left with no loader thread at
// work between inputs.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace fuzz {

inline void Check(bool ok, const char* target, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s: broken invariant: %s\n", target, what);
  std::abort();
}

// A LoadSceneByIndex leaves a background load building: see it through (the
// loading scene allows it within a few frames; one whose loading scene was
// replaced is dropped once built), so that no loader thread is still reading
// the type registry when the run exits and its statics go. `step` runs a
// frame and says whether it could (false: the game ended meanwhile, and its
// teardown must join the loader instead); so does the result.
template <class StepFn>
bool SeeLoadsThrough(fe::World& world, const char* target, StepFn step) {
  for (int i = 0; i < 20 && world.scenes().loadsInFlight() > 0; ++i)
    if (!step()) return false;
  Check(world.scenes().loadsInFlight() == 0, target, "a background load never ended");
  return true;
}

}  // namespace fuzz
