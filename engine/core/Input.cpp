#include "engine/core/Input.h"

namespace fe {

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
