// Arbitrary text to each of the receiver's operations, on a headless
// world running the stadium scene: its receiver links the workout screen and
// the player's runner, so every operation goes all the way.
// The first byte picks the operation, the second how the rest becomes the
// message text: as it is, or set into a member of a well-formed reading, so
// that the run reaches past the JSON syntax into the member rules.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/SoundCues.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/PlacementLimit.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/host/MessageQueue.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/FuzzSupport.h"
#include "game/host/PlayerData.h"
#include "game/host/ReceiveMobelData.h"

namespace {

const char* const kOps[] = {"ReceiveData",    "ReceiveUserInfo",  "ReceiveSceneInfo",
                            "ReceiveControl", "LoadSceneByIndex", "CloseAndCheckout",
                            "PauseMachine",   "ReceiveWorkout",   "SetVolume"};

const char* kStage = "S1_OlympicStadium";

// Every member name of the four records, one near miss, and one unknown.
const char* const kKeys[] = {
    "speed",      "distance",  "elapsedTime", "slop",          "expendedEnergy",   "heartRate", "cadence",
    "resistance", "stepCount", "userName",    "sex",           "machineTypeIndex", "endPoint",  "pointDistance",
    "command",    "ghost",     "ftp",         "thresholdPace", "hrTarget",         "Speed",     "extra"};

std::string MessageText(std::uint8_t shape, std::string rest) {
  const std::string key = kKeys[(shape >> 2) % (sizeof kKeys / sizeof kKeys[0])];
  switch (shape & 3) {
    case 0:
      return rest;
    case 1:
      return "{\"" + key + "\":" + rest + "}";
    case 2:
      return "{\"" + key + "\":\"" + rest + "\"}";
    default:
      return R"({"speed":6.5,"distance":"600","elapsedTime":"3725","userName":"a","endPoint":true,)"
             R"("pointDistance":1500,"command":"turnLeft",")" +
             key + "\":" + rest + "}";
  }
}

void Check(bool ok, const char* what) { fuzz::Check(ok, "receiver_ops", what); }

struct Harness {
  fe::World world;
  int sink;
  Harness() {
    // Host calls fail quietly, as with no host present.
    world.setHost(std::make_shared<fe::NullHostBridge>());
    sink = fe::log::AddSink([](std::string_view) {});
  }
  void EnsureStage() {
    // LoadSceneByIndex leaves for the loading scene: come back.
    if (world.activeScene().name() == kStage) return;
    Check(world.scenes().LoadSceneNow(kStage), "the stadium scene did not load");
    world.Step();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness* h = new Harness();  // one world for the run; never torn down
  if (size < 2) return 0;
  h->EnsureStage();
  h->world.app().quitRequested = false;
  const char* op = kOps[data[0] % (sizeof kOps / sizeof kOps[0])];
  const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  h->world.messages().Post("", op, MessageText(data[1], rest));
  h->world.Step();
  fuzz::SeeLoadsThrough(h->world, "receiver_ops", [] {
    h->world.Step();
    return true;
  });
  // Whatever arrived, the shared state still holds a record of each kind.
  Check(PlayerData::stageBean && PlayerData::userData && PlayerData::controlData && PlayerData::sceneInfo,
        "PlayerData lost a record");
  Check(h->world.messages().pending() == 0, "a message was left undelivered");
  Check(fe::FirstPlacedBeyond(h->world.activeScene(), INFINITY) == nullptr, "a placement became infinite or NaN");
  const int volume = h->world.sounds().volume();
  Check(volume >= 0 && volume <= 100, "the volume left 0-100");
  return 0;
}
