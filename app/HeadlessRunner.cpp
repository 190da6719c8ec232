#include "app/GameSession.h"
#include "app/Protocol.h"
#include "app/Runner.h"

namespace fitgame {

void Pace::Set(long frames, double seconds, GameSession& s) {
  frames_ = frames;
  timed_ = seconds > 0;
  until_ = s.gameTime() + seconds;
  unscaledUntil_ = s.world().time().unscaledTime + seconds;
}

bool Pace::waiting(GameSession& s) const {
  if (frames_ > 0) return true;
  if (!timed_) return false;
  auto& t = s.world().time();
  // Game time, as the line says; but a game that stops its clock (time
  // scale 0) must not hang the script, so unscaled time bounds the wait.
  if (t.timeScale <= 0) return t.unscaledTime + 0.5 * t.fixedStep < unscaledUntil_;
  return t.time + 0.5 * t.fixedStep * t.timeScale < until_;
}

int RunHeadless(GameSession& session, Protocol& protocol, RunPlan& plan) {
  const bool hadInput = !plan.sources.empty() || !session.replayFinished();
  size_t current = 0;
  Pace pace;
  while (!session.ended() && !g_stopRequested) {
    if (pace.waiting(session)) {
      session.Frame();
      pace.FrameDone();
      continue;
    }
    if (current < plan.sources.size()) {
      LineSource& src = *plan.sources[current];
      if (auto line = src.Next(true)) {
        const auto r = protocol.Handle(*line, src.Where(), true);
        pace.Set(r.runFrames, r.runSeconds, session);
      } else if (src.finished()) {
        ++current;
      }
      continue;
    }
    if (!session.replayFinished()) {
      session.Frame();
      continue;
    }
    const long target = plan.minFrames ? *plan.minFrames : (hadInput ? 0 : plan.defaultFrames);
    if (session.frameCount() >= target) break;
    session.Frame();
  }
  return 0;
}

}  // namespace fitgame
