#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/training/WorkoutPlan.h"

// Reads a .zwo workout file (the XML people share: a workout_file with a
// name, a sportType and a workout of steps). A file it cannot read is
// refused whole: `error` names the element and its line. Attributes it does
// not know are ignored.
std::optional<WorkoutPlan> ReadZwo(std::string_view xml, std::string& error);

// Bounds that keep a hostile file from making a plan the game cannot show.
inline constexpr size_t kMaxZwoBytes = 1 << 20;
inline constexpr size_t kMaxWorkoutSteps = 2000;
inline constexpr size_t kMaxWorkoutTexts = 2000;
inline constexpr double kMaxWorkoutSeconds = 24 * 3600;
