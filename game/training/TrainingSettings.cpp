/*
 * Keeps the training settings as statics and fills some of them from a user record. TakeUserInfo
 * checks each member by itself, so a bad one does not stop the others from being taken. Text that
 * is not a JSON object changes nothing and logs nothing.
 */
#include "game/training/TrainingSettings.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/state/StaticState.h"

std::shared_ptr<const WorkoutPlan> TrainingSettings::plan;
std::string TrainingSettings::planName;
std::optional<double> TrainingSettings::ftp;
std::optional<double> TrainingSettings::thresholdPace;
double TrainingSettings::maxSpeed = TrainingSettings::kDefaultMaxSpeed;
std::optional<int> TrainingSettings::hrTarget;

namespace {
// Defining this object is what registers Reset, so ResetAll reaches it with no further call.
const StaticReset kTrainingSettingsReset{"TrainingSettings", &TrainingSettings::Reset};
}  // namespace

namespace {

// The whole text must be used up, so "12x" and " 12" are refused. A minus sign is accepted, which
// leaves the range check to the caller.
std::optional<int> WholeNumber(std::string_view t) {
  int v = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return v;
}

// A member as a number: a JSON number, or a text that holds a decimal one.
std::optional<double> NumberOf(const nlohmann::json& v) {
  if (v.is_number()) {
    const double d = v.get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
  }
  if (!v.is_string()) return std::nullopt;
  const auto& s = v.get_ref<const std::string&>();
  double d = 0;
  // from_chars also reads "inf" and "nan", hence the test for a finite value below.
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

}  // namespace

std::optional<double> ParsePace(std::string_view text) {
  double seconds = 0;
  if (const auto colon = text.find(':'); colon != std::string_view::npos) {
    const auto m = WholeNumber(text.substr(0, colon));
    const auto s = text.substr(colon + 1);
    // Two characters are required, so "5:3" is refused and not taken for 5:03 or 5:30. "-5" has
    // two as well, which is why the sign is checked next.
    const auto sec = s.size() == 2 ? WholeNumber(s) : std::nullopt;
    if (!m || !sec || *m < 0 || *sec < 0 || *sec > 59) return std::nullopt;
    // "5:12" gives 312. The 60.0 makes this a double product, so a huge minute count cannot
    // overflow an int before the range check.
    seconds = *m * 60.0 + *sec;
  } else {
    const auto whole = WholeNumber(text);
    if (!whole) return std::nullopt;
    seconds = *whole;
  }
  if (seconds < 120 || seconds > 1200) return std::nullopt;
  return seconds;
}

// Seconds in an hour over seconds per kilometre: a pace of 240 gives 15 km/h.
double TrainingSettings::ThresholdSpeed() { return 3600.0 / thresholdPace.value_or(kDefaultThresholdPace); }

void TrainingSettings::TakeUserInfo(std::string_view text, void (*log)(const std::string&)) {
  // With exceptions off, bad JSON comes back as a discarded value, which is not an object.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return;
  if (auto it = j.find("ftp"); it != j.end()) {
    const auto v = NumberOf(*it);
    if (v && *v >= 30 && *v <= 2000)
      ftp = *v;
    else
      log("ReceiveUserInfo: ftp is not a power from 30 to 2000 W; kept " + std::to_string(ftp.value_or(kDefaultFtp)));
  }
  // A text goes through ParsePace, which takes whole seconds or M:SS, while a JSON number may have
  // a fraction: 312.5 is taken, "312.5" is not.
  if (auto it = j.find("thresholdPace"); it != j.end()) {
    std::optional<double> v;
    if (it->is_string())
      v = ParsePace(it->get_ref<const std::string&>());
    else if (auto n = NumberOf(*it))
      v = *n >= 120 && *n <= 1200 ? n : std::nullopt;
    if (v)
      thresholdPace = *v;
    else
      log("ReceiveUserInfo: thresholdPace is not a pace from 2:00 to 20:00 a kilometre; kept the one held");
  }
  if (auto it = j.find("hrTarget"); it != j.end()) {
    // The floor test refuses a fraction such as 150.5, while 150.0 and "150" pass.
    const auto v = NumberOf(*it);
    if (v && *v == std::floor(*v) && *v >= 60 && *v <= 220)
      hrTarget = static_cast<int>(*v);
    else if (v && *v == 0)
      hrTarget.reset();  // 0 turns the mode off
    else
      log("ReceiveUserInfo: hrTarget is not a heart rate from 60 to 220 (or 0 for none); kept the one held");
  }
}

// A new static setting must be put back here too, or it would outlast a reset.
void TrainingSettings::Reset() {
  plan.reset();
  planName.clear();
  ftp.reset();
  thresholdPace.reset();
  maxSpeed = kDefaultMaxSpeed;
  hrTarget.reset();
}
