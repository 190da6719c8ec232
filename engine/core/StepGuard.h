#pragma once
#include <exception>
#include <string_view>

namespace fe {

class Component;

// Every step the frame loop runs for a script (lifecycle steps, messages,
// triggers, GUI passes, event handlers, tween callbacks) goes through one of
// these. A step that throws ends only itself: the failure is logged as
// "Type path: Step failed: what" and the frame goes on with the next step,
// so one bad script cannot end the game.
void ReportStepFailure(const Component* c, std::string_view step, std::string_view what);

template <class F>
bool GuardStep(const Component* c, std::string_view step, F&& f) noexcept {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    ReportStepFailure(c, step, e.what());
  } catch (...) {
    ReportStepFailure(c, step, "an exception that is not a std::exception");
  }
  return false;
}

// For callbacks that no component owns: `what` names them ("tween callback").
template <class F>
bool GuardStep(std::string_view step, F&& f) noexcept {
  return GuardStep(nullptr, step, std::forward<F>(f));
}

}  // namespace fe
