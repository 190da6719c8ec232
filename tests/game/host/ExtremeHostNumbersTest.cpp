// The largest and most negative numbers the host's records take, on every
// scene of the build list and both machine types: no object's world
// placement may become infinite or NaN (the runner, the camera and the world
// would vanish from the window).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/PlacementLimit.h"
#include "engine/core/SceneObject.h"
#include "game/GameTest.h"
#include "support/BuildList.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

bool Called(const TestWorld& tw, const std::string& call) {
  for (const std::string& c : tw.host->calls)
    if (c == call) return true;
  return false;
}

class ExtremeHostNumbers : public fe::test::GameTestWithParam<std::string> {};

TEST_P(ExtremeHostNumbers, KeepEveryPlacementFinite) {
  struct Case {
    const char* what;
    std::string reading;  // members of a reading, without the braces
    std::string sceneInfo;
  };
  const Case cases[] = {
      {"the largest", R"("speed":3.4e38,"distance":"2147483647","slop":"2147483647","resistance":"2147483647")",
       R"({"endPoint":true,"pointDistance":2147483647})"},
      {"the most negative", R"("speed":-3.4e38,"distance":"-2147483648","slop":"-2147483648")",
       R"({"endPoint":true,"pointDistance":-2147483648})"},
  };
  for (const Case& c : cases) {
    for (const char* type : {"1", "2"}) {
      SCOPED_TRACE(std::string(c.what) + ", machine type " + type);
      TestWorld tw;
      ASSERT_TRUE(tw.Load(GetParam()));
      tw.Frames(1);
      tw.Send("ReceiveUserInfo", std::string(R"({"userName":"a","sex":"1","machineTypeIndex":")") + type + "\"}");
      tw.Frames(1);
      tw.Send("ReceiveSceneInfo", c.sceneInfo);
      // A race starts itself after its countdown.
      for (int i = 0; i < 8 * 60 && !Called(tw, "startMachine"); ++i) tw.Frames(1);
      for (int s = 0; s < 30; ++s) {
        tw.Send("ReceiveData", "{" + c.reading + R"(,"elapsedTime":")" + std::to_string(s) + "\"}");
        tw.Seconds(1);
        const fe::SceneObject* bad = fe::FirstPlacedBeyond(tw.world.activeScene(), INFINITY);
        ASSERT_EQ(bad, nullptr) << bad->path() << " after " << s + 1 << " s";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(GameScenes, ExtremeHostNumbers, testing::ValuesIn(fe::test::BuildList()),
                         fe::test::SceneParamName<std::string>);

}  // namespace
