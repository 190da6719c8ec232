/*
 * Builds a one-interval sequence whose completion runs the callback, if there is one.
 */
#include "game/host/WaitFunc.h"

fe::Sequence WaitFunc::Wait(float time, std::function<void()> act) {
  fe::Sequence seq;
  seq.AppendInterval(time);
  seq.OnComplete([act = std::move(act)] {
    if (act) act();
  });
  return seq;
}
