// A headless game as the executable runs one (a session, its protocol, the
// stadium scene), for the targets that feed what a run reads: protocol lines,
// a recorded run. Every out line it writes is checked to stay one line of
// UTF-8, whatever came in (a peer reads them line by line).
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "app/GameSession.h"
#include "app/Protocol.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

class SessionHarness {
 public:
  static constexpr const char* kStage = "S1_OlympicStadium";

  explicit SessionHarness(const char* target) : target_(target) {
    session.SetHost(std::make_shared<fitgame::ProtocolHostBridge>());
    session.SetInputRunner([this](const std::string& line) { protocol.RunRecordedInput(line); });
    session.PrintLog(true);
    session.output().AddSink([t = target_](const std::string& line) {
      Check(line.find('\n') == std::string::npos, t, "an out line holds a newline");
      Check(fe::utf8::IsValid(line), t, "an out line is not UTF-8");
    });
    Check(session.LoadStartScene(kStage), target_, "the stadium scene did not load");
  }

  // The harness for the next input: a new game after one that ended; the
  // stadium again when the last input went elsewhere, so an input runs as it
  // would alone. Left standing when the run exits (its teardown would race
  // the process's statics).
  static SessionHarness& ForNextInput(const char* target) {
    static const int quiet = fe::log::AddSink([](std::string_view) {});  // the engine's own stderr lines
    (void)quiet;
    SessionHarness*& h = current();
    if (!h)
      h = new SessionHarness(target);
    else if (h->session.world().activeScene().name() != kStage)
      Check(h->session.world().scenes().LoadSceneNow(kStage), target, "the stadium scene did not load");
    return *h;
  }
  // After an input: a game that ended (@quit, CloseAndCheckout) is torn
  // down as the app would (which joins any loader thread); one that goes on
  // sees its background loads through. Either way no loader thread is left
  // at work when the run exits.
  static void AfterInput() {
    SessionHarness*& h = current();
    if (!h) return;
    const bool goesOn = SeeLoadsThrough(h->session.world(), h->target_, [h] {
      h->session.Frame();
      return !h->session.ended();
    });
    if (goesOn && !h->session.ended()) return;
    delete h;
    h = nullptr;
  }

  void RunFrames(long n) {
    for (long i = 0; i < n && !session.ended(); ++i) session.Frame();
  }
  fitgame::GameSession session{fitgame::SessionOptions{}};
  fitgame::Protocol protocol{session};

 private:
  static SessionHarness*& current() {
    static SessionHarness* h = nullptr;
    return h;
  }
  const char* target_;
};

}  // namespace fuzz
