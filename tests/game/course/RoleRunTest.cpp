// The free runner: walks only on road colliders, turns by buttons, the axis
// and the host's commands.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/ui/HoldListener.h"
#include "game/GameTest.h"
#include "game/course/RoleRun.h"
#include "game/host/PlayerData.h"
#include "game/host/ReceiveMobelData.h"
#include "support/TestWorld.h"

namespace {

// A road 4 wide from z = -2 to z = 20 (top at 0) over grass that is no road
// (top at -0.1); the runner at the origin facing +z; two turn buttons.
constexpr const char* kPark = R"({"name":"Park","objects":[
  {"name":"Grass","position":[0,-0.6,0],"components":[{"type":"BoxCollider","size":[200,1,200]}]},
  {"name":"RoadCollider1","position":[0,-0.25,9],"components":[{"type":"BoxCollider","size":[4,0.5,22]}]},
  {"name":"FreeRunner","components":[
    {"type":"Animator"},
    {"type":"RoleRun","btLeft":"Canvas/btLeft","btRight":"Canvas/btRight","animator":"FreeRunner"}]},
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"btLeft","components":[{"type":"Button"}]},
    {"name":"btRight","components":[{"type":"Button"}]}]}]})";

class RoleRunTest : public fe::test::GameTest {
 protected:
  // The frame after the lookup lets the runner take its first update before a test sets a speed or
  // holds a button.
  void SetUp() override {
    fe::test::GameTest::SetUp();
    tw.LoadJson(kPark);
    runner = tw.Find("FreeRunner")->GetComponent<RoleRun>();
    tw.Frames(1);
  }
  glm::vec3 pos() { return runner->transform().position(); }
  // Zero is facing +z and 90 is facing +x. Facing straight back can come out as 180 or -180, so a
  // test of a half turn compares the absolute value.
  float yaw() {
    const glm::vec3 f = runner->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));  // positive: turned right (toward +x)
  }
  float animSpeed() { return tw.Find("FreeRunner")->GetComponent<fe::Animator>()->GetFloat("Speed"); }
  // The action carries no argument: listeners read the command from PlayerData::controlData, so
  // the record must be in place before Invoke.
  void Command(const std::string& command) {
    auto c = std::make_shared<ControlData>();
    c->command = command;
    PlayerData::controlData = c;
    ReceiveMobelData::actReceiveControl.Invoke();
  }
  void Hold(const char* button, double seconds) {
    auto* h = tw.Find(std::string("Canvas/") + button)->GetComponent<fe::PointerHandler>();
    // A failed ASSERT in a helper leaves only the helper, so the calling test would go on and then
    // fail on its yaw as well.
    ASSERT_NE(h, nullptr) << "the runner gave the button a hold listener";
    h->PointerDown();
    tw.Seconds(seconds);
    h->PointerUp();
  }

  fe::test::TestWorld tw;
  RoleRun* runner = nullptr;
};

TEST_F(RoleRunTest, RegistersItselfAndWalksAtHalfTheKmhWithTheAnimationFromSetSpeed) {
  EXPECT_EQ(RoleRun::instance.get(), runner);
  // The first case must stay first: with no SetSpeed call it shows the starting speed of 2.5,
  // whereas later it would keep the speed of the case before. At 12 km/h both machine types walk 6
  // units a second, but type "2" gets half the animation speed, 1.25 against 2.5.
  struct Case {
    const char* machineType;
    float kmh;  // < 0: no speed given
    float unitsPerSecond, animation;
  } cases[] = {{"1", -1, 2.5f, 0}, {"1", 12, 6, 2.5f}, {"2", 12, 6, 1.25f}, {"1", 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("type ") + c.machineType + " at " + std::to_string(c.kmh));
    PlayerData::userData = std::make_shared<UserData>();
    PlayerData::userData->machineTypeIndex = std::string(c.machineType);
    // Back to the origin each time, so that z after one second is the distance walked in that
    // second.
    runner->transform().setPosition({0, 0, 0});
    if (c.kmh >= 0) runner->SetSpeed(c.kmh);
    tw.Seconds(1.0);
    EXPECT_NEAR(pos().z, c.unitsPerSecond, 1e-3f);
    EXPECT_NEAR(animSpeed(), c.animation, 1e-5f);
  }
}

