/*
 * Queues the game's commands and hands them out as control point writes with at most one awaiting
 * its answer. A command moves from queue_ to writes_, where it may gain a request for control
 * ahead of it, and then to inFlight_. Next fills that slot; Response, WriteFailed, Tick or Reset
 * empties it, which lets the following write go. The mutex covers all of this state, since two
 * threads use it.
 */
#include "app/ftms/Controller.h"

#include "engine/core/Log.h"

namespace fitgame::ftms {
namespace {

bool IsTarget(Command::Kind k) {
  return k == Command::Kind::Speed || k == Command::Kind::Inclination || k == Command::Kind::Resistance ||
         k == Command::Kind::Power;
}

}  // namespace

bool Controller::Submit(Command c) {
  std::lock_guard lock(mutex_);
  if (IsTarget(c.kind))
    for (Command& q : queue_)
      if (q.kind == c.kind) {
        // The newer value takes over the old place in the queue, so a target being changed rapidly
        // uses one slot and is accepted even when the queue is full. Start, Pause and Stop are
        // never merged.
        q.value = c.value;
        return true;
      }
  if (queue_.size() >= kMaxQueued) {
    fe::log::Line("ftms: the machine is not keeping up; a command is dropped");
    return false;
  }
  queue_.push_back(c);
  return true;
}

void Controller::Reset(const std::string& why) {
  std::lock_guard lock(mutex_);
  // The write in flight and those in writes_ belong to one command, so together they count as one.
  // With a control request in flight, its speed write waiting and three commands queued, the log
  // says 4.
  if (!queue_.empty() || !writes_.empty() || inFlight_)
    fe::log::Linef("ftms: {}: {} command(s) not sent", why, queue_.size() + (inFlight_ || !writes_.empty() ? 1 : 0));
  queue_.clear();
  writes_.clear();
  inFlight_.reset();
  haveControl_ = false;
}

void Controller::ControlLost() {
  std::lock_guard lock(mutex_);
  // Pending writes stay as they are. The next command taken from the queue is preceded by a
  // control request.
  haveControl_ = false;
}

Bytes Controller::encode(const Command& c) const {
  switch (c.kind) {
    case Command::Kind::Start:
      return StartOrResume();
    case Command::Kind::Pause:
      return Pause();
    case Command::Kind::Stop:
      return Stop();
    case Command::Kind::Speed:
      return SetTargetSpeed(c.value);
    case Command::Kind::Inclination:
      return SetTargetInclination(c.value);
    case Command::Kind::Resistance:
      return SetTargetResistance(c.value);
    case Command::Kind::Power:
      return SetTargetPower(c.value);
  }
  return {};
}

std::optional<Bytes> Controller::Next(double now) {
  std::lock_guard lock(mutex_);
  if (inFlight_) return std::nullopt;
  // A command's writes are finished before another command is taken. Without control, a speed of
  // 10 km/h yields 00 first and, once that is settled, 02 e8 03.
  if (writes_.empty()) {
    if (queue_.empty()) return std::nullopt;
    const Command c = queue_.front();
    queue_.pop_front();
    if (!haveControl_) writes_.push_back({RequestControl()});
    writes_.push_back({encode(c)});
  }
  inFlight_ = writes_.front();
  writes_.pop_front();
  // Tick compares against this deadline, so both must be given times from the same clock.
  deadline_ = now + responseSeconds_;
  return inFlight_->bytes;
}

// Takes no lock: callers already hold mutex_, which is not recursive.
void Controller::finish() { inFlight_.reset(); }

void Controller::Response(std::span<const uint8_t> value) {
  std::lock_guard lock(mutex_);
  const auto r = ParseResponse(value);
  if (!r) {
    fe::log::Linef("ftms: the control point sent {}, not a response; ignored", Hex(value));
    return;
  }
  // An answer can arrive after Tick gave up on its write. Comparing op codes keeps it from
  // settling a different write.
  if (!inFlight_ || inFlight_->bytes.empty() || r->op != inFlight_->bytes[0]) {
    fe::log::Linef("ftms: a response to {} that was not asked for; ignored", OpName(r->op));
    return;
  }
  const uint8_t op = r->op;
  if (r->result == static_cast<uint8_t>(Result::Success)) {
    if (op == static_cast<uint8_t>(Op::RequestControl)) haveControl_ = true;
    finish();
    return;
  }
  // A second refusal, or a refused control request, skips this branch and is given up below, so
  // the retry cannot loop.
  if (r->result == static_cast<uint8_t>(Result::ControlNotPermitted) &&
      op != static_cast<uint8_t>(Op::RequestControl) && !inFlight_->retried) {
    fe::log::Linef("ftms: {}: control not permitted; asking for control again", OpName(op));
    Write again = *inFlight_;
    again.retried = true;
    writes_.push_front(again);
    // Pushed to the front last, so the control request goes out before the repeated op.
    writes_.push_front({RequestControl(), true});
    haveControl_ = false;
    finish();
    return;
  }
  fe::log::Linef("ftms: the machine refused {} ({}): {}; going on", OpName(op), Hex(inFlight_->bytes),
                 ResultName(r->result));
  if (op == static_cast<uint8_t>(Op::RequestControl)) haveControl_ = false;
  finish();
}

void Controller::WriteFailed(const std::string& error) {
  std::lock_guard lock(mutex_);
  if (!inFlight_) return;
  fe::log::Linef("ftms: writing {} failed: {}; going on", OpName(inFlight_->bytes[0]), error);
  // Just this write is dropped; anything left in writes_ still goes out next.
  finish();
}

void Controller::Tick(double now) {
  std::lock_guard lock(mutex_);
  if (!inFlight_ || now < deadline_) return;
  fe::log::Linef("ftms: no answer to {} within {} s; going on", OpName(inFlight_->bytes[0]), responseSeconds_);
  finish();
}

bool Controller::idle() const {
  std::lock_guard lock(mutex_);
  return !inFlight_ && writes_.empty() && queue_.empty();
}

bool Controller::haveControl() const {
  std::lock_guard lock(mutex_);
  return haveControl_;
}

}  // namespace fitgame::ftms
