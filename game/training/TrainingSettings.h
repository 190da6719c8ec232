#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/training/WorkoutPlan.h"

// What the user trains by, from the command line or the host: the workout
// to play, the thresholds its fractions are of, the treadmill's top speed and
// a heart rate to hold. Process-wide; ResetGameState puts it back.
struct TrainingSettings {
  static constexpr double kDefaultMaxSpeed = 16;        // km/h
  static constexpr double kDefaultFtp = 200;            // W, when none is given
  static constexpr double kDefaultThresholdPace = 300;  // s per km (12 km/h)

  static std::shared_ptr<const WorkoutPlan> plan;
  static std::string planName;                 // the file it came from, or the workout's own name
  static std::optional<double> ftp;            // W
  static std::optional<double> thresholdPace;  // s per km
  static double maxSpeed;                      // km/h
  static std::optional<int> hrTarget;          // bpm

  // Threshold speed in km/h (from the pace, or the default pace).
  static double ThresholdSpeed();

  // Reads "ftp", "thresholdPace" ("M:SS" or seconds) and "hrTarget" from a
  // user record's JSON, each a number or a text holding one. A member that
  // is absent leaves its setting; one that does not read is logged through
  // `log` and leaves it too.
  static void TakeUserInfo(std::string_view json, void (*log)(const std::string&));

  static void Reset();
};

// "M:SS" a kilometre (or whole seconds): seconds per km within 2:00-20:00.
std::optional<double> ParsePace(std::string_view text);
