#include "app/GameSession.h"

#include <algorithm>

#include "app/Recorder.h"
#include "app/history/HistoryRecorder.h"
#include "engine/audio/SoundCues.h"
#include "engine/core/Log.h"
#include "engine/host/MessageQueue.h"
#include "engine/scene/SceneManager.h"
#include "game/GameState.h"
#include "game/host/WorkoutLog.h"

namespace fitgame {
namespace {

fe::WorldOptions WorldOptionsOf(const SessionOptions& o) {
  fe::WorldOptions w;
  w.fixedStep = 1.0 / o.fps;
  w.realClock = o.realClock;
  w.seed = o.seed;
  w.contentDir = o.contentDir;
  return w;
}

// Tells the out lines when a scene becomes active.
class SceneEvents : public fe::WorldSystem {
 public:
  explicit SceneEvents(LineOutput& out) : out_(out) {}
  void OnSceneChanged(fe::World& w) override { out_.Write("event scene " + OneLine(w.activeScene().name())); }

 private:
  LineOutput& out_;
};

bool AllDigits(const std::string& s) {
  return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

GameSession::GameSession(const SessionOptions& opts) : fps_(opts.fps), world_(WorldOptionsOf(opts)) {
  // One game at a time per process, but not one per process: what an
  // earlier session left in the game's statics must not reach this one.
  ResetGameState();
  AttachGameState(world_);
  world_.app().platform = opts.platform;
  // A flood of readings keeps the newest: a reading is the machine's state.
  world_.messages().setStateOperation("ReceiveData");
  world_.AddSystem(std::make_unique<SceneEvents>(output_));
  // At the moment of the request, so the line comes before what follows it.
  world_.app().onQuit.Add([this] { CheckEnd(); });
  world_.app().onUnload.Add([this] { CheckEnd(); });
  // Every cue is told, heard or not: tests and hosts see what the user hears.
  world_.sounds().onCue.Add([this](const fe::SoundCue& cue) {
    output_.Write("event sound " + OneLine(cue.name) + (cue.text.empty() ? "" : " " + OneLine(cue.text)));
  });
  SetHost(nullptr);
}

GameSession::LogSlot::~LogSlot() { WorkoutLog::Set(nullptr); }

bool GameSession::SetHistory(const std::optional<std::string>& path, std::string& error) {
  WorkoutLog::Set(nullptr);
  history_.reset();
  if (!path) return true;
  auto recorder = history::HistoryRecorder::Open(path->empty() ? history::DefaultPath() : *path, error);
  if (!recorder) return false;
  history_ = recorder;
  WorkoutLog::Set(std::move(recorder));
  return true;
}

GameSession::~GameSession() {
  PrintLog(false);
  world_.messages().setObserver(nullptr);
  // The hosts may be gone before the world's teardown runs its OnDestroy
  // steps; calls made then fail quietly instead of reaching them.
  world_.setHost(nullptr);
}

void GameSession::SetHost(std::shared_ptr<fe::HostBridge> inner) {
  if (!inner) inner = std::make_shared<fe::NullHostBridge>();
  world_.setHost(std::make_shared<fe::ObservedHostBridge>(
      std::move(inner), [this](const std::string& method, const std::optional<std::string>& arg) {
        output_.Write(arg ? "host " + method + " " + OneLine(*arg) : "host " + method);
      }));
}

void GameSession::PrintLog(bool on) {
  if (on && logSink_ < 0) {
    logSink_ = fe::log::AddSink([this](std::string_view l) { output_.Write("log " + OneLine(std::string(l))); });
  } else if (!on && logSink_ >= 0) {
    fe::log::RemoveSink(logSink_);
    logSink_ = -1;
  }
}

bool GameSession::LoadStartScene(const std::string& spec) {
  auto& scenes = world_.scenes();
  if (spec.empty()) return scenes.LoadSceneNow(scenes.sceneCountInBuild() > 1 ? 1 : 0);
  if (AllDigits(spec)) return scenes.LoadSceneNow(std::stoi(spec));
  return scenes.LoadSceneNow(spec);
}

std::unique_ptr<fe::PreparedScene> GameSession::PrepareStartScene(const std::string& contentDir,
                                                                  const std::string& spec) {
  if (AllDigits(spec)) return nullptr;
  return std::make_unique<fe::PreparedScene>(contentDir, spec.empty() ? "Home" : spec);
}

void GameSession::Adopt(std::unique_ptr<fe::PreparedScene> prepared) { world_.scenes().Adopt(std::move(prepared)); }

void GameSession::DeliverPending() {
  world_.DeliverMessages();
  CheckEnd();
}

void GameSession::SetRecorder(Recorder* r) {
  recorder_ = r;
  // Recorded where they take effect: in a frame's message phase or between
  // frames, with the game time and frame of that moment.
  if (r)
    world_.messages().setObserver([this](const fe::HostMessage& m) {
      if (recorder_) recorder_->Message(gameTime(), frameCount(), world_.inStep(), m);
    });
  else
    world_.messages().setObserver(nullptr);
  auto& input = world_.input();
  if (r && userInputSink_ < 0) {
    userInputSink_ = input.onUserInput.Add([this](const fe::UserInput& in) { RecordInput(InputLine(in)); });
  } else if (!r && userInputSink_ >= 0) {
    input.onUserInput.Remove(userInputSink_);
    userInputSink_ = -1;
  }
}

void GameSession::RecordInput(const std::string& line) {
  if (recorder_) recorder_->Input(gameTime(), frameCount(), line);
}

void GameSession::feedReplay() {
  if (!replay_) return;
  auto& time = world_.time();
  const double next = gameTime() + time.fixedStep * time.timeScale;
  replay_->FeedDue(gameTime(), next, [this](const ReplayEntry& e) {
    if (e.kind == ReplayEntry::Kind::Message) {
      world_.messages().Post(e.message);
      // A between-frames message takes effect now, as it did when recorded;
      // the others wait for the coming frame's message phase.
      if (!e.inFrame) world_.DeliverMessages();
    } else if (e.kind == ReplayEntry::Kind::Input && inputRunner_) {
      inputRunner_(e.line);
    }
  });
  CheckEnd();
}

bool GameSession::replayFinished() { return !replay_ || replay_->finished(frameCount()); }

void GameSession::Frame() {
  if (ended()) return;
  feedReplay();
  if (ended()) return;
  world_.Step();
  const double dt = world_.time().unscaledDeltaTime;
  for (auto& t : tickers_) t(dt);
  CheckEnd();
}

void GameSession::CheckEnd() {
  auto& app = world_.app();
  if (app.quitRequested && !quitSeen_) {
    quitSeen_ = true;
    output_.Write("event quit");
  }
  if (app.unloadRequested && !unloadSeen_) {
    unloadSeen_ = true;
    output_.Write("event unload");
  }
}

}  // namespace fitgame
