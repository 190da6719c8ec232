#include "app/GameSession.h"
#include "app/Protocol.h"
#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace fitgame {

int RunWindowed(GameSession& session, Protocol& protocol, RunPlan& plan, fe::Window& window) {
  size_t current = 0;
  Pace pace;
  fe::World& world = session.world();
  while (!session.ended() && !window.closeRequested() && !g_stopRequested) {
    // Lines as they come, without stopping the frames: at most a budget of
    // them a frame, so a flood of lines cannot starve the drawing; @frames
    // and @seconds hold back the lines after them.
    int handled = 0;
    while (!pace.waiting(session) && current < plan.sources.size() && handled < kLinesPerFrame) {
      LineSource& src = *plan.sources[current];
      auto line = src.Next(false);
      if (line) {
        ++handled;
        const auto r = protocol.Handle(*line, src.Where(), false);
        pace.Set(r.runFrames, r.runSeconds, session);
      } else if (src.finished()) {
        ++current;
      } else {
        break;
      }
    }
    window.PollEvents(world);
    session.Frame();
    window.Render(world);
    pace.FrameDone();
    if (!plan.screenshot.empty() && session.frameCount() >= plan.screenshotFrames) {
      if (!window.Screenshot(plan.screenshot)) {
        fe::log::Line("screenshot: cannot write " + plan.screenshot);
        return 1;
      }
      fe::log::Line("screenshot: " + plan.screenshot);
      world.app().Quit();
      session.CheckEnd();
      break;
    }
    const bool longEnough = plan.minSeconds ? session.world().time().unscaledTime >= *plan.minSeconds
                                            : plan.minFrames && session.frameCount() >= *plan.minFrames;
    if (longEnough && current >= plan.sources.size()) break;
  }
  return 0;
}

}  // namespace fitgame