TEST_F(RoleRunTest, StopsWhereItsRoadEndsAndTurnsBackOntoIt) {
  // 12 km/h is 6 units a second, or 0.1 in a frame of 1/60 s. The road box is centred on z = 9 and
  // 22 long, so it ends at 20, well before the 30 units that five seconds would cover.
  runner->SetSpeed(12);
  tw.Seconds(5.0);  // 30 units asked; the road ends at 20
  const glm::vec3 stopped = pos();
  EXPECT_GT(stopped.z, 19.f);
  EXPECT_LT(stopped.z, 20.33f + 0.11f) << "one step past the road's end is never kept";
  EXPECT_EQ(animSpeed(), 0.f);
  tw.Seconds(1.0);
  EXPECT_EQ(pos(), stopped) << "stays stopped";
  EXPECT_EQ(animSpeed(), 0.f);
  // It can still turn: with the axis held right for 1.8 s (180 degrees).
  tw.world.input().SetAxis("Horizontal", 1);
  // 180 degrees in 1.8 s relies on a turning speed of 100 degrees a second; with another
  // rotationSpeed this time must change too.
  tw.Seconds(1.8);
  tw.world.input().SetAxis("Horizontal", 0);
  EXPECT_NEAR(std::abs(yaw()), 180.f, 0.5f);
  tw.Seconds(1.0);
  // One second at 6 units a second, with a unit to spare. No SetSpeed call comes in between, so
  // the runner must have kept its speed while it was stopped, and the animation returns to 2.5 by
  // itself.
  EXPECT_LT(pos().z, stopped.z - 5.f) << "walks back along the road";
  EXPECT_NEAR(animSpeed(), 2.5f, 1e-5f);
}

TEST_F(RoleRunTest, ButtonsAndHostCommandsTurnIt) {
  // Standing still keeps the runner on the road, so the checks see turning alone.
  runner->SetSpeed(0);
  Hold("btLeft", 1.0);
  EXPECT_NEAR(yaw(), -runner->rotationSpeed, 0.01f) << "one second held: rotationSpeed degrees left";
  Hold("btRight", 0.5);
  // The turns add up: a full second left and half a second right leave half of rotationSpeed to
  // the left.
  EXPECT_NEAR(yaw(), -runner->rotationSpeed / 2, 0.01f);

  // A command: one step now, then every frame of the next 0.1 s.
  const float step = runner->rotationSpeed / 60;
  const float before = yaw();
  Command("turnRight");
  // No frame has run since the command, so this step comes from the listener itself and not from
  // an update.
  EXPECT_NEAR(yaw(), before + step, 1e-3f) << "one step at once";
  tw.Seconds(0.5);
  // One step at once and six frames in 0.1 s make seven steps. The bounds of 5.5 and 7.5 accept
  // six or seven, as the last frame may fall on either side of the limit. Waiting 0.5 s also shows
  // that the turning ends.
  const float turned = yaw() - before;
  EXPECT_GE(turned, step * 5.5f);
  EXPECT_LE(turned, step * 7.5f) << "the step now and the frames of 0.1 s";
  // Two of these names end in Left and Right, so matching by part of the name would turn the
  // runner. The wait of 0.2 s outlasts the 0.1 s a command lasts, so a late turn would show too.
  for (const char* other : {"itemLeft", "itemRight", "faster", ""}) {
    const float y = yaw();
    Command(other);
    tw.Seconds(0.2);
    EXPECT_NEAR(yaw(), y, 1e-4f) << other << " turns nothing";
  }
}

TEST_F(RoleRunTest, LeavesTheHostsControlListWhenDestroyed) {
  // Counted relative to the present size, since other listeners may be on the list. After the
  // destroy, the runner member dangles and must not be used; instance is the one to ask.
  const size_t withRunner = ReceiveMobelData::actReceiveControl.size();
  fe::DestroyImmediate(tw.Find("FreeRunner"));
  EXPECT_EQ(ReceiveMobelData::actReceiveControl.size(), withRunner - 1);
  EXPECT_FALSE(RoleRun::instance) << "a destroyed runner reads as absent";
  Command("turnLeft");  // nothing left to call
}

}  // namespace
