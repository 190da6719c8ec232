// Arbitrary bytes as a scene file: the loader must refuse what is wrong with
// a SceneError and build what is right, and a scene it builds must activate
// and run a few frames without crashing, every placement finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/PlacementLimit.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int sink = fe::log::AddSink([](std::string_view) {});
  (void)sink;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return 0;
  ResetGameState();
  fe::World world;
  world.setHost(std::make_shared<fe::NullHostBridge>());
  std::unique_ptr<fe::Scene> scene;
  try {
    scene = world.scenes().loader().Load(doc, "<fuzz>");
  } catch (const fe::SceneError&) {
    return 0;
  }
  // What the loader takes is placed within the limit, and running it keeps
  // every placement finite.
  fuzz::Check(fe::FirstPlacedBeyond(*scene, fe::kMaxPlacement) == nullptr, "scene_file",
              "a scene loaded with a placement beyond the limit");
  world.ActivateScene(std::move(scene));
  world.RunFrames(3);
  fuzz::Check(fe::FirstPlacedBeyond(world.activeScene(), INFINITY) == nullptr, "scene_file",
              "a placement became infinite or NaN");
  return 0;
}
