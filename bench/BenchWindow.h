#pragma once
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/platform/Window.h"

// The window the render benches draw in: 1280x720, vsync off, SDL's
// offscreen driver when there is no display, GL's frame figures if asked.
// Null (and the bench skipped, saying why) when none opens.
inline std::unique_ptr<fe::Window> OpenBenchWindow(benchmark::State& state, bool frameStats = false) {
  fe::WindowOptions opts;
  opts.vsync = false;
  opts.offscreenWithoutDisplay = true;
  opts.frameStats = frameStats;
  auto window = fe::CreateWindow(opts);
  if (!window) state.SkipWithError("no window");
  return window;
}
