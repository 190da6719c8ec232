// The receiver's workout and volume messages on the stadium scene.
#include <gtest/gtest.h>

#include "engine/audio/SoundCues.h"
#include "game/GameTest.h"
#include "game/training/TrainingSettings.h"
#include "support/TestWorld.h"

namespace {

using ReceiveWorkout = fe::test::GameTest;

const char* kGood =
    R"(<workout_file><name>Easy</name><workout><SteadyState Duration="60" Power="0.7"/></workout></workout_file>)";

}  // namespace

TEST_F(ReceiveWorkout, AReadableFileIsHeldAndAnUnreadableOneDroppedWithItsReason) {
  fe::test::TestWorld tw;
  ASSERT_TRUE(tw.Load("S1_OlympicStadium"));
  tw.Frames(1);
  tw.Send("ReceiveWorkout", kGood);
  tw.Frames(1);
  ASSERT_TRUE(TrainingSettings::plan);
  EXPECT_EQ(TrainingSettings::plan->name, "Easy");
  // Taken before the bad message, so the comparison after it can tell a kept plan from a replaced
  // or cleared one.
  const auto held = TrainingSettings::plan;
  tw.Send("ReceiveWorkout", "<workout_file>\n<workout>\n<Sprint Duration=\"5\"/></workout></workout_file>");
  tw.Frames(1);
  EXPECT_EQ(TrainingSettings::plan, held) << "a refused file leaves the held workout";
  EXPECT_TRUE(tw.Logged("ReceiveWorkout: workout refused: line 3: Sprint: is not a workout step this game knows"));
}

TEST_F(ReceiveWorkout, SetVolumeTakesAWholeNumberFrom0To100) {
  fe::test::TestWorld tw;
  ASSERT_TRUE(tw.Load("S1_OlympicStadium"));
  const struct {
    const char* text;
    int volume;  // after it
  } cases[] = {{"40", 40}, {"0", 0}, {"100", 100}, {"101", 100}, {"-1", 100}, {"loud", 100}, {" 55 ", 55}, {"", 55}};
  // The rows share one world, so a refused text shows the volume the row before it left. 101, -1
  // and loud stay at 100; " 55 " is taken despite its spaces, and the empty text then stays at 55.
  // Reordering the rows changes the expected numbers.
  for (const auto& c : cases) {
    tw.Send("SetVolume", c.text);
    tw.Frames(1);
    EXPECT_EQ(tw.world.sounds().volume(), c.volume) << c.text;
  }
  EXPECT_TRUE(tw.Logged("SetVolume: message dropped: the volume is not a whole number from 0 to 100"));
}
