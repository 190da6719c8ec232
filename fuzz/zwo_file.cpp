// Arbitrary bytes as a .zwo workout file: the reader refuses it with a
// reason that names a line, or gives a plan within its bounds, which then
// plays to its end on each way of driving a machine with every order in range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "game/training/WorkoutDriver.h"
#include "game/training/ZwoReader.h"

namespace {

void Check(bool ok, const char* what) { fuzz::Check(ok, "zwo_file", what); }

void Play(const std::shared_ptr<const WorkoutPlan>& plan, DriveSetup::Drive drive) {
  DriveSetup setup{.drive = drive, .ftp = 250, .thresholdSpeed = 12, .maxSpeed = 16};
  WorkoutDriver d(plan, setup);
  const double total = plan->TotalDuration();
  // Big steps (a bounded number of them) and a few small ones at the start.
  const double step = std::max(0.25, total / 400);
  for (int i = 0; i < 1000 && !d.finished(); ++i) {
    const auto due = d.Advance(i < 20 ? 0.05 : step);
    Check(due.beeps >= 0, "a negative beep count");
    for (const auto& o : due.orders) {
      const double v = std::stod(o.arg);
      Check(std::isfinite(v) && v >= 0, "an order's value is not a number >= 0");
      if (o.method == "setSpeed") Check(v <= setup.maxSpeed, "a speed over the top speed");
      if (o.method == "setResistance") Check(v <= 100, "a resistance over 100");
    }
    d.Measure(10, step);
  }
  Check(d.finished(), "the workout never ended");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto plan = ReadZwo(xml, error);
  if (!plan) {
    Check(!error.empty(), "refused without a reason");
    Check(error.rfind("line ", 0) == 0 || error.rfind("the file", 0) == 0, "a refusal that names no line");
    return 0;
  }
  Check(!plan->steps.empty() && plan->steps.size() <= kMaxWorkoutSteps, "steps out of bounds");
  Check(plan->texts.size() <= kMaxWorkoutTexts, "messages out of bounds");
  const double total = plan->TotalDuration();
  Check(total > 0 && total <= kMaxWorkoutSeconds, "a duration out of bounds");
  for (const auto& s : plan->steps) {
    Check(s.duration > 0, "a step without time");
    Check(s.low >= 0 && s.low <= 5 && s.high >= 0 && s.high <= 5, "a target out of bounds");
  }
  for (size_t i = 0; i < plan->texts.size(); ++i) {
    Check(plan->texts[i].at >= 0 && plan->texts[i].at <= total, "a message outside the workout");
    if (i) Check(plan->texts[i - 1].at <= plan->texts[i].at, "messages out of order");
  }
  auto shared = std::make_shared<const WorkoutPlan>(*plan);
  for (auto drive : {DriveSetup::Drive::Speed, DriveSetup::Drive::TargetPower, DriveSetup::Drive::Resistance})
    Play(shared, drive);
  return 0;
}
