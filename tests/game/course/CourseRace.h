#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/course/CharacterControl.h"
#include "support/TestWorld.h"

namespace course_test {

// The host's side of a workout, driven through the receiver like a real
// host: user, course target, then one reading a second while the machine runs.
template <class Base>
class CourseRace : public Base {
 protected:
  bool Called(const std::string& c) const {
    return std::find(tw.host->calls.begin(), tw.host->calls.end(), c) != tw.host->calls.end();
  }
  int Count(const std::string& c) const {
    return static_cast<int>(std::count(tw.host->calls.begin(), tw.host->calls.end(), c));
  }
  // `moreInfo` adds members to the course target (",\"ghost\":\"last\"").
  void Start(const std::string& scene, const char* machineType, int target, const std::string& moreInfo = "") {
    ASSERT_TRUE(tw.Load(scene));
    tw.Frames(1);
    ASSERT_TRUE(Called("requestUserInfo"));
    tw.Send("ReceiveUserInfo",
            std::string(R"({"userName":"小明","sex":"1","machineTypeIndex":")") + machineType + "\"}");
    tw.Frames(1);
    ASSERT_TRUE(Called("requestReceiveSceneInfo"));
    tw.Send("ReceiveSceneInfo", R"({"endPoint":true,"pointDistance":)" + std::to_string(target) + moreInfo + "}");
    for (int i = 0; i < 8 * 60 && !Called("startMachine"); ++i) tw.Frames(1);
    ASSERT_TRUE(Called("startMachine")) << "the countdown never pressed start";
  }
  void Reading(float kmh) {
    tw.Send("ReceiveData", R"({"speed":)" + std::to_string(kmh) + R"(,"distance":")" +
                               std::to_string(static_cast<int>(distance)) + R"(","elapsedTime":")" +
                               std::to_string(elapsed) + "\"}");
  }
  // One second of the machine at `kmh`.
  void Second(float kmh) {
    distance += kmh / 3.6;
    ++elapsed;
    Reading(kmh);
    tw.Seconds(1);
  }
  std::vector<CharacterControl*> Robots() {
    std::vector<CharacterControl*> out;
    for (auto* o : tw.world.activeScene().AllObjects())
      if (auto* c = o->GetComponent<CharacterControl>(); c && c->robot()) out.push_back(c);
    return out;
  }
  std::string Label(int row, const char* name) {
    return tw.Find("CanvasMain/RankPage/Row" + std::to_string(row) + "/" + name)->GetComponent<fe::Text>()->text;
  }

  fe::test::TestWorld tw;
  double distance = 0;
  int elapsed = 0;
};

}  // namespace course_test
