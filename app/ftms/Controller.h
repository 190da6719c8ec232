#pragma once
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "app/ftms/ControlPoint.h"

namespace fitgame::ftms {

// One thing the game asks of the machine.
struct Command {
  enum class Kind { Start, Pause, Stop, Speed, Inclination, Resistance, Power } kind;
  double value = 0;  // the target in the machine's units
};

// Turns commands into control point writes, one at a time: each waits for
// the machine's indicated response (or a timeout) before the next goes. Any
// op goes after "request control" once control is not held; "control not
// permitted" asks for control once more and sends the op again, then gives
// up on it. The game's thread submits; the link's thread writes and answers.
class Controller {
 public:
  static constexpr size_t kMaxQueued = 16;
  explicit Controller(double responseSeconds = 2.0) : responseSeconds_(responseSeconds) {}

  // False (and a log line) when the queue is full. A target that is still
  // queued is replaced by a newer one of its kind.
  bool Submit(Command c);
  // The link dropped: nothing queued is sent after a reconnect, and control
  // must be asked for again.
  void Reset(const std::string& why);
  // The machine took control back (its status said so).
  void ControlLost();

  // The write to send now, if one is due and none awaits its answer.
  std::optional<Bytes> Next(double now);
  // The control point's indication.
  void Response(std::span<const uint8_t> value);
  // The write itself failed (BlueZ's error): the op is given up.
  void WriteFailed(const std::string& error);
  // Gives up a write whose answer is overdue.
  void Tick(double now);

  bool idle() const;
  bool haveControl() const;

 private:
  struct Write {
    Bytes bytes;
    bool retried = false;
  };
  Bytes encode(const Command& c) const;
  void finish();

  mutable std::mutex mutex_;
  std::deque<Command> queue_;
  std::deque<Write> writes_;  // the command being sent, as writes
  std::optional<Write> inFlight_;
  double deadline_ = 0;
  double responseSeconds_;
  bool haveControl_ = false;
};

}  // namespace fitgame::ftms
