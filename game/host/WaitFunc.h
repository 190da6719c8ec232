#pragma once
#include <functional>

#include "engine/tween/Tween.h"

// A delayed call on game time. Killing the returned sequence before it
// completes cancels the call. The callback may outlive whoever made it: hold
// Refs in it, never a raw `this`.
struct WaitFunc {
  static fe::Sequence Wait(float time, std::function<void()> act);
};
