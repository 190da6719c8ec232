#include "app/Pace.h"

#include <thread>

#include "app/GameSession.h"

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

}  // namespace fitgame

namespace fitgame {

void RealClock::Wait(double fps) {
  using namespace std::chrono;
  const auto step = duration_cast<steady_clock::duration>(duration<double>(1.0 / (fps > 0 ? fps : 60)));
  const auto now = steady_clock::now();
  if (!started_ || now - next_ > milliseconds(250)) {
    started_ = true;
    next_ = now;
  }
  // At most a frame's sleep: a stop request is seen within a frame.
  std::this_thread::sleep_until(next_);
  next_ += step;
}

}  // namespace fitgame
