#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LineOutput.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/host/MessageQueue.h"

namespace fe {
class PreparedScene;
}

namespace fitgame {

class Recorder;
class ReplayPlayer;
namespace history {
class HistoryRecorder;
}

struct SessionOptions {
  double fps = 60;
  bool realClock = false;
  uint64_t seed = 1;
  std::string contentDir;  // empty: the build's content folder
  fe::Platform platform = fe::Platform::Desktop;
};

// One running game: the World, the way host messages come in (the world's
// message queue, the only way in) and host calls go out (the bridge), the
// out lines, and the frame with the hosts' own clocks. The executable, the C
// interface and tests share it.
class GameSession {
 public:
  explicit GameSession(const SessionOptions& opts);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  fe::World& world() { return world_; }
  // Where every host posts its messages, from any thread.
  fe::MessageQueue& messages() { return world_.messages(); }
  LineOutput& output() { return output_; }
  double fps() const { return fps_; }

  // Every host call goes through `inner`, after a "host ..." out line.
  void SetHost(std::shared_ptr<fe::HostBridge> inner);
  // Keeps this session's workouts in the file at `path` ("" for the default
  // file); nullopt keeps none. False with the reason when the file is
  // refused; the session then keeps none.
  bool SetHistory(const std::optional<std::string>& path, std::string& error);
  history::HistoryRecorder* history() { return history_.get(); }

  // Engine log lines become "log ..." out lines while this is on.
  void PrintLog(bool on);

  // Runs once a frame after the world stepped, with the frame's unscaled time.
  void AddTicker(std::function<void(double dt)> t) { tickers_.push_back(std::move(t)); }
  // Records host messages, protocol input and a person's input from a
  // device (announced on the world's Input); null stops recording.
  void SetRecorder(Recorder* r);
  void SetReplay(ReplayPlayer* r) { replay_ = r; }
  // Runs a recorded input line during a replay (the protocol's).
  void SetInputRunner(std::function<void(const std::string&)> f) { inputRunner_ = std::move(f); }

  // "" starts build index 1 (0 when the build list has one scene); digits
  // are a build index; anything else a scene name or a .json file.
  bool LoadStartScene(const std::string& spec);
  // The scene LoadStartScene(spec) will load, built on another thread ahead
  // of the session (while the window opens); Adopt it once the session
  // stands. An empty spec guesses Home, where the app starts; null for a build index.
  static std::unique_ptr<fe::PreparedScene> PrepareStartScene(const std::string& contentDir, const std::string& spec);
  void Adopt(std::unique_ptr<fe::PreparedScene> prepared);

  // Runs the message phase on its own now, between frames (a headless
  // protocol line takes effect before the next line), then notices a quit.
  void DeliverPending();
  // A user input taking effect now (a protocol line such as "@click X").
  void RecordInput(const std::string& line);
  // One frame: due replay entries, the world's step (its message phase
  // delivers what the hosts posted), the hosts' clocks; then "event
  // quit"/"event unload" when that happened.
  void Frame();
  // Notices quit and unload requested outside a frame (a click, a message).
  void CheckEnd();
  bool ended() const { return quitSeen_ || unloadSeen_; }
  bool replayFinished();

  long frameCount() { return world_.time().frameCount; }
  double gameTime() { return world_.time().time; }

 private:
  void feedReplay();

  double fps_;
  // Before the world: its teardown (OnDestroy steps) may still write lines.
  LineOutput output_;
  // Before the world too: its teardown closes the workout being kept. The
  // game's slot is emptied once the world is gone.
  struct LogSlot {
    ~LogSlot();
  } logSlot_;
  std::shared_ptr<history::HistoryRecorder> history_;
  fe::World world_;
  std::vector<std::function<void(double)>> tickers_;
  Recorder* recorder_ = nullptr;
  ReplayPlayer* replay_ = nullptr;
  std::function<void(const std::string&)> inputRunner_;
  int logSink_ = -1;
  int userInputSink_ = -1;
  bool quitSeen_ = false;
  bool unloadSeen_ = false;
};

}  // namespace fitgame
