#include "app/App.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace fitgame {

int RunApp(int argc, char** argv) {
  std::string scene = "Demo";
  int frames = 120;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--scene" && i + 1 < argc) scene = argv[++i];
    else if (a == "--frames" && i + 1 < argc) frames = std::stoi(argv[++i]);
  }
  fe::World world;
  int sink = fe::log::AddSink([](std::string_view l) { std::printf("log %.*s\n", int(l.size()), l.data()); });
  if (!world.scenes().LoadSceneNow(scene)) return 1;
  std::printf("event scene %s\n", world.activeScene().name().c_str());
  world.RunFrames(frames);
  fe::log::RemoveSink(sink);
  return 0;
}

}  // namespace fitgame
