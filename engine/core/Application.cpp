/*
 * Latches each request before announcing it, so a handler that calls Quit or Unload again returns
 * at once instead of recursing.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fe {

Application& Application::Get() { return World::Get().app(); }

void Application::Quit() {
  if (quitRequested) return;
  quitRequested = true;
  log::Line("application: quit requested");
  onQuit.Invoke();
}

void Application::Unload() {
  if (unloadRequested) return;
  unloadRequested = true;
  log::Line("application: unload requested");
  onUnload.Invoke();
}

}  // namespace fe
