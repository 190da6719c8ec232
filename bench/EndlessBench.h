#pragma once
// What the endless-course benches share: a headless world on one of the
// game's scenes, the host's full reading once a second, and counts of what
// the scene holds.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/host/MessageQueue.h"
#include "engine/scene/SceneManager.h"
#include "game/GameState.h"

namespace bench {

class EndlessWorld {
 public:
  explicit EndlessWorld(const std::string& scene) : sink_(fe::log::AddSink([](std::string_view) {})) {
    ResetGameState();
    AttachGameState(world);
    world.setHost(std::make_shared<fe::NullHostBridge>());
    loaded = world.scenes().LoadSceneNow(scene);
    if (!loaded) return;
    world.Step();
    Post("ReceiveUserInfo", R"({"userName":"测试","sex":"1","machineTypeIndex":"1"})");
    world.Step();
  }
  ~EndlessWorld() {
    fe::log::RemoveSink(sink_);
    ResetGameState();
  }

  void Post(const char* op, const std::string& text) { world.messages().Post("", op, text); }

  // Past the start at `kmh`: a reading, then three seconds. False (and the
  // bench skipped, saying why) when the scene did not load.
  bool UnderWay(benchmark::State& state, const std::string& scene, float kmh) {
    if (!loaded) {
      state.SkipWithError((scene + " did not load").c_str());
      return false;
    }
    Reading(kmh);
    world.RunSeconds(3);
    return true;
  }

  // The nine fields a host sends, once a second of game time.
  void Reading(float kmh) {
    const int s = second_++;
    const int metres = static_cast<int>(s * kmh / 3.6f);
    Post("ReceiveData", R"({"speed":)" + std::to_string(kmh) + R"(,"distance":")" + std::to_string(metres) +
                            R"(","elapsedTime":")" + std::to_string(s) + R"(","slop":"0","expendedEnergy":")" +
                            std::to_string(s / 20) + R"(","heartRate":"128","cadence":"80","resistance":"30",)" +
                            R"("stepCount":")" + std::to_string(s * 3) + R"("})");
  }
  // One frame, with a reading on every 60th.
  void Frame(float kmh) {
    if (++frame_ % 60 == 0) Reading(kmh);
    world.Step();
  }

  size_t LiveObjects() { return world.activeScene().AllObjects().size(); }

  fe::World world;
  bool loaded = false;

 private:
  int sink_;
  int second_ = 0;
  long frame_ = 0;
};

// Resident memory in MiB (Linux), 0 where it cannot be read.
inline double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096.0 / (1024 * 1024);
}

}  // namespace bench
