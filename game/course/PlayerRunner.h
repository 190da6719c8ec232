#pragma once
#include "engine/path/PathCart.h"

// The player's runner is known by its object's name alone; every other
// runner of a course is a computer runner.
inline constexpr const char* kPlayerRunnerName = "DollyCart1";

// The path cart of the player's runner in the active scene, or null.
fe::PathCart* FindPlayerCart();
