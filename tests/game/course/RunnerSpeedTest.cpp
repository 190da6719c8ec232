// The machine types a host names and the one speed rule both runners move
// by: km/h / 3.6, halved on a resistance machine and on no other.
#include <gtest/gtest.h>

#include <memory>

#include "game/GameTest.h"
#include "game/course/RunnerSpeed.h"
#include "game/host/MachineType.h"
#include "game/host/PlayerData.h"

namespace {

using RunnerSpeed = fe::test::GameTest;

// The type is matched as a whole string: "2 " and "02" count as Other and keep the full speed. At
// 10 km/h that is 10 / 3.6 = 2.78 m/s, and only "2" gives 5 / 3.6 = 1.39 m/s.
TEST_F(RunnerSpeed, OnlyTypeTwoHalvesTheSpeedAndOnlyOneAndTwoNameAMachine) {
  struct Case {
    const char* machineTypeIndex;
    Machine machine;
    float metresPerSecondAt10;
  } cases[] = {{"1", Machine::Treadmill, 10 / 3.6f}, {"2", Machine::Resistance, 5 / 3.6f},
               {"", Machine::Other, 10 / 3.6f},      {"3", Machine::Other, 10 / 3.6f},
               {"2 ", Machine::Other, 10 / 3.6f},    {"02", Machine::Other, 10 / 3.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("machineTypeIndex \"") + c.machineTypeIndex + "\"");
    EXPECT_EQ(MachineNamed(c.machineTypeIndex), c.machine);
    // OnMachine and RunnerMetresPerSecond are not passed a type; they go by this shared record, so
    // it must be in place before they are called.
    PlayerData::userData = std::make_shared<UserData>();
    PlayerData::userData->machineTypeIndex = std::string(c.machineTypeIndex);
    EXPECT_TRUE(OnMachine(c.machine));
    EXPECT_NEAR(RunnerMetresPerSecond(10), c.metresPerSecondAt10, 1e-6f);
  }
}

// A missing record counts as Other, so nothing is halved: 7.2 / 3.6 = 2 m/s.
TEST_F(RunnerSpeed, WithoutAUserRecordTheReadingIsTakenWhole) {
  PlayerData::userData.reset();
  EXPECT_FALSE(OnMachine(Machine::Resistance));
  EXPECT_TRUE(OnMachine(Machine::Other));
  EXPECT_NEAR(RunnerMetresPerSecond(7.2f), 2.f, 1e-6f);
}

}  // namespace
