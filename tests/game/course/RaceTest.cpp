// A race on the stadium scene, end to end through the receiver.
#include <cmath>

#include "StadiumRace.h"
#include "game/course/CharacterAnimDriver.h"

namespace course_test {
namespace {

// Compares each axis on its own, so a failure shows which one is off. Angles are compared as plain
// numbers: 359 does not match -1.
void ExpectVec(glm::vec3 got, glm::vec3 want, float eps, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, eps) << what;
  EXPECT_NEAR(got.y, want.y, eps) << what;
  EXPECT_NEAR(got.z, want.z, eps) << what;
}

// Walks through the start of a race step by step. The host's call list is never cleared here, so
// each comparison holds the full history and also proves that nothing was sent too early.
TEST_F(StadiumRace, ARaceFromUserDataToTheRunningPlayer) {
  // User data dresses and names the runner, then asks for the scene info.
  User("张三", "2", "1");
  EXPECT_EQ(TextAt("DollyCart1/Canvas/TextName"), "张三");
  auto* role = Player()->roleManager.get();
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(role->showIndex, 2);
  // Sex 2 on machine type 1 gives model 2, and the other three models must be hidden.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown("DollyCart1/Role/Model" + std::to_string(i)), i == 2) << "model " << i;
  EXPECT_EQ(role->animator.get(), Obj("DollyCart1/Role/Model2")->GetComponent<fe::Animator>());
  EXPECT_EQ(tw.host->calls, std::vector<std::string>{"requestReceiveSceneInfo"});

  // Scene info with a finish shows the countdown and dresses the robots in running models.
  Send("ReceiveSceneInfo", R"({"endPoint":true,"pointDistance":1000})");
  EXPECT_TRUE(Shown("CanvasMain/countdown"));
  for (auto* name : kRobots) {
    fe::SceneObject* r = Robot(name);
    EXPECT_TRUE(r->activeInHierarchy()) << name;
    // Models 0 and 2 are the ones expected on machine type 1; the odd ones belong to resistance
    // machines.
    const int shown = Runner(r)->roleManager->showIndex;
    EXPECT_TRUE(shown == 0 || shown == 2) << name << " wears " << shown;
    EXPECT_EQ(Cart(r)->speed, 0.f) << name << " waits for the countdown";
  }

  // Four seconds later the robots run, the start action runs, the host starts the machine.
  const int frames = FramesUntilCountdownEnds();
  // Four seconds at 60 Hz are 240 frames, with one frame of slack either way.
  EXPECT_GE(frames, 239);
  EXPECT_LE(frames, 241) << "four seconds at 60 Hz";
  EXPECT_EQ(tw.host->calls,
            (std::vector<std::string>{"requestReceiveSceneInfo", "startMachine", "requestBluetoothInfo"}));
  std::vector<float> before;
  for (auto* name : kRobots) {
    fe::SceneObject* r = Robot(name);
    const float v = Cart(r)->speed;
    // Robot speeds may differ but must lie between 5 and 10 km/h, which is about 1.39 to 2.78
    // units a second. The small margins absorb float rounding.
    EXPECT_GE(v, 5 / 3.6f - 1e-5f) << name;
    EXPECT_LE(v, 10 / 3.6f + 1e-5f) << name;
    EXPECT_NEAR(Runner(r)->GetAnimator()->GetFloat("Speed"), v * 1.5f, 1e-5f) << name;
    before.push_back(Cart(r)->position);
  }
  tw.Seconds(2);
  for (size_t i = 0; i < std::size(kRobots); ++i) {
    fe::SceneObject* r = Robot(kRobots[i]);
    // The distance covered in two seconds must match the cart's speed, so a robot at 2 units a
    // second moves 4 units.
    EXPECT_NEAR(Cart(r)->position - before[i], 2 * Cart(r)->speed, 0.05f) << kRobots[i];
  }
  EXPECT_EQ(Cart(Obj("DollyCart1"))->speed, 0.f) << "the robot start leaves the player alone";

  // Readings move the player's cart at km/h / 3.6 and its legs with it.
  fe::PathCart* cart = Cart(Obj("DollyCart1"));
  // Taken before the reading, because the reading itself lets one frame pass. That is why the
  // distance expected below is 2.5 * (2 + 1/60), about 5.04 units.
  const float start = cart->position;
  auto* driver = Obj("DollyCart1/Role/Model2")->GetComponent<CharacterAnimDriver>();
  ASSERT_NE(driver, nullptr);
  const float cyclesBefore = driver->cycles();
  Reading(9.0f);
  EXPECT_FLOAT_EQ(cart->speed, 2.5f);
  // 9 km/h is 2.5 units a second, and the animation speed is 1.5 times that, 3.75.
  EXPECT_FLOAT_EQ(Player()->GetAnimator()->GetFloat("Speed"), 3.75f);
  tw.Seconds(2);
  EXPECT_NEAR(cart->position - start, 2.5f * (2 + 1 / 60.f), 0.02f);
  EXPECT_GT(driver->cycles() - cyclesBefore, 1.5f) << "strides while running";
  EXPECT_NE(driver->pose().hipL, 0.f);
  ExpectVec(Camera()->transform().localPosition(), {0, 2.8f, -7}, 1e-3f, "far above 8 km/h");

  // Standing in the stadium: the model's feet on the ground, the runner on lane 4.
  EXPECT_NEAR(Obj("DollyCart1/Role")->transform().position().y, 0.f, 1e-4f);
  const glm::vec3 p = Obj("DollyCart1")->transform().position();
  // The root of the square is the absolute value, so the runner may be on either side of the x
  // axis' zero.
  EXPECT_NEAR(std::sqrt(p.x * p.x), 40.36f, 0.01f) << "on the home straight of lane 4";
}

// The second scene info arrives while the countdown is still running, so it has to cancel it as
// well as hide the robots.
TEST_F(StadiumRace, SceneInfoWithoutAFinishHidesRobotsAndCountdown) {
  User("李四", "1", "1");
  Send("ReceiveSceneInfo", R"({"endPoint":true,"pointDistance":500})");
  ASSERT_TRUE(Shown("CanvasMain/countdown"));
  Send("ReceiveSceneInfo", R"({"endPoint":false,"pointDistance":0})");
  EXPECT_FALSE(Shown("CanvasMain/countdown"));
  for (auto* name : kRobots) EXPECT_FALSE(Robot(name)->activeInHierarchy()) << name;
  EXPECT_TRUE(Shown("DollyCart1"));
  EXPECT_TRUE(Shown("DollyCart1/Role/Model0"));
  // Longer than the four-second countdown, so a countdown that was merely hidden would have
  // started the machine by now.
  tw.Seconds(5);
  EXPECT_EQ(Count("startMachine"), 0) << "the cancelled countdown never presses start";
  // A later race brings the robots back and counts a full four seconds again.
  Send("ReceiveSceneInfo", R"({"endPoint":true,"pointDistance":500})");
  for (auto* name : kRobots) EXPECT_TRUE(Robot(name)->activeInHierarchy()) << name;
  // The new countdown must take the full 240 frames, not the remainder of the cancelled one.
  const int frames = FramesUntilCountdownEnds();
  EXPECT_GE(frames, 239);
  EXPECT_LE(frames, 241);
  EXPECT_EQ(Count("startMachine"), 1);
}

// One row of the table: the user's machine and sex, the reported speed and direction, and then the
// cart speed and camera pose expected from them.
struct SpeedCase {
  const char* name;
  const char* machine;
  const char* sex;
  float kmh;
  bool reverse;
  float cart;  // units per second
  bool far;    // camera
  int entry;   // camera list entry (model parity)
};

class SpeedTable : public StadiumRace, public ::testing::WithParamInterface<SpeedCase> {};

// Machine type 2 moves the cart at half the reported speed, yet the camera goes by the reported
// one. At 12 km/h the cart runs at 6 / 3.6, about 1.67 units a second, while the camera is far
// because 12 is above 8.
TEST_P(SpeedTable, CartAnimationAndCameraFollowTheReportedSpeed) {
  const SpeedCase& c = GetParam();
  User("王五", c.sex, c.machine);
  // Set before the reading, since the reading is what turns the direction into a signed cart
  // speed.
  Player()->runReverse = c.reverse;
  Reading(c.kmh);
  fe::PathCart* cart = Cart(Obj("DollyCart1"));
  EXPECT_NEAR(cart->speed, c.cart, 1e-5f);
  // Running backwards makes only the cart's speed negative. At 10 km/h in reverse the cart has
  // -2.78 and the animation about 4.17.
  EXPECT_NEAR(Player()->GetAnimator()->GetFloat("Speed"), std::abs(c.cart) * 1.5f, 1e-5f) << "never negative";
  tw.Seconds(1.1);
  // Both tables are indexed first by near or far, then by the camera entry. The resistance12 row
  // picks [1][1]: position (-3.9, 4, -6.75) and angles (15, 30, 0).
  static const glm::vec3 pos[2][2] = {{{0, 2, -4}, {-3.5f, 2.3f, -3.5f}}, {{0, 2.8f, -7}, {-3.9f, 4, -6.75f}}};
  static const glm::vec3 ang[2][2] = {{{15, 0, 0}, {15, 45, 0}}, {{15, 0, 0}, {15, 30, 0}}};
  ExpectVec(Camera()->transform().localPosition(), pos[c.far][c.entry], 1e-3f, "camera position");
  ExpectVec(Camera()->transform().localEulerAngles(), ang[c.far][c.entry], 0.05f, "camera angles");
  // The name label turns with the camera rig's yaw (every tenth frame).
  tw.Frames(10);
  // Only the yaw is compared, and ten frames are enough to include one of the label's updates.
  EXPECT_NEAR(Obj("DollyCart1/Canvas")->transform().localEulerAngles().y, ang[c.far][c.entry].y, 0.05f);
}

// The rows at 8.0 and 8.01 pin the camera's threshold: exactly 8 km/h is still near, and anything
// above it is far.
INSTANTIATE_TEST_SUITE_P(Cases, SpeedTable,
                         ::testing::Values(SpeedCase{"walk", "1", "1", 7.2f, false, 2.0f, false, 0},
                                           SpeedCase{"exactly8", "1", "1", 8.0f, false, 8 / 3.6f, false, 0},
                                           SpeedCase{"just_over8", "1", "1", 8.01f, false, 8.01f / 3.6f, true, 0},
                                           SpeedCase{"resistance12", "2", "1", 12.f, false, 6 / 3.6f, true, 1},
                                           SpeedCase{"resistance_near", "2", "2", 6.f, false, 3 / 3.6f, false, 1},
                                           SpeedCase{"reverse", "1", "2", 10.f, true, -10 / 3.6f, true, 0},
                                           SpeedCase{"stop", "1", "1", 0.f, false, 0.f, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// 18 km/h is 5 units a second, so two seconds and one frame take the cart about 10.08 units back
// from 0. The position must wrap into the range from 0 up to, but not including, the lap length.
TEST_F(StadiumRace, ReverseRunningMovesTheCartBackwardsAroundTheLoop) {
  User("赵六", "1", "1");
  Player()->runReverse = true;
  fe::PathCart* cart = Cart(Obj("DollyCart1"));
  Reading(18.f);
  tw.Seconds(2);
  const float L = cart->track->length();
  EXPECT_NEAR(cart->position, L - 5.f * (2 + 1 / 60.f), 0.05f) << "from 0 backwards wraps to the end of the lap";
  EXPECT_GE(cart->position, 0.f);
  EXPECT_LT(cart->position, L);
}

// Invokes the callback directly, without a race or countdown, and checks that the player's cart
// keeps the speed its own reading gave it.
TEST_F(StadiumRace, RobotRunCallbackStartsAndStopsOnlyTheRobots) {
  Reading(6.f);
  const float playerSpeed = Cart(Obj("DollyCart1"))->speed;
  PlayerData::allRobotRun.Invoke(true);
  for (auto* name : kRobots) EXPECT_GT(Cart(Robot(name))->speed, 0.f) << name;
  EXPECT_EQ(Cart(Obj("DollyCart1"))->speed, playerSpeed);
  PlayerData::allRobotRun.Invoke(false);
  for (auto* name : kRobots) {
    EXPECT_EQ(Cart(Robot(name))->speed, 0.f) << name;
    EXPECT_EQ(Runner(Robot(name))->GetAnimator()->GetFloat("Speed"), 0.f) << name;
  }
  EXPECT_EQ(Cart(Obj("DollyCart1"))->speed, playerSpeed);
  // The player's 6 km/h calls for the near camera. Robots can run faster than 8 km/h, so the near
  // pose shows that their speeds did not reach this camera.
  ExpectVec(Camera()->transform().localPosition(), {0, 2, -4}, 1e-3f,
            "robots drive their own rigs, not the main camera");
}

// Sex 1 starts at model 0 and the other values at model 2; a machine type other than 1 or empty
// adds one. So sex 0 on type 3 gives 2 + 1 = 3, and two empty strings give 2.
TEST_F(StadiumRace, UserDataChoosesTheModelBySexAndMachine) {
  struct Case {
    const char* sex;
    const char* machine;
    int model;
  } cases[] = {{"1", "1", 0}, {"1", "2", 1}, {"2", "1", 2}, {"0", "3", 3}, {"", "", 2}};
  for (auto& c : cases) {
    User("某人", c.sex, c.machine);
    EXPECT_EQ(Player()->roleManager->showIndex, c.model) << c.sex << "/" << c.machine;
    int active = 0;
    // Adds up the visible models, so that one left on from the previous user would make the sum 2.
    for (int i = 0; i < 4; ++i) active += Shown("DollyCart1/Role/Model" + std::to_string(i));
    EXPECT_EQ(active, 1);
  }
  // Reads what the last case stored, so the row with the empty machine type has to stay last.
  EXPECT_EQ(TextOf(PlayerData::userData->machineTypeIndex), "1") << "an empty machine type is stored as 1";
}

TEST_F(StadiumRace, LeavingTheSceneEmptiesTheRobotCallbackList) {
  EXPECT_EQ(PlayerData::allRobotRun.size(), 9u) << "every runner subscribes, and the ghost";
  // Loading another scene removes the runners. A callback left in this static list would outlive
  // its runner and be called by the next Invoke.
  ASSERT_TRUE(tw.LoadJson(R"({"name":"Empty","objects":[]})"));
  EXPECT_TRUE(PlayerData::allRobotRun.empty());
  PlayerData::allRobotRun.Invoke(true);  // nothing left to call
}

}  // namespace
}  // namespace course_test
