/*
 * Loads the stadium scene into a test world and gives tests short calls to drive and inspect it.
 * User and Reading build the host's JSON and pass it through Send, which also runs a frame, so a
 * test can check the result right after the call. The lookups go through Obj, which resolves a
 * scene path, and Count reads the calls recorded on the host.
 */
#pragma once
// The stadium scene driven as the host drives it: messages to the receiver,
// frames of the fixed 60 Hz clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/path/PathCart.h"
#include "engine/ui/Widgets.h"
#include "game/GameTest.h"
#include "game/course/CharacterControl.h"
#include "game/course/RoleManager.h"
#include "game/host/PlayerData.h"
#include "support/TestWorld.h"

namespace course_test {

inline const char* const kRobots[] = {"DollyCart2", "DollyCart3", "DollyCart4", "DollyCart5",
                                      "DollyCart6", "DollyCart7", "DollyCart8"};

class StadiumRace : public fe::test::GameTest {
 protected:
  void SetUp() override {
    fe::test::GameTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a scene that
    // failed to load.
    ASSERT_TRUE(tw.Load("S1_OlympicStadium"));
    tw.Frames(1);
    // Drops what loading and the first frame recorded, so Count covers only calls made after
    // SetUp.
    tw.host->calls.clear();
  }

  // Delivered at the start of the next frame, as a host's message is.
  void Send(const std::string& op, const std::string& text) {
    tw.Send(op, text);
    tw.Frames(1);
  }
  void User(const std::string& name, const std::string& sex, const std::string& machine) {
    Send("ReceiveUserInfo",
         R"({"userName":")" + name + R"(","sex":")" + sex + R"(","machineTypeIndex":")" + machine + R"("})");
  }
  // The speed goes out as a bare number and the second as a quoted string: Reading(12) sends
  // "speed":12.000000 and "elapsedTime":"1".
  void Reading(float kmh, int second = 1) {
    Send("ReceiveData", R"({"speed":)" + std::to_string(kmh) + R"(,"distance":"0","elapsedTime":")" +
                            std::to_string(second) + R"("})");
  }
  fe::SceneObject* Obj(const std::string& path) {
    fe::SceneObject* o = tw.Find(path);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; a
    // missing path is reported by name and null is still returned.
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  fe::SceneObject* Robot(const char* name) { return Obj(std::string("OlympicStadium/Robots/") + name); }
  CharacterControl* Runner(fe::SceneObject* o) { return o->GetComponent<CharacterControl>(); }
  CharacterControl* Player() { return Runner(Obj("DollyCart1")); }
  fe::PathCart* Cart(fe::SceneObject* o) { return o->GetComponent<fe::PathCart>(); }
  fe::SceneObject* Camera() { return Obj("DollyCart1/Main Camera"); }
  bool Shown(const std::string& path) { return Obj(path)->activeInHierarchy(); }
  std::string TextAt(const std::string& path) { return Obj(path)->GetComponent<fe::Text>()->text; }
  long Count(const std::string& call) const { return std::count(tw.host->calls.begin(), tw.host->calls.end(), call); }
  // Frames until the countdown hides itself (at most `limit`); -1 if it never does.
  int FramesUntilCountdownEnds(int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      tw.Frames(1);
      if (!Obj("CanvasMain/countdown")->activeSelf()) return i;
    }
    return -1;
  }

  fe::test::TestWorld tw;
};

}  // namespace course_test
