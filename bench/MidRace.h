#pragma once
// A course mid-race, driven as the host drives it: the user, the scene info,
// the countdown, then a full nine-field reading every game second at 12 km/h.
// The finish is set far beyond any bench's reach, so every timed frame is a
// racing frame; Verify says whether that held. The free park has no race:
// its runner walks, and goes back to its start every ten seconds before its
// spur ends (outside the timing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/host/MessageQueue.h"
#include "engine/path/PathCart.h"
#include "engine/scene/SceneManager.h"
#include "game/GameState.h"
#include "game/course/DollyCartEndEffect.h"
#include "game/course/PlayerRunner.h"

namespace bench {

// Aggregates beside Google Benchmark's mean and median: the figures are
// given as min / median / max of the repetitions.
inline double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
inline double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The courses with a race, and the free park (a walk, no race).
inline const char* const kRaceCourses[] = {"S1_OlympicStadium", "S2_Demo_Scene_Lake", "S4_LagoonDemo", "S5_CanyonRun",
                                           "S6_SnowForest"};
inline const char* const kFreePark = "S3_FreePark";

// The reading the simulated host sends after `second` seconds at 12 km/h.
inline std::string FullReading(int second) {
  const int metres = second * 10 / 3;
  return R"({"speed":12.0,"distance":")" + std::to_string(metres) + R"(","elapsedTime":")" + std::to_string(second) +
         R"(","slop":"0","expendedEnergy":")" + std::to_string(second / 6) +
         R"(","heartRate":"128","cadence":"164","resistance":"0","stepCount":")" + std::to_string(second * 3) + R"("})";
}

class MidRace {
 public:
  // A finish no bench reaches: 12 km/h for 10^6 m is 83 hours of game time.
  static constexpr int kFinishMetres = 1000000;

  explicit MidRace(fe::World& world) : world_(world) {}
  ~MidRace() {
    fe::log::RemoveSink(sink_);
    ResetGameState();
  }
  MidRace(const MidRace&) = delete;
  MidRace& operator=(const MidRace&) = delete;

  // Loads `scene` and runs it to the middle of a race; false (the bench
  // skipped, saying why) when it cannot.
  bool Begin(const std::string& scene, benchmark::State& state) {
    ResetGameState();
    world_.setHost(std::make_shared<fe::NullHostBridge>());
    if (!world_.scenes().LoadSceneNow(scene)) {
      state.SkipWithError((scene + " did not load").c_str());
      return false;
    }
    world_.Step();
    Send("ReceiveUserInfo", R"({"userName":"测试","sex":"1","machineTypeIndex":"1"})");
    cart_ = FindPlayerCart();
    if (cart_) {
      Send("ReceiveSceneInfo", R"({"endPoint":true,"pointDistance":)" + std::to_string(kFinishMetres) + "}");
      world_.RunSeconds(4.5);  // the countdown starts the robots
    } else {
      runner_ = world_.activeScene().FindPath("FreeRunner");
      if (!runner_) {
        state.SkipWithError((scene + " has neither a player cart nor a free runner").c_str());
        return false;
      }
      start_ = runner_->transform().position();
    }
    second_ = 5;
    Send("ReceiveData", FullReading(second_));
    world_.RunSeconds(2);
    return true;
  }

  // One frame; a reading every 60th, as the host sends them.
  void Frame(benchmark::State& state) {
    if (++frame_ % 60 == 0) world_.messages().Post("", "ReceiveData", FullReading(++second_));
    if (runner_ && frame_ % 600 == 0) {
      state.PauseTiming();
      runner_->transform().setPosition(start_);
      state.ResumeTiming();
    }
    const glm::vec3 before = Player();
    world_.Step();
    if (Player() == before) ++stood_;
  }

  // After the timed frames: skips the bench if the player stood still in
  // any of them or the finish came into view.
  void Verify(benchmark::State& state) const {
    if (stood_) state.SkipWithError(("the player stood still in " + std::to_string(stood_) + " frames").c_str());
    const DollyCartEndEffect* end = DollyCartEndEffect::_this.get();
    if (end && end->placed()) state.SkipWithError("the finish came into view");
    state.counters["game_seconds"] = static_cast<double>(frame_) / 60.0;
  }

 private:
  glm::vec3 Player() const {
    if (cart_) return cart_->transform().position();
    return runner_ ? runner_->transform().position() : glm::vec3(0);
  }

  void Send(const char* op, const std::string& text) {
    world_.messages().Post("", op, text);
    world_.Step();
  }

  fe::World& world_;
  int sink_ = fe::log::AddSink([](std::string_view) {});
  fe::PathCart* cart_ = nullptr;
  fe::SceneObject* runner_ = nullptr;
  glm::vec3 start_{0};
  int second_ = 0;
  long frame_ = 0;
  long stood_ = 0;
};

}  // namespace bench
