#pragma once

namespace fe {

// The engine's clocks, advanced once per frame by World::Step.
struct TimeState {
  double time = 0;  // scaled game clock, seconds since start
  double unscaledTime = 0;
  float deltaTime = 0;  // scaled frame time
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  long frameCount = 0;
  double fixedStep = 1.0 / 60.0;  // the fixed clock's frame time
  bool realClock = false;         // true in a window: frame time from the wall clock
};

// Read access for game code; the values belong to the current World.
struct Time {
  static float time();
  static double timeAsDouble();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void setTimeScale(float s);
  static long frameCount();
};

}  // namespace fe
