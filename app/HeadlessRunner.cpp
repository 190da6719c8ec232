#include "app/GameSession.h"
#include "app/Protocol.h"
#include "app/Runner.h"
#include "engine/core/Log.h"

namespace fitgame {

int RunHeadless(GameSession& session, Protocol& protocol, RunPlan& plan) {
  const bool hadInput = !plan.sources.empty() || !session.replayFinished();
  size_t current = 0;
  Pace pace;
  RealClock clock;
  LineSource* pacedBy = nullptr;  // the source of the running @frames/@seconds
  // With a real machine "@seconds 5" takes five seconds: its readings come
  // in real time.
  auto frame = [&] {
    if (plan.wallClock) clock.Wait(session.fps());
    session.Frame();
  };
  while (!session.ended() && !g_stopRequested) {
    if (pace.waiting(session)) {
      if (pacedBy && pacedBy->senderGone()) {
        // Its client left: nobody waits for the rest of it.
        fe::log::Line("protocol: the client that asked for the running @frames/@seconds left; the rest is cancelled");
        pace.Cancel();
        continue;
      }
      frame();
      pace.FrameDone();
      continue;
    }
    if (current < plan.sources.size()) {
      LineSource& src = *plan.sources[current];
      if (src.idle()) {
        // Nobody there to pace the clock: it runs in real time, up to the
        // run's limit, until somebody comes.
        if (plan.minFrames && session.frameCount() >= *plan.minFrames) break;
        clock.Wait(session.fps());
        session.Frame();
        continue;
      }
      if (!plan.wallClock) clock.Reset();
      if (auto line = src.Next(true)) {
        const auto r = protocol.Handle(*line, src.Where(), true);
        pace.Set(r.runFrames, r.runSeconds, session);
        pacedBy = &src;
      } else if (src.finished()) {
        ++current;
      }
      continue;
    }
    if (!session.replayFinished()) {
      frame();
      continue;
    }
    const long target = plan.minFrames ? *plan.minFrames : (hadInput ? 0 : plan.defaultFrames);
    if (session.frameCount() >= target) break;
    frame();
  }
  return 0;
}

}  // namespace fitgame
