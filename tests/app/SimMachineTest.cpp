/*
 * Steps a simulated treadmill or resistance machine through time and checks its speed, totals and
 * energy against figures worked out by hand. Targets are set, Start lets the machine run, and
 * Advance carries the speed towards its target while the totals grow. Pause keeps the totals for
 * the next Start; after Stop the next Start clears them.
 */
#include <gtest/gtest.h>

#include "app/SimMachine.h"

using fitgame::SimMachine;

namespace {
void RunFor(SimMachine& m, double seconds) {
  // Adding 0.5 before the cast rounds to the nearest step, so a product just under a whole number
  // does not lose one; 5 s make 300 steps.
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) m.Advance(1.0 / 60);
}
}  // namespace

TEST(SimMachine, BeltRampsTowardTheTargetAtARealisticRate) {
  SimMachine m;
  m.Start();
  m.SetTargetSpeed(12);
  RunFor(m, 5);
  EXPECT_NEAR(m.speed(), 5.0, 0.05);  // 1 km/h a second from standstill
  RunFor(m, 10);
  EXPECT_DOUBLE_EQ(m.speed(), 12.0);
  m.SetTargetSpeed(6);
  // From 12 to 10 in one second is 2 km/h a second, so the last 4 down to 6 need 2 of the 5
  // seconds that follow.
  RunFor(m, 1);
  EXPECT_NEAR(m.speed(), 10.0, 0.05);  // slowing down is quicker
  RunFor(m, 5);
  EXPECT_DOUBLE_EQ(m.speed(), 6.0);
}

TEST(SimMachine, TotalsFollowTheBelt) {
  SimMachine m;
  m.Start();
  m.SetTargetSpeed(10.8);  // 3 m/s once up to speed
  RunFor(m, 60);
  const auto r = m.Reading();
  EXPECT_EQ(r.elapsedTime, 60);
  // 10.8 s of ramp covers 10.8 * 1.5 m; then 49.2 s at 3 m/s.
  EXPECT_NEAR(r.distance, 10.8 * 1.5 + 49.2 * 3, 2);
  EXPECT_GT(r.stepCount, 100);
  EXPECT_GT(r.cadence, 150);
  EXPECT_GT(r.energy, 0);
  EXPECT_GT(r.heartRate, 120);
}

TEST(SimMachine, PauseFreezesTimeAndTotalsAndStartResumes) {
  SimMachine m;
  m.Start();
  m.SetTargetSpeed(8);
  RunFor(m, 20);
  m.Pause();
  const auto before = m.Reading();
  // The speed reads 0 at once, with no ramp down, so no distance is added after this reading.
  EXPECT_EQ(before.speed, 0);
  RunFor(m, 30);
  const auto after = m.Reading();
  EXPECT_EQ(after.elapsedTime, before.elapsedTime);
  EXPECT_EQ(after.distance, before.distance);
  EXPECT_EQ(after.energy, before.energy);
  EXPECT_LT(after.heartRate, before.heartRate);  // the heart slows at rest
  m.Start();
  RunFor(m, 2);
  EXPECT_GT(m.Reading().elapsedTime, before.elapsedTime);
  EXPECT_GT(m.Reading().distance, before.distance);
}

TEST(SimMachine, StopEndsTheRunAndANewStartBeginsAgain) {
  SimMachine m;
  m.Start();
  m.SetTargetSpeed(8);
  RunFor(m, 10);
  m.Stop();
  EXPECT_EQ(m.state(), SimMachine::State::Stopped);
  EXPECT_GT(m.Summary().distance, 0);  // kept for the upload
  RunFor(m, 5);
  EXPECT_EQ(m.speed(), 0);
  m.Start();
  EXPECT_EQ(m.Reading().distance, 0);
  EXPECT_EQ(m.Reading().elapsedTime, 0);
}

