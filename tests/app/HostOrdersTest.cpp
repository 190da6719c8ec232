// Whatever scene of the build list a host has loaded, its orders to load
// another scene or to end the workout are carried out: no scene drops them.
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneRig.h"
#include "engine/scene/SceneManager.h"

namespace {

std::vector<std::string> BuildList() {
  fitgame::GameSession probe{fitgame::SessionOptions{}};
  return probe.world().scenes().buildList();
}

TEST(HostOrders, EveryLoadableSceneAnswersTheHostsOrders) {
  struct Order {
    const char* line;
    const char* seconds;
    std::vector<const char*> expected;  // out lines, in this order
  };
  const Order orders[] = {
      {"LoadSceneByIndex 1", "1", {"event scene Loading"}},
      {"CloseAndCheckout {}", "4", {"host stopMachine", "event quit"}},
      {"PauseMachine {}", "4", {"host stopMachine", "event quit"}},
  };
  const auto scenes = BuildList();
  ASSERT_GT(scenes.size(), 10u);
  for (const auto& scene : scenes) {
    if (scene == "Loading") continue;  // the host's loads pass through it; it is never left standing
    for (const auto& order : orders) {
      SCOPED_TRACE(scene + ": " + order.line);
      apptest::SceneRig rig(scene);
      rig.Lines("@frames 2\n");
      rig.out.lines.clear();
      rig.Lines(std::string(order.line) + "\n@seconds " + order.seconds + "\n");
      auto at = rig.out.lines.begin();
      for (const char* want : order.expected) {
        at = std::find(at, rig.out.lines.end(), want);
        ASSERT_NE(at, rig.out.lines.end())
            << "missing, or out of order: " << want << "\nin " << ::testing::PrintToString(rig.out.lines);
      }
    }
  }
}

}  // namespace
