#pragma once
#include <chrono>

namespace fitgame {

class GameSession;

// Holds back the next protocol line while @frames or @seconds run.
class Pace {
 public:
  void Set(long frames, double seconds, GameSession& s);
  // True while the last pacing line wants more frames.
  bool waiting(GameSession& s) const;
  void FrameDone() {
    if (frames_ > 0) --frames_;
  }
  // Ends the wait now (the client that asked for it left).
  void Cancel() {
    frames_ = 0;
    timed_ = false;
  }

 private:
  long frames_ = 0;
  bool timed_ = false;
  double until_ = 0, unscaledUntil_ = 0;
};

}  // namespace fitgame

namespace fitgame {

// Frames at the wall clock's pace: Wait returns when the next frame is due.
// A clock far behind (the process was stopped) starts afresh instead of
// racing to catch up.
class RealClock {
 public:
  void Wait(double fps);
  void Reset() { started_ = false; }

 private:
  bool started_ = false;
  std::chrono::steady_clock::time_point next_;
};

}  // namespace fitgame
