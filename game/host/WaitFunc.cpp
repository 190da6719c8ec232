/*
 * Builds a delayed call as a tween sequence: one interval, then a completion callback that skips
 * an empty function.
 */
#include "game/host/WaitFunc.h"

fe::Sequence WaitFunc::WaitOnSession(float time, std::function<void()> act) {
  return Later(fe::Sequence(), time, std::move(act));
}

fe::Sequence WaitFunc::Later(fe::Sequence seq, float time, std::function<void()> act) {
  seq.AppendInterval(time);
  seq.OnComplete([act = std::move(act)] {
    if (act) act();
  });
  return seq;
}
