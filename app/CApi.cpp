/*
 * Offers a game session to C callers through a handle. Creating one loads its start scene; after
 * that game time moves only when the caller steps frames or runs seconds, and sent messages wait
 * in the queue until then. Host calls made before the first handler is set are held and then
 * replayed to it in order. A null handle is accepted throughout: setters do nothing, state queries
 * answer FITGAME_QUIT, sends give -1 and the counters 0.
 */
#include <cstdio>
#include <memory>
#include <mutex>

#include "app/GameSession.h"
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

}  // namespace

// The C handle: a session plus the host's handlers.
struct fitgame_session {
  std::unique_ptr<fitgame::GameSession> session;
  fitgame_log_handler logHandler = nullptr;
  void* logUser = nullptr;
  int logSink = -1;
  std::shared_ptr<HeldCalls> held;  // until the first host handler
};

namespace {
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
  // Zero, negative, NaN and anything above 1000 become 60, not the nearest limit. The seed is
  // taken as it is, so null options give seed 0.
  so.fps = o.fps > 0 && o.fps <= 1000 ? o.fps : 60;
  so.seed = o.seed;
  so.realClock = o.real_clock != 0;
  so.contentDir = o.content_dir ? o.content_dir : "";
  so.platform = o.android ? fe::Platform::Android : fe::Platform::Desktop;
  auto g = std::make_unique<fitgame_session>();
  g->session = std::make_unique<fitgame::GameSession>(so);
  g->held = std::make_shared<HeldCalls>();
  // Set before the scene is loaded, so calls made during loading are held too.
  g->session->SetHost(g->held);
  if (!g->session->LoadStartScene(o.scene ? o.scene : "")) {
    fitgame_destroy(g.release());
    return nullptr;
  }
  return g.release();
}

void fitgame_destroy(fitgame_session* g) {
  if (!g) return;
  // The log outlives the session, and its sink would go on calling the handler with the caller's
  // user pointer.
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
  if (!g) return;
  if (g->logSink >= 0) fe::log::RemoveSink(g->logSink);
  g->logSink = -1;
  if (!handler) return;
  g->logSink = fe::log::AddSink([handler, user](std::string_view l) {
    // A string_view need not end in a zero byte, which the C handler relies on.
    const std::string line(l);
    handler(user, line.c_str());
  });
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
  for (int i = 0; i < frames && !g->session->ended(); ++i) g->session->Frame();
  return StateOf(g);
}

int fitgame_run_seconds(fitgame_session* g, double seconds) {
  if (!g) return FITGAME_QUIT;
  // Written as a negation so that NaN runs no frames either.
  if (!(seconds > 0)) return StateOf(g);
  // Rounded to the nearest frame: at 60 fps 2.5 seconds are 150 frames and 0.001 seconds none. The
  // cap keeps infinity out of the rounding.
  const long frames = std::lround(std::min(seconds, 1e7) * g->session->fps());
  for (long i = 0; i < frames && !g->session->ended(); ++i) g->session->Frame();
  return StateOf(g);
}

int fitgame_state(fitgame_session* g) { return g ? StateOf(g) : FITGAME_QUIT; }
double fitgame_time(fitgame_session* g) { return g ? g->session->gameTime() : 0; }
long fitgame_frame_count(fitgame_session* g) { return g ? g->session->frameCount() : 0; }

void fitgame_quit(fitgame_session* g) {
  if (g) g->session->world().app().Quit();
}
void fitgame_unload(fitgame_session* g) {
  if (g) g->session->world().app().Unload();
}

}  // extern "C"
