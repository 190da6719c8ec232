#pragma once
#include <string>

#include "app/history/Workout.h"

namespace fitgame::exporting {

// The workout as a FIT activity file: file_id, a record a second, a lap a
// kilometre, the session (its sport and indoor sub-sport) and the activity.
std::string FitOf(const history::WorkoutRecord& r);

}  // namespace fitgame::exporting
