/*
 * Hands workout XML held in strings to ReadZwo and checks the outcome: either a plan, or no plan
 * and a text in the error string passed in. The first tests compare a plan's steps, messages and
 * times with values worked out by hand. The refusal tests look for a fragment of the error text,
 * so they depend on where each element falls by line. The last test goes on from reading to the
 * plan's own lookups, finding a step by time and a ramp's target within it.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/training/ZwoReader.h"

namespace {

std::string File(const std::string& steps, const std::string& head = "<sportType>bike</sportType>") {
  return "<workout_file>\n<name>Test</name>\n" + head + "\n<workout>\n" + steps + "</workout>\n</workout_file>\n";
}

}  // namespace

TEST(ZwoReader, ReadsEveryStepKindWithItsTargetsCadenceAndMessages) {
  std::string error;
  // The author, the tags and the pace attribute must not stop the reading, and the Ramp's
  // attributes are in lower case on purpose: both spellings have to be read.
  const auto plan = ReadZwo(R"(<?xml version="1.0"?>
<workout_file>
  <author>someone</author>
  <name>Over-unders</name>
  <description>Two blocks</description>
  <sportType>bike</sportType>
  <tags><tag name="FTP"/></tags>
  <workout>
    <Warmup Duration="300" PowerLow="0.40" PowerHigh="0.75" pace="0"/>
    <SteadyState Duration="120" Power="0.88" Cadence="90">
      <textevent timeoffset="10" message="Settle in"/>
      <textevent timeoffset="60" message="Halfway" duration="5"/>
    </SteadyState>
    <IntervalsT Repeat="3" OnDuration="30" OffDuration="60" OnPower="1.2" OffPower="0.5" Cadence="100" CadenceResting="85">
      <textevent timeoffset="0" message="Go"/>
    </IntervalsT>
    <Ramp duration="60" powerlow="0.6" powerhigh="0.9"/>
    <FreeRide Duration="180" FlatRoad="1"/>
    <MaxEffort Duration="20"/>
    <Cooldown Duration="240" PowerLow="0.7" PowerHigh="0.3"/>
  </workout>
</workout_file>)",
                            error);
  // Stops the test here on a refusal, showing the reader's reason, since the lines below
  // dereference the plan.
  ASSERT_TRUE(plan) << error;
  EXPECT_EQ(plan->name, "Over-unders");
  EXPECT_EQ(plan->description, "Two blocks");
  EXPECT_EQ(plan->sport, WorkoutPlan::Sport::Bike);
  using K = WorkoutStep::Kind;
  // The expected fields of one step. An empty cadence means the element named none, and repeat is
  // 0 outside an interval block but counts from 1 inside it.
  struct Want {
    K kind;
    double duration, low, high;
    std::optional<int> cadence;
    int repeat;
  };
  // Seven elements become twelve steps, because the IntervalsT with Repeat 3 unrolls into three
  // on/off pairs. The low field is where a step begins rather than its smaller value: the cooldown
  // goes from 0.7 to 0.3. Steps without a power carry 0 in both.
  const Want want[] = {
      {K::Warmup, 300, 0.40, 0.75, {}, 0}, {K::SteadyState, 120, 0.88, 0.88, 90, 0},
      {K::Interval, 30, 1.2, 1.2, 100, 1}, {K::Interval, 60, 0.5, 0.5, 85, 1},
      {K::Interval, 30, 1.2, 1.2, 100, 2}, {K::Interval, 60, 0.5, 0.5, 85, 2},
      {K::Interval, 30, 1.2, 1.2, 100, 3}, {K::Interval, 60, 0.5, 0.5, 85, 3},
      {K::Ramp, 60, 0.6, 0.9, {}, 0},      {K::FreeRide, 180, 0, 0, {}, 0},
      {K::MaxEffort, 20, 0, 0, {}, 0},     {K::Cooldown, 240, 0.7, 0.3, {}, 0},
  };
  // Must hold before the loop, which indexes the plan's steps by the table's length.
  ASSERT_EQ(plan->steps.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const auto& s = plan->steps[i];
    EXPECT_EQ(s.kind, want[i].kind) << i;
    EXPECT_DOUBLE_EQ(s.duration, want[i].duration) << i;
    EXPECT_DOUBLE_EQ(s.low, want[i].low) << i;
    EXPECT_DOUBLE_EQ(s.high, want[i].high) << i;
    EXPECT_EQ(s.cadence, want[i].cadence) << i;
    EXPECT_EQ(s.repeat, want[i].repeat) << i;
  }
  // Here repeats is the block's total, while repeat above is the step's own round.
  EXPECT_EQ(plan->steps[2].repeats, 3);
  // The 270 is the unrolled block: 3 * (30 + 60).
  EXPECT_DOUBLE_EQ(plan->TotalDuration(), 300 + 120 + 270 + 60 + 180 + 20 + 240);
  // Offsets are from the step's (or the block's) start; times are the workout's.
  ASSERT_EQ(plan->texts.size(), 3u);
  // The 300 s warmup plus the offset of 10.
  EXPECT_DOUBLE_EQ(plan->texts[0].at, 310);
  EXPECT_EQ(plan->texts[0].message, "Settle in");
  // This event gives no duration, so 10 seconds is what the reader fills in; the next one states
  // its own 5.
  EXPECT_DOUBLE_EQ(plan->texts[0].duration, 10);
  EXPECT_DOUBLE_EQ(plan->texts[1].at, 360);
  EXPECT_DOUBLE_EQ(plan->texts[1].duration, 5);
  // 300 + 120 + 0. The block's message comes once, at the block's start, and not again in each
  // round.
  EXPECT_DOUBLE_EQ(plan->texts[2].at, 420);
}

TEST(ZwoReader, ARunFileAndAOneValueRampRead) {
  std::string error;
  // A Warmup with a single Power in place of PowerLow and PowerHigh is accepted and holds level.
  const auto plan = ReadZwo(File(R"(<Warmup Duration="60" Power="0.6"/>)", "<sportType>run</sportType>"), error);
  ASSERT_TRUE(plan) << error;
  EXPECT_EQ(plan->sport, WorkoutPlan::Sport::Run);
  EXPECT_DOUBLE_EQ(plan->steps[0].low, 0.6);
  EXPECT_FALSE(plan->steps[0].ramps());
}

// What cannot be read is refused whole, naming the line and the element.
TEST(ZwoReader, RefusesWhatItCannotReadNamingTheLineAndElement) {
  struct Case {
    const char* why;
    std::string xml;
    const char* error;
  };
  // The last two cases test running totals. Two rides of 50000 s each fit in a day, but their sum
  // of 100000 exceeds 86400, so the second is refused. Two blocks of 500 rounds make exactly 2000
  // steps, so only the ride after them is one too many.
  const Case cases[] = {
      {"not XML", "<workout_file><workout>", "line 1: not well-formed XML"},
      {"another root", "<plan/>", "line 1: plan: the file's root must be workout_file"},
      {"no workout", "<workout_file>\n<name>x</name>\n</workout_file>", "line 1: workout_file: has no workout"},
      {"empty workout", File(""), "line 4: workout: has no steps"},
      {"unknown step", File("<SteadyState Duration=\"60\" Power=\"1\"/>\n<Sprint Duration=\"5\"/>\n"),
       "line 6: Sprint: is not a workout step this game knows"},
      {"duration not a number", File("<SteadyState Duration=\"1m\" Power=\"1\"/>\n"),
       "line 5: SteadyState: Duration \"1m\" is not a number of seconds up to a day"},
      {"zero duration", File("<FreeRide Duration=\"0\"/>\n"), "line 5: FreeRide: Duration must be above 0 seconds"},
      {"no power", File("<SteadyState Duration=\"60\"/>\n"), "line 5: SteadyState: Power is missing"},
      {"ramp without its end", File("<Ramp Duration=\"60\" PowerLow=\"0.5\"/>\n"),
       "line 5: Ramp: PowerHigh is missing"},
      {"power out of range", File("<SteadyState Duration=\"60\" Power=\"-0.2\"/>\n"),
       "line 5: SteadyState: Power \"-0.2\" is not a fraction of the threshold from 0 to 5"},
      {"power in percent", File("<SteadyState Duration=\"60\" Power=\"95\"/>\n"),
       "line 5: SteadyState: Power \"95\" is not a fraction"},
      {"fractional repeat",
       File("<IntervalsT Repeat=\"2.5\" OnDuration=\"30\" OffDuration=\"30\" OnPower=\"1\" "
            "OffPower=\"0.5\"/>\n"),
       "line 5: IntervalsT: Repeat is not a whole number"},
      {"interval without its off power",
       File("<IntervalsT Repeat=\"2\" OnDuration=\"30\" OffDuration=\"30\" OnPower=\"1\"/>\n"),
       "line 5: IntervalsT: OffPower is missing"},
      {"message past its step",
       File("<SteadyState Duration=\"60\" Power=\"1\">\n<textevent timeoffset=\"90\" message=\"late\"/>\n"
            "</SteadyState>\n"),
       "line 6: textevent: timeoffset \"90\" is not a number of seconds within its step"},
      {"message without text",
       File("<SteadyState Duration=\"60\" Power=\"1\">\n<textevent timeoffset=\"5\"/>\n</SteadyState>\n"),
       "line 6: textevent: message is missing"},
      {"something else in a step", File("<SteadyState Duration=\"60\" Power=\"1\">\n<note/>\n</SteadyState>\n"),
       "line 6: note: is not something a SteadyState holds"},
      {"unknown sport", File("<FreeRide Duration=\"60\"/>\n", "<sportType>swim</sportType>"),
       "line 3: sportType: \"swim\" is neither bike nor run"},
      {"longer than a day", File("<FreeRide Duration=\"50000\"/>\n<FreeRide Duration=\"50000\"/>\n"),
       "line 6: FreeRide: the workout runs longer than a day"},
      {"a block too many steps",
       File("<IntervalsT Repeat=\"500\" OnDuration=\"1\" OffDuration=\"1\" OnPower=\"1\" OffPower=\"0.5\"/>\n"
            "<IntervalsT Repeat=\"500\" OnDuration=\"1\" OffDuration=\"1\" OnPower=\"1\" OffPower=\"0.5\"/>\n"
            "<FreeRide Duration=\"1\"/>\n"),
       "line 7: FreeRide: more than 2000 steps"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadZwo(c.xml, error)) << c.why;
    // Matches a fragment, so a case may give just the start of a longer message, as the one for
    // power in percent does.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.why << ": " << error;
  }
}

TEST(ZwoReader, RefusesAFileLargerThanItsBound) {
  std::string error;
  // The filler alone is as long as the bound, so the wrapper takes the file past it. It sits in an
  // XML comment, leaving size as the only ground for refusal.
  const std::string big = File("<FreeRide Duration=\"60\"/>\n<!--" + std::string(kMaxZwoBytes, 'x') + "-->\n");
  EXPECT_FALSE(ReadZwo(big, error));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

TEST(WorkoutPlan, StepsAreFoundByTimeAndRampsMoveAcrossTheirStep) {
  std::string error;
  const auto plan = ReadZwo(File("<Ramp Duration=\"100\" PowerLow=\"0.5\" PowerHigh=\"1.0\"/>\n"
                                 "<SteadyState Duration=\"50\" Power=\"0.8\"/>\n"),
                            error);
  ASSERT_TRUE(plan) << error;
  // A step owns its start but not its end: 100 already belongs to the second step, and 150, the
  // end of the plan, gives -1.
  const struct {
    double t;
    int step;
  } at[] = {{0, 0}, {99.9, 0}, {100, 1}, {149.9, 1}, {150, -1}};
  for (auto& a : at) EXPECT_EQ(plan->StepAt(a.t), a.step) << a.t;
  EXPECT_DOUBLE_EQ(plan->steps[0].TargetAt(0), 0.5);
  // Halfway through the ramp: 0.5 + (1.0 - 0.5) * 50 / 100.
  EXPECT_DOUBLE_EQ(plan->steps[0].TargetAt(50), 0.75);
  EXPECT_DOUBLE_EQ(plan->steps[0].TargetAt(100), 1.0);
  EXPECT_DOUBLE_EQ(plan->StepStart(1), 100);
}
