/*
 * Appends each probe step to the newest Trace through one global pointer, then runs the probe's
 * hook; with no current Trace, hooks still run.
 */
#include "support/Probe.h"

#include "engine/core/TypeRegistration.h"

namespace fe::test {
namespace {
Trace* g_trace = nullptr;
}

Trace::Trace() { g_trace = this; }
Trace::~Trace() {
  // An older Trace that ends later must not detach the newer one.
  if (g_trace == this) g_trace = nullptr;
}
Trace* Trace::current() { return g_trace; }
std::vector<std::string> Trace::take() {
  auto out = std::move(steps);
  steps.clear();
  return out;
}

void Probe::rec(const std::string& step) {
  if (g_trace) g_trace->steps.push_back(label + "." + step);
  if (hook) {
    auto h = hook;  // the hook may clear itself
    h(*this, step);
  }
}

}  // namespace fe::test

using fe::test::Probe;
FE_REGISTER(Probe) {
  t.Field("label", &Probe::label)
      .Field("count", &Probe::count)
      .Field("other", &Probe::other)
      .Field("others", &Probe::others);
}
