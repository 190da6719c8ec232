/*
 * Forwards every call to the clocks held by the current World, so one must exist before any call;
 * the single setter stores 0 for a negative scale.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace fe {

float Time::time() { return static_cast<float>(World::Get().time().time); }
double Time::timeAsDouble() { return World::Get().time().time; }
float Time::deltaTime() { return World::Get().time().deltaTime; }
float Time::unscaledDeltaTime() { return World::Get().time().unscaledDeltaTime; }
float Time::timeScale() { return World::Get().time().timeScale; }
void Time::setTimeScale(float s) { World::Get().time().timeScale = s < 0 ? 0 : s; }
long Time::frameCount() { return World::Get().time().frameCount; }

}  // namespace fe
