#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/World.h"

namespace fe {

Input& Input::Get() { return World::Get().input(); }

void Input::SetAxis(const std::string& axis, float v) { axes_[axis] = std::clamp(v, -1.f, 1.f); }

float Input::GetAxis(const std::string& axis) const {
  auto it = axes_.find(axis);
  return it == axes_.end() ? 0.f : it->second;
}

void Input::UserPressKey(const std::string& key) {
  PressKey(key);
  ReportUserInput({UserInput::Kind::Key, key, 0});
}

void Input::UserSetAxis(const std::string& axis, float v) {
  SetAxis(axis, v);
  // The value as it took effect (clamped), so a replay sets the same.
  ReportUserInput({UserInput::Kind::Axis, axis, GetAxis(axis)});
}

}  // namespace fe
