#pragma once

// The speed a runner moves at, in metres a second, for a machine reading in
// km/h. On a resistance machine the reading comes from the user's cadence
// and runs high for a runner, so the runner goes at half of it. The course
// runner and the free runner both move by this one rule.
float RunnerMetresPerSecond(float kmh);
