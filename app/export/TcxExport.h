#pragma once
#include <string>

#include "app/history/Workout.h"

namespace fitgame::exporting {

// The workout as a Training Center Database (v2) document: one Activity,
// a Lap a kilometre, a Trackpoint a second with the activity extension's
// speed (and watts where the machine reported power).
std::string TcxOf(const history::WorkoutRecord& r);

}  // namespace fitgame::exporting
