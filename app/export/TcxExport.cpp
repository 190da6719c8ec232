/*
 * Builds a TCX document from a stored workout: one activity, its laps from LapsOf, and a
 * trackpoint for each sample in a lap. Times are the workout's start plus the sample's offset in
 * seconds, written as UTC text. Speeds are converted from km/h to m/s, and whole numbers other
 * than the time offsets are clamped to fixed ranges. The TCX schema fixes the order of child
 * elements, so the order of the append calls matters.
 */
#include "app/export/TcxExport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <sstream>

#include "app/export/Laps.h"

namespace fitgame::exporting {
namespace {

// TCX knows only Running, Biking and Other, so rowing falls under Other.
const char* SportName(history::Sport s) {
  switch (s) {
    case history::Sport::Running:
      return "Running";
    case history::Sport::Cycling:
      return "Biking";
    case history::Sport::Rowing:
    case history::Sport::Other:
      return "Other";
  }
  return "Other";
}

// The number of decimals is itself a format argument: 2.5 with 3 decimals gives 2.500.
void Number(pugi::xml_node parent, const char* name, double v, int decimals) {
  parent.append_child(name).text().set(fmt::format("{:.{}f}", v, decimals).c_str());
}

void Whole(pugi::xml_node parent, const char* name, long long v) { parent.append_child(name).text().set(v); }

// TCX wraps a heart rate in a Value element. The clamp turns a reading of 0 into 1, the lowest
// value it allows.
void HeartRate(pugi::xml_node parent, const char* name, int bpm) {
  Whole(parent.append_child(name), "Value", std::clamp(bpm, 1, 255));
}

}  // namespace

std::string TcxOf(const history::WorkoutRecord& r) {
  const long long start = UnixTimeOf(r.workout.startedUtc);
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  auto root = doc.append_child("TrainingCenterDatabase");
  root.append_attribute("xmlns") = "http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2";
  // The ns3 prefix declared here is the one the trackpoint extensions use below; the two must
  // match.
  root.append_attribute("xmlns:ns3") = "http://www.garmin.com/xmlschemas/ActivityExtension/v2";
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("xsi:schemaLocation") =
      "http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2 "
      "http://www.garmin.com/xmlschemas/TrainingCenterDatabasev2.xsd";

  auto activity = root.append_child("Activities").append_child("Activity");
  activity.append_attribute("Sport") = SportName(history::SportOf(r.workout));
  // The start time serves as the activity's Id, rebuilt from the parsed time so that it has the
  // same form as the other times.
  activity.append_child("Id").text().set(UtcOf(start).c_str());

  const std::vector<Lap> laps = LapsOf(r.samples);
  for (const Lap& lap : laps) {
    auto l = activity.append_child("Lap");
    // A lap's startT is the previous lap's end, so the start times follow on without gaps.
    l.append_attribute("StartTime") = UtcOf(start + lap.startT).c_str();
    Number(l, "TotalTimeSeconds", lap.endT - lap.startT, 1);
    Number(l, "DistanceMeters", lap.distance, 1);
    Number(l, "MaximumSpeed", lap.maxSpeed / 3.6, 3);
    Whole(l, "Calories", std::clamp<long long>(std::llround(lap.calories), 0, 65535));
    if (lap.avgHeartRate) HeartRate(l, "AverageHeartRateBpm", *lap.avgHeartRate);
    if (lap.maxHeartRate) HeartRate(l, "MaximumHeartRateBpm", *lap.maxHeartRate);
    l.append_child("Intensity").text().set("Active");
    l.append_child("TriggerMethod").text().set("Distance");
    auto track = l.append_child("Track");
    // `last` is inclusive. The indexes are valid because the laps were made from this same sample
    // list.
    for (size_t i = lap.first; i <= lap.last; ++i) {
      const history::Sample& s = r.samples[i];
      auto p = track.append_child("Trackpoint");
      p.append_child("Time").text().set(UtcOf(start + s.t).c_str());
      // Counts from the start of the workout, unlike the lap's DistanceMeters, which covers that
      // lap only.
      Number(p, "DistanceMeters", s.distance, 1);
      // Optional readings are left out when absent, so a gap is not taken for a zero.
      if (s.heartRate) HeartRate(p, "HeartRateBpm", *s.heartRate);
      if (s.cadence) Whole(p, "Cadence", std::clamp(*s.cadence, 0, 254));
      auto tpx = p.append_child("Extensions").append_child("ns3:TPX");
      Number(tpx, "ns3:Speed", s.speed / 3.6, 3);
      if (s.power) Whole(tpx, "ns3:Watts", std::clamp(*s.power, 0, 65535));
    }
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

}  // namespace fitgame::exporting
