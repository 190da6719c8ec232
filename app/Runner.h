#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LineSource.h"
#include "app/Pace.h"

namespace fe {
class Window;
}

namespace fitgame {

class GameSession;
class Protocol;

// What a run is fed and how long it lasts.
struct RunPlan {
  std::vector<LineSource*> sources;  // read in order: a script, then stdin or TCP
  std::optional<long> minFrames;     // --frames, or --seconds in frames
  // --seconds: a window on the wall clock counts them in game time (its
  // frames come as fast as it draws them, not at --fps).
  std::optional<double> minSeconds;
  long defaultFrames = 600;  // headless with no input at all
  std::string screenshot;    // window only: save after screenshotFrames
  long screenshotFrames = 60;
  bool wallClock = false;  // headless frames at the wall clock's pace (a real machine)
};

// Fixed steps; lines in order, @ lines pacing the clock. At the end of the
// input the game stops unless minFrames asks for more. Returns the exit code.
int RunHeadless(GameSession& session, Protocol& protocol, RunPlan& plan);
// Real time: each frame polls the window, steps, draws; lines are handled as
// they arrive, at most kLinesPerFrame before each frame. Runs until the
// window closes or the game quits.
inline constexpr int kLinesPerFrame = 256;
int RunWindowed(GameSession& session, Protocol& protocol, RunPlan& plan, fe::Window& window);

}  // namespace fitgame
