/*
 * A parameter that was never set reads as 0 or false, and the playback rate is registered under
 * the name "speed".
 */
#include "engine/anim/Animator.h"

#include "engine/core/TypeRegistration.h"

namespace fe {

float Animator::GetFloat(std::string_view name) const {
  const float* v = FloatSlot(name);
  return v ? *v : 0.f;
}

bool Animator::GetBool(std::string_view name) const {
  const bool* v = BoolSlot(name);
  return v && *v;
}

}  // namespace fe

using fe::Animator;
FE_REGISTER(Animator) { t.Field("speed", &Animator::speed); }
