#include <cstdio>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "app/GameSession.h"
#include "app/LineOutput.h"
#include "app/RunLimits.h"
#include "engine/core/Log.h"
#include "fitgame.h"

namespace {

// Passes a host call on to the C handler. Only the method and its argument cross over; class and
// field are dropped.
class CHostBridge : public fe::HostBridge {
 public:
  CHostBridge(fitgame_host_handler h, void* user) : handler_(h), user_(user) {}
  void Call(const std::string&, const std::string&, const std::string& method,
            const std::optional<std::string>& arg) override {
    // A null pointer means no argument, which differs from an empty one. The handler should copy
    // texts it wants to keep after it returns.
    const int rc = handler_(user_, method.c_str(), arg ? arg->c_str() : nullptr);
    if (rc != 0) throw fe::HostError("host handler failed on " + method + " (" + std::to_string(rc) + ")");
  }

 private:
  fitgame_host_handler handler_;
  void* user_;
};

// Before the host's handler is set: the calls the game makes, kept for it.
class HeldCalls : public fe::HostBridge {
 public:
  static constexpr size_t kMax = 64;
  void Call(const std::string& cls, const std::string& field, const std::string& method,
            const std::optional<std::string>& arg) override {
    // The oldest call gives way: the 65th pushes out the first, leaving calls 2 to 65.
    if (calls_.size() == kMax) calls_.erase(calls_.begin());
    calls_.push_back({cls, field, method, arg});
  }
  void Replay(fe::HostBridge& to) {
    for (auto& c : calls_) {
      // The try sits inside the loop so that one refused call does not hold back those after it.
      try {
        to.Call(c.cls, c.field, c.method, c.arg);
      } catch (const fe::HostError&) {
        // as for any call: the game ignores a failing host
      }
    }
    calls_.clear();
  }

 private:
  struct Held {
    std::string cls, field, method;
    std::optional<std::string> arg;
  };
  std::vector<Held> calls_;
};

// Before the host's log handler is set: the lines the game logs as it is
// created, kept for it. Lines may come from a loader thread too.
class HeldLines {
 public:
  static constexpr size_t kMax = 256;
  void Add(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (lines_.size() == kMax) {
      lines_.erase(lines_.begin());
      ++dropped_;
    }
    lines_.emplace_back(line);
  }
  // The held lines, oldest first, after a line telling how many were lost.
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    if (dropped_ > 0) out.push_back(std::to_string(dropped_) + " earlier log lines were dropped while none was set");
    for (auto& l : lines_) out.push_back(std::move(l));
    lines_.clear();
    dropped_ = 0;
    return out;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
  size_t dropped_ = 0;
};

}  // namespace

// The C handle: a session plus the host's handlers.
struct fitgame_session {
  std::unique_ptr<fitgame::GameSession> session;
  int logSink = -1;
  std::shared_ptr<HeldCalls> held;  // until the first host handler
  // Until the first log handler, the lines go here (heldSink is theirs).
  std::unique_ptr<HeldLines> heldLines;
  int heldSink = -1;
};

namespace {

void HoldLines(fitgame_session& g) {
  g.heldLines = std::make_unique<HeldLines>();
  g.heldSink = fe::log::AddSink([lines = g.heldLines.get()](std::string_view l) { lines->Add(l); });
}

// Ends the holding; the lines held so far, for whoever takes them now.
std::vector<std::string> StopHolding(fitgame_session& g) {
  if (g.heldSink < 0) return {};
  fe::log::RemoveSink(g.heldSink);
  g.heldSink = -1;
  auto lines = g.heldLines->Take();
  g.heldLines.reset();
  return lines;
}

// Nobody took the held lines: they go where a line with no sink goes (any
// other sink heard them as they came).
void ReleaseHeldLines(fitgame_session& g) {
  for (const auto& l : StopHolding(g)) std::fprintf(stderr, "%s\n", fitgame::OneLine(l).c_str());
}

void SetLogHandler(fitgame_session& g, fitgame_log_handler handler, void* user) {
  if (g.logSink >= 0) fe::log::RemoveSink(g.logSink);
  g.logSink = -1;
  if (!handler) {
    ReleaseHeldLines(g);
    return;
  }
  // Escaped as the protocol's lines are: a NUL inside would cut the host's
  // line short.
  for (const auto& l : StopHolding(g)) handler(user, fitgame::OneLine(l).c_str());
  g.logSink = fe::log::AddSink([handler, user](std::string_view l) {
    const std::string line = fitgame::OneLine(std::string(l));
    handler(user, line.c_str());
  });
}

// Quit outranks unload when both were requested.
int StateOf(fitgame_session* g) {
  auto& app = g->session->world().app();
  if (app.quitRequested) return FITGAME_QUIT;
  if (app.unloadRequested) return FITGAME_UNLOADED;
  return FITGAME_RUNNING;
}
}  // namespace

