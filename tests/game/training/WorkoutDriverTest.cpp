#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/training/WorkoutDriver.h"
#include "game/training/ZwoReader.h"

namespace {

std::shared_ptr<const WorkoutPlan> Plan(const std::string& steps) {
  std::string error;
  auto p = ReadZwo("<workout_file><workout>" + steps + "</workout></workout_file>", error);
  EXPECT_TRUE(p) << error;
  return std::make_shared<const WorkoutPlan>(p ? *p : WorkoutPlan{});
}

// Every order and beep over the whole plan in quarter-second steps (exact in
// binary), as "T method arg", "T beep" and "T end".
std::vector<std::string> Play(WorkoutDriver& d, double seconds) {
  std::vector<std::string> out;
  auto note = [&](const WorkoutDriver::Due& due, int quarter) {
    const double t = quarter / 4.0;
    for (auto& o : due.orders) out.push_back(fmt::format("{:g} {} {}", t, o.method, o.arg));
    for (int b = 0; b < due.beeps; ++b) out.push_back(fmt::format("{:g} beep", t));
    if (due.finished) out.push_back(fmt::format("{:g} end", t));
  };
  note(d.Advance(0), 0);
  for (int quarter = 1; quarter <= seconds * 4; ++quarter) note(d.Advance(0.25), quarter);
  return out;
}

const char* kSteps = R"(<Ramp Duration="12" PowerLow="0.5" PowerHigh="0.8"/>)"
                     R"(<SteadyState Duration="4" Power="1.0"/>)"
                     R"(<FreeRide Duration="5"/>)"
                     R"(<IntervalsT Repeat="2" OnDuration="2" OffDuration="3" OnPower="1.5" OffPower="0.4"/>)";

}  // namespace

TEST(WorkoutDriver, SetsATreadmillOncePerStepAndEveryFiveSecondsThroughARamp) {
  WorkoutDriver d(Plan(kSteps), {.drive = DriveSetup::Drive::Speed, .thresholdSpeed = 12, .maxSpeed = 16});
  const std::vector<std::string> want = {
      "0 setSpeed 6.0",  // the ramp starts at 0.5 x 12
      "5 setSpeed 7.5",  // 0.5 + 0.3 x 5/12
      "9 beep",
      "10 setSpeed 9.0",
      "10 beep",
      "11 beep",
      "12 setSpeed 12.0",  // steady at the threshold
      "13 beep",
      "14 beep",
      "15 beep",
      "18 beep",
      "19 beep",
      "20 beep",           // the free ride
                           // sends nothing
      "21 setSpeed 16.0",  // 1.5 x 12 is over the top speed
      "22 beep",           // a short step's beeps only within it
      "23 setSpeed 4.8",
      "24 beep",
      "25 beep",
      "26 setSpeed 16.0",
      "27 beep",
      "28 setSpeed 4.8",
      "31 end",
  };
  EXPECT_EQ(Play(d, 35), want);
  EXPECT_TRUE(d.finished());
}

// A bike is given its target power when the host takes one, else a
// resistance with the threshold at the middle of the 0-100 scale.
TEST(WorkoutDriver, SetsABikeByPowerOrByResistance) {
  const char* steps = R"(<SteadyState Duration="10" Power="0.9"/><Ramp Duration="10" PowerLow="1.0" PowerHigh="2.5"/>)";
  struct Case {
    DriveSetup::Drive drive;
    std::vector<std::string> orders;
  } cases[] = {
      {DriveSetup::Drive::TargetPower, {"0 setPower 225", "10 setPower 250", "15 setPower 438"}},
      {DriveSetup::Drive::Resistance, {"0 setResistance 45", "10 setResistance 50", "15 setResistance 88"}},
  };
  for (const auto& c : cases) {
    WorkoutDriver d(Plan(steps), {.drive = c.drive, .ftp = 250});
    std::vector<std::string> orders;
    for (auto& l : Play(d, 20))
      if (l.find("beep") == std::string::npos && l.find("end") == std::string::npos) orders.push_back(l);
    EXPECT_EQ(orders, c.orders);
  }
  // Past 2x the threshold the resistance scale is full.
  WorkoutDriver strong(Plan(R"(<SteadyState Duration="10" Power="3"/>)"), {.drive = DriveSetup::Drive::Resistance});
  EXPECT_EQ(*strong.TargetOf(0, 0), 100);
}

TEST(WorkoutDriver, ItsClockMovesOnlyWhenAdvancedAndItCountsTimeWithinFivePercent) {
  WorkoutDriver d(Plan(R"(<SteadyState Duration="10" Power="1"/><SteadyState Duration="10" Power="0.5"/>)"),
                  {.drive = DriveSetup::Drive::Speed, .thresholdSpeed = 10});
  d.Advance(0);
  // 4 s at 10.4 km/h (within 5 % of 10), 6 s at 9.4 (not).
  for (int i = 0; i < 16; ++i) {
    d.Measure(10.4, 0.25);
    d.Advance(0.25);
  }
  for (int i = 0; i < 24; ++i) {
    d.Measure(9.4, 0.25);
    d.Advance(0.25);
  }
  EXPECT_EQ(d.step(), 1);
  EXPECT_NEAR(d.tally()[0].within, 4, 1e-6);
  EXPECT_NEAR(d.tally()[0].timed, 10, 1e-6);
  EXPECT_NEAR(d.TimeLeftInStep(), 10, 1e-6);
  EXPECT_EQ(d.TargetText(0), "10.0 km/h");
}

TEST(WorkoutDriver, ShowsEachMessageForItsDuration) {
  WorkoutDriver d(Plan(R"(<SteadyState Duration="60" Power="1"><textevent timeoffset="10" message="a" duration="5"/>)"
                       R"(<textevent timeoffset="30" message="b"/></SteadyState>)"),
                  {});
  d.Advance(0);
  const struct {
    double until;
    const char* shown;
  } at[] = {{9.5, nullptr}, {12, "a"}, {15.5, nullptr}, {35, "b"}, {40.5, nullptr}};
  for (auto& a : at) {
    while (d.elapsed() < a.until - 1e-9) d.Advance(0.5);
    const WorkoutText* m = d.Message();
    if (a.shown)
      EXPECT_TRUE(m && m->message == a.shown) << a.until;
    else
      EXPECT_EQ(m, nullptr) << a.until;
  }
}
