#pragma once
#include <functional>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

// A delayed call on game time. Killing the returned sequence before it
// completes cancels the call.
struct WaitFunc {
  // Calls `act` with `owner` after `time` seconds, unless the owner is
  // destroyed first (a scene change destroys it): the engine then drops the
  // call, so `act` always gets a live owner.
  template <class T>
  static fe::Sequence Wait(T& owner, float time, std::type_identity_t<std::function<void(T&)>> act) {
    const fe::Ref<T> ref(&owner);
    return Later(fe::Sequence(ref), time, [ref, act = std::move(act)] {
      if (act) act(*ref);
    });
  }
  // A call that must outlive the scene (the checkout's stop and quit): it
  // belongs to the session, and touches no scene object.
  static fe::Sequence WaitOnSession(float time, std::function<void()> act);

 private:
  static fe::Sequence Later(fe::Sequence seq, float time, std::function<void()> act);
};
