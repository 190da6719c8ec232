#pragma once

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

 private:
  long frames_ = 0;
  bool timed_ = false;
  double until_ = 0, unscaledUntil_ = 0;
};

}  // namespace fitgame
