// Arbitrary bytes as a content folder's build.json: whatever its entries say,
// loading any build index now or in the background activates a scene of the
// content folder or nothing; never the scene file that lies beside the folder
// (reachable by "../", an absolute path or a name ending in .json).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr const char* kTarget = "build_list";

void Check(bool ok, const char* what) { fuzz::Check(ok, kTarget, what); }

// ROOT/content/{build.json, scenes/Inside.json} and ROOT/Outside.json, made
// once a run; build.json is rewritten for each input.
const std::filesystem::path& Root() {
  static const std::filesystem::path root = [] {
    char name[] = "/tmp/fuzz_build_list_XXXXXX";
    Check(mkdtemp(name) != nullptr, "no temporary folder");
    const std::filesystem::path r(name);
    std::filesystem::create_directories(r / "content" / "scenes");
    std::ofstream(r / "content" / "scenes" / "Inside.json") << R"({"name":"Inside","objects":[{"name":"A"}]})";
    std::ofstream(r / "Outside.json") << R"({"name":"Outside","objects":[{"name":"B"}]})";
    std::ofstream(r / "content" / "Outside.json") << R"({"name":"Outside","objects":[{"name":"C"}]})";
    return r;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int sink = fe::log::AddSink([](std::string_view) {});
  (void)sink;
  {
    std::ofstream out(Root() / "content" / "build.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check(out.good(), "build.json cannot be written");
  }
  fe::World world(fe::WorldOptions{.contentDir = (Root() / "content").string()});
  world.setHost(std::make_shared<fe::NullHostBridge>());
  auto& scenes = world.scenes();
  const int count = std::min(scenes.sceneCountInBuild(), 8);
  for (int i = 0; i < count; ++i) {
    scenes.LoadSceneNow(i);
    Check(scenes.activeSceneName() != "Outside", "a build entry loaded a scene outside the content folder");
    auto op = scenes.LoadSceneAsync(i);
    for (int f = 0; f < 5 && !op->isDone() && !op->failed(); ++f) world.RunFrames(1);
    Check(scenes.activeSceneName() != "Outside", "a background load reached outside the content folder");
  }
  return 0;
}
