#pragma once
#include <string>

#include "game/host/Records.h"

// Which earlier workout a race's ghost replays: "best", "last" or a workout's
// id; empty for no ghost. The host's scene information says it for one race
// ("ghost" member); without it the home screen's choice for the course it
// opened holds, else the command line's for every race.
struct GhostChoice {
  static std::string commandLine;
  static std::string home;  // set by the home screen, cleared when it shows again

  static std::string For(const SceneInfo& info);
  static void Reset();
};
