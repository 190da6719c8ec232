/*
 * Turns the game's readings into at most one stored sample a second, and keeps the workout's
 * totals in step with them. The first reading with a usable time opens a workout, Finished freezes
 * it, and Closed lets the next reading open another. Writes go through the writer under the
 * workout's serial. Lookups use a second connection and flush the writer first.
 */
#include "app/history/HistoryRecorder.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/TextNumber.h"

namespace fitgame::history {
namespace {

// A reading's field as a number: the host's texts may carry white space or
// a fraction; anything else is not known.
std::optional<double> Number(const OptText& t) {
  if (!t) return std::nullopt;
  std::string_view s = *t;
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  double v = 0;
  if (!ParseFinite(s, v)) return std::nullopt;
  return v;
}

// The limit keeps the rounded value within an int; beyond it the field counts as unknown.
std::optional<int> Whole(const OptText& t) {
  auto v = Number(t);
  if (!v || *v < -2e9 || *v > 2e9) return std::nullopt;
  return static_cast<int>(std::lround(*v));
}

std::string UtcText(std::chrono::system_clock::time_point t) {
  return fmt::format("{:%Y-%m-%dT%H:%M:%SZ}", std::chrono::floor<std::chrono::seconds>(t));
}

}  // namespace

std::shared_ptr<HistoryRecorder> HistoryRecorder::Open(const std::string& path, std::string& error) {
  auto writer = HistoryStore::Open(path, error);
  if (!writer) return nullptr;
  auto reader = writer->Another(error);
  if (!reader) return nullptr;
  return std::make_shared<HistoryRecorder>(std::move(writer), std::move(reader));
}

HistoryRecorder::HistoryRecorder(std::unique_ptr<HistoryStore> writer, std::unique_ptr<HistoryStore> reader)
    : reader_(std::move(reader)), writer_(std::move(writer)) {}

void HistoryRecorder::begin(const Start& start, int t) {
  Workout w;
  // The first reading may come late, so its time is taken off the clock: at 11:30:55 with t = 90
  // the start is 11:29:25.
  w.startedUtc = UtcText(std::chrono::system_clock::now() - std::chrono::seconds(std::max(0, t)));
  w.scene = start.scene;
  w.machineType = start.machineType;
  w.userName = start.userName;
  w.structuredWorkout = start.structuredWorkout;
  w.targetDistance = start.targetDistance;
  current_ = w;
  // Tells the writer which workout later samples and totals belong to.
  ++serial_;
  lastT_ = -1;
  over_ = false;
  heartSum_ = 0;
  heartCount_ = 0;
  writer_.Begin(serial_, w);
}

void HistoryRecorder::Reading(const Start& start, const StageBean& reading) {
  const auto t = Whole(reading.elapsedTime);
  if (!t || *t < 0) return;
  if (!current_) begin(start, *t);
  // One sample a second: a second already kept, or a clock that went back
  // (a machine restarted without the game knowing), adds nothing.
  if (over_ || *t <= lastT_) return;
  lastT_ = *t;

  Sample s;
  s.t = *t;
  // A reading without a distance repeats the last one, so the total does not fall to 0.
  s.distance = std::max(0.0, Number(reading.distance).value_or(current_->distance));
  s.speed = std::isfinite(reading.speed) ? std::max(0.f, reading.speed) : 0;
  s.heartRate = Whole(reading.heartRate);
  // A rate of 0 or less means no pulse was measured; kept, it would pull the average down.
  if (s.heartRate && *s.heartRate <= 0) s.heartRate.reset();
  s.cadence = Whole(reading.cadence);
  s.resistance = Whole(reading.resistance);
  s.slope = Whole(reading.slop);
  s.steps = Whole(reading.stepCount);
  s.energy = Number(reading.expendedEnergy);

  Workout& w = *current_;
  w.distance = s.distance;
  w.duration = s.t;
  if (s.energy) w.energy = s.energy;
  w.peakSpeed = std::max(w.peakSpeed, s.speed);
  // Taken from the totals, not averaged over the speeds: 500 m in 120 s is 15 km/h.
  w.avgSpeed = w.duration > 0 ? w.distance / w.duration * 3.6 : 0;
  if (s.heartRate) {
    heartSum_ += *s.heartRate;
    ++heartCount_;
    // Averages over the samples that had a rate, not over all of them.
    w.avgHeartRate = heartSum_ / heartCount_;
    w.maxHeartRate = std::max(w.maxHeartRate.value_or(0), *s.heartRate);
  }
  ++w.samples;
  writer_.Add(serial_, s, w);
}

// Later readings and a second call change nothing. A place of 0 or less is left unset, so the
// workout counts as finished without a place.
void HistoryRecorder::Finished(int place) {
  if (!current_ || over_) return;
  over_ = true;
  current_->finished = true;
  if (place > 0) current_->place = place;
  writer_.Totals(serial_, *current_);
}

// A workout closed without Finished keeps its unfinished mark. The other counters are reset when
// the next one begins.
void HistoryRecorder::Closed() { current_.reset(); }

std::optional<WorkoutLog::Past> HistoryRecorder::Find(const std::string& which, const std::string& scene,
                                                      int targetDistance) {
  // The reader has its own connection, so samples still queued in the writer must reach the file
  // before it looks.
  writer_.Flush();
  std::optional<long long> id;
  if (which == "best") {
    id = reader_->BestId(scene, targetDistance);
  } else if (which == "last") {
    id = reader_->LastOf(scene, targetDistance);
  } else {
    long long n = 0;
    // Text that is not a whole number leaves the id empty and finds nothing.
    if (ParseWhole(which, n)) id = n;
  }
  if (!id) return std::nullopt;
  auto w = reader_->Find(*id);
  if (!w) return std::nullopt;
  Past p;
  p.id = w->id;
  p.startedUtc = w->startedUtc;
  p.finished = w->finished;
  // A second the machine did not report holds the distance before it.
  for (const Sample& s : reader_->Samples(*id)) {
    // Bounds the array at one day, 86401 entries, whatever time a sample carries.
    if (s.t < 0 || s.t > 24 * 3600) continue;
    const float last = p.distanceAt.empty() ? 0.f : p.distanceAt.back();
    // Distances 0, 3 and 12 at seconds 0, 1 and 4 become 0, 3, 3, 3, 12. Samples must come in
    // rising time, since a smaller t would cut the array short.
    p.distanceAt.resize(static_cast<size_t>(s.t) + 1, last);
    p.distanceAt.back() = static_cast<float>(s.distance);
  }
  return p;
}

std::vector<std::string> HistoryRecorder::FinishedScenes() {
  writer_.Flush();
  return reader_->FinishedScenes();
}

}  // namespace fitgame::history
