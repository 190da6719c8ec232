// The countdown overlay on the stadium's workout screen.
#include <cmath>

#include "StadiumRace.h"
#include "engine/core/Time.h"

namespace course_test {
namespace {

const std::string kNum = "CanvasMain/countdown/textNum";
const std::string kMsg = "CanvasMain/countdown/textContent";

TEST_F(StadiumRace, CountdownCountsFourSecondsWithCyclingDotsThenStartsTheRace) {
  Obj("CanvasMain/countdown")->SetActive(true);
  std::vector<int> numbers;
  std::string lastNum, lastMsg;
  int frames = 0;
  // The limit of 600 frames ends the loop if the countdown never hides itself; the count of frames
  // below then fails.
  while (Obj("CanvasMain/countdown")->activeSelf() && frames < 600) {
    // Both texts are read before the frame, so after the loop they hold what stood there just
    // before the ending frame.
    lastNum = TextAt(kNum);
    lastMsg = TextAt(kMsg);
    tw.Frames(1);
    ++frames;
    if (!Obj("CanvasMain/countdown")->activeSelf()) break;
    const float now = fe::Time::time();
    // The dots follow the clock, not the countdown: each third of a second of game time has its
    // own text. At 7.5 s the fraction 0.5 gives k = 1, two dots. The fraction stays below 1, so k
    // is 2 at most.
    const int k = static_cast<int>(3 * (now - std::floor(now)));
    static const char* dots[] = {"正在匹配玩家.", "正在匹配玩家..", "正在匹配玩家..."};
    ASSERT_EQ(TextAt(kMsg), dots[k]) << "at " << now;
    const int n = std::stoi(TextAt(kNum));
    // Only a change is noted, so the many frames that show the same number leave one entry.
    if (numbers.empty() || numbers.back() != n) numbers.push_back(n);
  }
  EXPECT_EQ(numbers, (std::vector<int>{3, 2, 1, 0})) << "counts down, never below 0";
  // Four seconds at 60 frames a second are 240 frames, with one more allowed for rounding in the
  // summed time.
  EXPECT_GE(frames, 240);
  EXPECT_LE(frames, 241);
  EXPECT_EQ(TextAt(kNum), lastNum) << "the ending frame writes no number";
  EXPECT_EQ(TextAt(kMsg), lastMsg) << "nor a message";
  EXPECT_EQ(Count("startMachine"), 1);
  EXPECT_EQ(Count("requestBluetoothInfo"), 1);
  tw.Seconds(5);
  EXPECT_EQ(Count("startMachine"), 1) << "the end actions run once a showing";
  for (auto* name : kRobots) EXPECT_GT(Cart(Robot(name))->speed, 0.f) << name;
}

TEST_F(StadiumRace, CountdownHiddenMidwayIsCancelledAndRestartsInFull) {
  Obj("CanvasMain/countdown")->SetActive(true);
  tw.Seconds(2.5);
  Obj("CanvasMain/countdown")->SetActive(true);  // already shown: no restart
  tw.Seconds(1.0);
  Obj("CanvasMain/countdown")->SetActive(false);
  // The countdown was hidden after 3.5 s, so this wait runs well past the moment it would have
  // ended.
  tw.Seconds(3);
  EXPECT_EQ(Count("startMachine"), 0) << "a hidden countdown does nothing";
  for (auto* name : kRobots) EXPECT_EQ(Cart(Robot(name))->speed, 0.f);
  Obj("CanvasMain/countdown")->SetActive(true);
  // Had the earlier 3.5 s been kept, the end would come after half a second. It must come between
  // 3.9 and 4.1 s instead.
  tw.Seconds(3.9);
  EXPECT_EQ(Count("startMachine"), 0) << "a new showing counts four seconds again";
  EXPECT_TRUE(Obj("CanvasMain/countdown")->activeSelf());
  tw.Seconds(0.2);
  EXPECT_EQ(Count("startMachine"), 1);
  EXPECT_FALSE(Obj("CanvasMain/countdown")->activeSelf());
}

TEST_F(StadiumRace, CountdownStartsTheMachineEvenWithoutRobotsOrAShownButton) {
  PlayerData::allRobotRun.Clear();
  Obj("CanvasMain/buttonStart")->SetActive(false);
  Obj("CanvasMain/countdown")->SetActive(true);
  EXPECT_GT(FramesUntilCountdownEnds(), 0);
  EXPECT_EQ(Count("startMachine"), 1);
  EXPECT_EQ(Count("requestBluetoothInfo"), 1);
}

}  // namespace
}  // namespace course_test
