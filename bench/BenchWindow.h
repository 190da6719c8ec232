#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Window.h"

// The window the render benches draw in: 1280x720, vsync off, SDL's
// offscreen driver when there is no display, GL's frame figures if asked;
// the high tier (BENCH_QUALITY=low for the low one: never auto, whose
// change mid-run would mix the two) and BENCH_GL=es3 for OpenGL ES.
// Null (and the bench skipped, saying why) when none opens.
inline std::unique_ptr<fe::Window> OpenBenchWindow(benchmark::State& state, bool frameStats = false) {
  fe::WindowOptions opts;
  opts.vsync = false;
  opts.offscreenWithoutDisplay = true;
  opts.frameStats = frameStats;
  const char* quality = std::getenv("BENCH_QUALITY");
  opts.quality = quality && std::string(quality) == "low" ? fe::RenderQuality::Low : fe::RenderQuality::High;
  const char* gl = std::getenv("BENCH_GL");
  opts.gl = gl && std::string(gl) == "es3" ? fe::GlApi::Es3 : fe::GlApi::Core;
  auto window = fe::CreateWindow(opts);
  if (!window) state.SkipWithError("no window");
  return window;
}
