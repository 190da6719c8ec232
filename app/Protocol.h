#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/host/HostBridge.h"

namespace fitgame {

class GameSession;

// The line protocol's peer is the host: a call is written as a "host ..."
// line (by the session's observer) and counts as made.
class ProtocolHostBridge : public fe::HostBridge {
 public:
  void Call(const std::string&, const std::string&, const std::string&, const std::optional<std::string>&) override {}
};

// One input line of the protocol, split but not yet run.
struct ProtocolLine {
  enum class Kind { Skip, Message, Command, Bad };
  Kind kind = Kind::Skip;
  std::string object, operation, text;  // Message
  std::string command, argument;        // Command: "frames", "12"
  std::string reason;                   // Bad
};
ProtocolLine ParseProtocolLine(const std::string& raw);

// Runs protocol lines against a session: messages go to the game, @ lines
// control and inspect it, answers go to the session's output.
class Protocol {
 public:
  explicit Protocol(GameSession& session) : session_(session) {}

  // What the caller runs before the next line: frames, or game time.
  struct Result {
    long runFrames = 0;
    double runSeconds = 0;
  };
  // `where` names the line in log lines ("script.txt line 4"). With
  // `immediate` (headless) a message takes effect before the next line;
  // otherwise it waits for the next frame (a window in real time).
  Result Handle(const std::string& line, const std::string& where, bool immediate);
  // A recorded input line, run again during a replay (not recorded twice).
  void RunRecordedInput(const std::string& line);

 private:
  Result command(const ProtocolLine& l, const std::string& where, bool record);
  void bad(const std::string& where, const std::string& why);
  GameSession& session_;
};

}  // namespace fitgame
