#include "engine/anim/Animator.h"

#include "engine/core/Reflection.h"

namespace fe {

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

}  // namespace fe

using fe::Animator;
FE_REGISTER(Animator) { t.Field("speed", &Animator::speed); }
