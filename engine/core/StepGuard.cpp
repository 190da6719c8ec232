/*
 * Words the failure of a guarded step and logs it through its component, or plainly when there is
 * none.
 */
#include "engine/core/StepGuard.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace fe {

void ReportStepFailure(const Component* c, std::string_view step, std::string_view what) {
  std::string text(step);
  text += " failed: ";
  text += what;
  if (c)
    log::From(*c, text);
  else
    log::Line(text);
}

}  // namespace fe
