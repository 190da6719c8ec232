#include "game/host/HostCalls.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"

void CallHost(const std::string& method, const std::optional<std::string>& arg) {
  fe::World* w = fe::World::Current();
  if (!w) return;
  try {
    w->host().Call(kHostClass, kHostInstanceField, method, arg);
  } catch (...) {
    // Whatever the host raised, the game goes on as if the call had
    // succeeded; nothing is reported.
  }
}
