#pragma once
#include "engine/core/Ref.h"
#include "game/host/RunnerTarget.h"
#include "game/state/StaticState.h"

// A runner the user steers instead of a path cart: while one is registered
// (and alive) it takes the machine's live speed before the player's runner
// does. The course's free runner implements it and registers itself as it
// wakes; scenes without one leave `instance` empty.
class FreeRunnerTarget : public RunnerTarget {
 public:
  static StaticRef<FreeRunnerTarget> instance;
};