extern "C" {

fitgame_session* fitgame_create(const fitgame_options* options) {
  fitgame_options o{};
  if (options) o = *options;
  fitgame::SessionOptions so;
  // The command line's range; anything else (NaN too) is refused, not
  // changed behind the host's back.
  const bool fpsGood = o.fps == 0 || (o.fps >= fitgame::kMinFps && o.fps <= fitgame::kMaxFps);
  so.fps = o.fps == 0 ? 60 : o.fps;
  so.seed = o.seed;
  so.realClock = o.real_clock != 0;
  so.contentDir = o.content_dir ? o.content_dir : "";
  so.platform = o.android ? fe::Platform::Android : fe::Platform::Desktop;
  auto g = std::make_unique<fitgame_session>();
  if (o.log_handler)
    SetLogHandler(*g, o.log_handler, o.log_user);
  else
    HoldLines(*g);
  if (!fpsGood) {
    fe::log::Linef("fitgame_create: fps {} is outside {} to {} (0 for 60)", o.fps, fitgame::kMinFps, fitgame::kMaxFps);
    fitgame_destroy(g.release());
    return nullptr;
  }
  g->session = std::make_unique<fitgame::GameSession>(so);
  g->held = std::make_shared<HeldCalls>();
  g->session->SetHost(g->held);
  if (!g->session->LoadStartScene(o.scene ? o.scene : "")) {
    fitgame_destroy(g.release());
    return nullptr;
  }
  return g.release();
}

void fitgame_destroy(fitgame_session* g) {
  if (!g) return;
  ReleaseHeldLines(*g);
  if (g->logSink >= 0) fe::log::RemoveSink(g->logSink);
  delete g;
}

void fitgame_set_host_handler(fitgame_session* g, fitgame_host_handler handler, void* user) {
  if (!g) return;
  // Moved out whatever the handler is, so setting null first discards the held calls.
  auto held = std::move(g->held);
  if (!handler) {
    g->session->SetHost(nullptr);
    return;
  }
  auto bridge = std::make_shared<CHostBridge>(handler, user);
  g->session->SetHost(bridge);
  // The new bridge is already in place, so calls the game makes meanwhile reach the handler.
  // Replaying straight to it skips the session's observer, which wrote its line when the call was
  // first made.
  if (held) held->Replay(*bridge);
}

void fitgame_set_log_handler(fitgame_session* g, fitgame_log_handler handler, void* user) {
  if (g) SetLogHandler(*g, handler, user);
}

int fitgame_send(fitgame_session* g, const char* operation, const char* text) {
  return fitgame_send_to(g, nullptr, operation, text);
}

int fitgame_send_to(fitgame_session* g, const char* object, const char* operation, const char* text) {
  if (!g || !operation || !text) return -1;
  // 0 means queued, 1 that the queue refused the message, -1 above that an argument was null.
  return g->session->messages().Post(fe::HostMessage{object ? object : "", operation, text}) ? 0 : 1;
}

int fitgame_step(fitgame_session* g, int frames) {
  if (!g) return FITGAME_QUIT;
  ReleaseHeldLines(*g);  // a host that runs the game without a handler reads stderr
  for (int i = 0; i < frames && !g->session->ended(); ++i) g->session->Frame();
  return StateOf(g);
}

int fitgame_run_seconds(fitgame_session* g, double seconds) {
  if (!g) return FITGAME_QUIT;
  ReleaseHeldLines(*g);
  if (!(seconds > 0)) return StateOf(g);
  const long frames = std::lround(std::min(seconds, 1e7) * g->session->fps());
  for (long i = 0; i < frames && !g->session->ended(); ++i) g->session->Frame();
  return StateOf(g);
}

int fitgame_state(fitgame_session* g) { return g ? StateOf(g) : FITGAME_QUIT; }
double fitgame_time(fitgame_session* g) { return g ? g->session->gameTime() : 0; }
long fitgame_frame_count(fitgame_session* g) { return g ? g->session->frameCount() : 0; }

int fitgame_set_history(fitgame_session* g, const char* path) {
  if (!g) return -1;
  std::string error;
  if (g->session->SetHistory(path ? std::optional<std::string>(path) : std::nullopt, error)) return 0;
  fe::log::Line("history: " + error + "; no workouts are kept");
  return -1;
}

void fitgame_quit(fitgame_session* g) {
  if (g) g->session->world().app().Quit();
}
void fitgame_unload(fitgame_session* g) {
  if (g) g->session->world().app().Unload();
}

}  // extern "C"
