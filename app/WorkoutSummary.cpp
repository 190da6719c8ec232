/*
 * Logs a workout's totals and, when a file is named, writes them there as indented JSON; a failed
 * write is only logged, because the caller gets no result.
 */
#include "app/WorkoutSummary.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace fitgame {
namespace {

// Hours are not wrapped at a day, while minutes and seconds are remainders: 3725 gives 01:02:05.
std::string Clock(int seconds) {
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace

// The ordered JSON type keeps the keys in the order they are assigned here.
std::string SummaryJson(const SimSummary& s, const std::string& machineTypeIndex, const std::string& userJson) {
  nlohmann::ordered_json j;
  j["machineTypeIndex"] = machineTypeIndex;
  j["user"] = nlohmann::ordered_json::parse(userJson, nullptr, false);
  j["distance"] = s.distance;
  j["elapsedTime"] = s.elapsedTime;
  j["stepCount"] = s.stepCount;
  j["expendedEnergy"] = s.energy;
  j["averageSpeed"] = s.averageSpeed;
  j["maxSpeed"] = s.maxSpeed;
  j["averageHeartRate"] = s.averageHeartRate;
  j["maxHeartRate"] = s.maxHeartRate;
  // Text that is not valid UTF-8 comes out with replacement characters; the default handler would
  // throw.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

void UploadSummary(const std::string& who, const SimSummary& s, const std::string& machineTypeIndex,
                   const std::string& userJson, const std::string& file) {
  fe::log::Linef(
      "{}: workout: {} m in {} ({} s), {} steps, {} kcal, average {} km/h, top {} km/h, heart rate "
      "average {} top {}",
      who, s.distance, Clock(s.elapsedTime), s.elapsedTime, s.stepCount, s.energy, s.averageSpeed, s.maxSpeed,
      s.averageHeartRate, s.maxHeartRate);
  if (file.empty()) return;
  // Write a sibling file and rename it over the target: a reader never
  // sees half a summary.
  const std::string tmp = file + ".tmp";
  {
    // The stream's scope ends before the rename, so the file is closed by then.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << SummaryJson(s, machineTypeIndex, userJson) << '\n';
    if (!out) {
      fe::log::Line(who + ": cannot write " + file);
      return;
    }
  }
  std::error_code ec;
  // The error_code overload reports a failed rename without throwing.
  std::filesystem::rename(tmp, file, ec);
  if (ec) fe::log::Line(who + ": cannot write " + file + ": " + ec.message());
}

}  // namespace fitgame
