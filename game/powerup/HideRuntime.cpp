/*
 * Switches off the linked renderer when the component starts, or logs that none is linked.
 */
#include "game/powerup/HideRuntime.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"

void HideRuntime::Start() {
  if (renderer)
    renderer->visible = false;
  else
    fe::log::From(*this, "no renderer to hide");
}

FE_REGISTER(HideRuntime) { t.Field("renderer", &HideRuntime::renderer); }