TEST(SimMachine, TargetsStayWithinTheMachinesLimits) {
  struct Case {
    double asked, speed, slope, resistance;
  };
  // One number goes to the three setters: 25 is cut to 20 as a speed and to 15 as a slope, but
  // stands as a resistance, whose limit is 100.
  const Case cases[] = {{-5, 0, 0, 0}, {7.5, 7.5, 7.5, 7.5}, {25, 20, 15, 25}, {1000, 20, 15, 100}};
  for (const auto& c : cases) {
    SimMachine m;
    m.SetTargetSpeed(c.asked);
    m.SetTargetSlope(c.asked);
    m.SetResistance(c.asked);
    EXPECT_DOUBLE_EQ(m.targetSpeed(), c.speed) << c.asked;
    EXPECT_DOUBLE_EQ(m.resistance(), c.resistance) << c.asked;
    m.Start();
    RunFor(m, 20);
    EXPECT_DOUBLE_EQ(m.slope(), c.slope) << c.asked;
  }
}

TEST(SimMachine, TheBeltStartsSlowWhenNoSpeedIsSet) {
  SimMachine m;
  m.Start();
  RunFor(m, 3);
  EXPECT_DOUBLE_EQ(m.speed(), SimMachine::kStartSpeed);
}

TEST(SimMachine, EnergyFollowsTheAcsmWalkingAndRunningEquations) {
  // Walking 5 km/h flat: 3.5 + 0.1 * 83.3 = 11.83 ml/kg/min.
  EXPECT_NEAR(SimMachine::TreadmillVO2(5, 0), 11.833, 1e-3);
  // Walking with grade: + 1.8 * 83.3 * 0.10.
  EXPECT_NEAR(SimMachine::TreadmillVO2(5, 10), 11.833 + 15.0, 1e-3);
  // Running 12 km/h at 5 %: 3.5 + 0.2 * 200 + 0.9 * 200 * 0.05.
  EXPECT_NEAR(SimMachine::TreadmillVO2(12, 5), 52.5, 1e-9);
  // The cycling equation, 10.8 * watts / kg + 7: 1080 / 70 is 15.43, which makes 22.43 ml/kg/min.
  EXPECT_NEAR(SimMachine::CyclingVO2(100, 70), 7 + 1080.0 / 70, 1e-9);

  // A slope makes the same run cost more.
  SimMachine flat, hill;
  for (SimMachine* m : {&flat, &hill}) {
    m->Start();
    m->SetTargetSpeed(6);
  }
  hill.SetTargetSlope(10);
  RunFor(flat, 600);
  RunFor(hill, 600);
  // 70 kg walking 6 km/h for ~10 minutes: about 45 kcal flat.
  EXPECT_NEAR(flat.Reading().energy, 45, 6);
  // At 6 km/h, or 100 m a minute, flat walking costs 3.5 + 10 = 13.5 and a 10 % grade adds 18, a
  // ratio of about 2.3; 1.8 leaves room for the ramp at the start.
  EXPECT_GT(hill.Reading().energy, flat.Reading().energy * 1.8);
}

TEST(SimMachine, AResistanceMachineGetsItsSpeedFromCadenceAndResistance) {
  SimMachine m(SimMachine::Type::Resistance);
  m.Start();
  m.SetTargetCadence(60);
  RunFor(m, 10);
  EXPECT_NEAR(m.speed(), 12.0, 1e-6);
  m.SetResistance(100);
  RunFor(m, 1);
  EXPECT_NEAR(m.speed(), 6.0, 1e-6);
  EXPECT_EQ(m.Reading().resistance, 100);
  // The same cadence at resistance 100 gave half the speed, and CadenceForSpeed inverts this at
  // the current resistance, so 6 km/h gives back 60.
  EXPECT_NEAR(m.CadenceForSpeed(6.0), 60, 1e-9);
  const int energyAtLoad = m.Reading().energy;
  RunFor(m, 60);
  EXPECT_GT(m.Reading().energy, energyAtLoad);
}

TEST(SimMachine, TotalsDoNotDependOnTheFrameRate) {
  SimMachine a, b;
  for (SimMachine* m : {&a, &b}) {
    m->Start();
    m->SetTargetSpeed(9);
  }
  // 1200 steps of 1/30 s and 9600 of 1/240 s both make 40 s.
  for (int i = 0; i < 30 * 40; ++i) a.Advance(1.0 / 30);
  for (int i = 0; i < 240 * 40; ++i) b.Advance(1.0 / 240);
  EXPECT_EQ(a.Reading().distance, b.Reading().distance);
  EXPECT_EQ(a.Reading().stepCount, b.Reading().stepCount);
  EXPECT_EQ(a.Reading().energy, b.Reading().energy);
}
