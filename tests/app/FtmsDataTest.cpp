// The fitness machine decoders and the control point's writes, on public
// vectors and on our own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ftms/ControlPoint.h"
#include "app/ftms/MachineData.h"

namespace ftms = fitgame::ftms;
using ftms::MachineFields;
using ftms::MachineKind;

namespace {

// Two digits make one byte, and an odd digit at the end is ignored. An empty string gives no
// bytes, which the tests use as an empty notification.
std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
  // string.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

using Member = std::optional<double> MachineFields::*;

// A pointer to member names the field, so one loop can check whichever fields a vector lists.
struct Expect {
  Member member;
  double value;
};

// The bytes do not say which machine they come from, and the same flag bit means different fields
// on different kinds, so the kind travels with the hex.
struct Vector {
  MachineKind kind;
  const char* hex;
  std::vector<Expect> present;  // every other field must be absent
};

// The vector test walks this list, not the vector's own. A field missing here is checked neither
// for its value nor for its absence, so a new member of MachineFields belongs here too.
const Member kAll[] = {&MachineFields::speed,    &MachineFields::distance,   &MachineFields::elapsedTime,
                       &MachineFields::incline,  &MachineFields::energy,     &MachineFields::heartRate,
                       &MachineFields::cadence,  &MachineFields::resistance, &MachineFields::power,
                       &MachineFields::stepCount};

}  // namespace

TEST(FtmsData, DecodesPublicAndOwnVectorsIntoTheFieldsTheySend) {
  // Multi-byte values are low byte first. In the first bike vector, 4402 is flags 0x0244, da02 is
  // 730 or 7.3 km/h, 0201 is 258 half turns or cadence 129, 2201 is power 290, and the last 00 is
  // the heart rate. In the rower's, the pace of 120 s per 500 m becomes 1800 / 120 = 15 km/h.
  const Vector vectors[] = {
      // Public vectors.
      {MachineKind::Treadmill, "0000e803", {{&MachineFields::speed, 10.0}}},
      {MachineKind::Treadmill, "080026020f000000", {{&MachineFields::speed, 5.5}, {&MachineFields::incline, 1.5}}},
      {MachineKind::Bike,
       "4402da020201220100",
       {{&MachineFields::speed, 7.3},
        {&MachineFields::cadence, 129},
        {&MachineFields::power, 290},
        {&MachineFields::heartRate, 0}}},
      {MachineKind::Bike,
       "5408e2067e00bb00004d000000",
       {{&MachineFields::speed, 17.62},
        {&MachineFields::cadence, 63},
        {&MachineFields::distance, 187},
        {&MachineFields::power, 77},
        {&MachineFields::elapsedTime, 0}}},
      {MachineKind::Bike,
       "6402000000001400000000",
       {{&MachineFields::speed, 0},
        {&MachineFields::cadence, 0},
        {&MachineFields::resistance, 20},
        {&MachineFields::power, 0},
        {&MachineFields::heartRate, 0}}},
      {MachineKind::Bike,
       "4402aa052e00180046",
       {{&MachineFields::speed, 14.5},
        {&MachineFields::cadence, 23},
        {&MachineFields::power, 24},
        {&MachineFields::heartRate, 70}}},
      // A rower: stroke rate and count, distance, pace (120 s / 500 m), power.
      {MachineKind::Rower,
       "2c003c6400f4010078009600",
       {{&MachineFields::cadence, 30},
        {&MachineFields::stepCount, 100},
        {&MachineFields::distance, 500},
        {&MachineFields::speed, 15},
        {&MachineFields::power, 150}}},
      // A rower at rest: a pace of 0 is no speed, not an endless one.
      {MachineKind::Rower, "09000000", {{&MachineFields::speed, 0}}},
      // A cross trainer: three flag bytes; downhill at -2 %, 80 steps a minute.
      {MachineKind::CrossTrainer,
       "4c2000840364000050004e00ecff00003c00",
       {{&MachineFields::speed, 9},
        {&MachineFields::distance, 100},
        {&MachineFields::cadence, 80},
        {&MachineFields::incline, -2},
        {&MachineFields::elapsedTime, 60}}},
      // Energy 0xFFFF is "not available": left out, never 65535 kcal.
      {MachineKind::Treadmill, "8100ffff0000ff", {}},
      {MachineKind::Treadmill, "81002c010000ff", {{&MachineFields::energy, 300}}},
  };
  for (const Vector& v : vectors) {
    // Names the kind and the hex in a failure, since all vectors share the same assertions.
    SCOPED_TRACE(std::string(ftms::KindName(v.kind)) + " " + v.hex);
    const auto bytes = FromHex(v.hex);
    const ftms::Decoded d = ftms::DecodeMachineData(v.kind, bytes);
    // An ASSERT leaves the whole test, which keeps the lines below from reading an empty `fields`;
    // the vectors after it are then not run.
    ASSERT_TRUE(d.fields) << d.error;
    for (Member m : kAll) {
      const Expect* want = nullptr;
      for (const Expect& e : v.present)
        if (e.member == m) want = &e;
      // No entry for this member means that the decoder must leave it empty. A field sent as 0,
      // like the heart rate in some bike vectors, has an entry and must be present with the value
      // 0.
      if (!want) {
        EXPECT_FALSE((*d.fields).*m) << "a field the vector does not send";
        continue;
      }
      ASSERT_TRUE((*d.fields).*m);
      // Scaled values such as 17.62 have no exact binary form, so they are compared within a tiny
      // tolerance.
      EXPECT_NEAR(*((*d.fields).*m), want->value, 1e-9);
    }
  }
}

// Each flag alone, over data bytes 01 02 03 ...: the notification of the
// right length decodes to the field's value at the right place; a byte less
// or a byte more is refused.
TEST(FtmsData, EveryFlagAloneTakesItsOwnBytesAndNoMore) {
  struct Row {
    MachineKind kind;
    int bit;
    // Includes the group that comes first while bit 0 is clear: 2 bytes of speed, or 3 for a
    // rower's stroke rate and count. Treadmill bit 7 is 2 + 5 = 7, rower bit 8 is 3 + 5 = 8.
    size_t dataBytes;  // after the flags
    Member member;     // null: a field the game does not use
    double value;
  };
  // A typed null, so that it can stand in the Member column of the table.
  const Member none = nullptr;
  const auto T = MachineKind::Treadmill, B = MachineKind::Bike, R = MachineKind::Rower, X = MachineKind::CrossTrainer;
  // With bit 0 clear the speed (or a rower's stroke rate and count) comes
  // first: 01 02 is 5.13 km/h; a rower's group starts at 04.
  const Row rows[] = {
      {T, 0, 0, none, 0},
      {T, 1, 4, &MachineFields::speed, 5.13},
      {T, 2, 5, &MachineFields::distance, 0x050403},
      {T, 3, 6, &MachineFields::incline, 102.7},
      {T, 4, 6, none, 0},
      {T, 5, 3, none, 0},
      {T, 6, 3, none, 0},
      {T, 7, 7, &MachineFields::energy, 0x0403},
      {T, 8, 3, &MachineFields::heartRate, 3},
      {T, 9, 3, none, 0},
      {T, 10, 4, &MachineFields::elapsedTime, 0x0403},
      {T, 11, 4, none, 0},
      {T, 12, 6, &MachineFields::power, 0x0605},
      {B, 0, 0, none, 0},
      {B, 1, 4, none, 0},
      {B, 2, 4, &MachineFields::cadence, 0x0403 * 0.5},
      {B, 3, 4, none, 0},
      {B, 4, 5, &MachineFields::distance, 0x050403},
      {B, 5, 4, &MachineFields::resistance, 0x0403},
      {B, 6, 4, &MachineFields::power, 0x0403},
      {B, 7, 4, none, 0},
      {B, 8, 7, &MachineFields::energy, 0x0403},
      {B, 9, 3, &MachineFields::heartRate, 3},
      {B, 10, 3, none, 0},
      {B, 11, 4, &MachineFields::elapsedTime, 0x0403},
      {B, 12, 4, none, 0},
      {R, 0, 0, none, 0},
      {R, 1, 4, &MachineFields::stepCount, 0x0302},
      {R, 2, 6, &MachineFields::distance, 0x060504},
      {R, 3, 5, &MachineFields::speed, 1800.0 / 0x0504},
      {R, 4, 5, &MachineFields::cadence, 0.5},
      {R, 5, 5, &MachineFields::power, 0x0504},
      {R, 6, 5, none, 0},
      {R, 7, 5, &MachineFields::resistance, 0x0504},
      {R, 8, 8, &MachineFields::energy, 0x0504},
      {R, 9, 4, &MachineFields::heartRate, 4},
      {R, 10, 4, none, 0},
      {R, 11, 5, &MachineFields::elapsedTime, 0x0504},
      {R, 12, 5, none, 0},
      {X, 0, 0, none, 0},
      {X, 1, 4, none, 0},
      {X, 2, 5, &MachineFields::distance, 0x050403},
      {X, 3, 6, &MachineFields::cadence, 0x0403},
      {X, 4, 4, none, 0},
      {X, 5, 6, none, 0},
      {X, 6, 6, &MachineFields::incline, 102.7},
      {X, 7, 4, &MachineFields::resistance, 0x0403},
      {X, 8, 4, &MachineFields::power, 0x0403},
      {X, 9, 4, none, 0},
      {X, 10, 7, &MachineFields::energy, 0x0403},
      {X, 11, 3, &MachineFields::heartRate, 3},
      {X, 12, 3, none, 0},
      {X, 13, 4, &MachineFields::elapsedTime, 0x0403},
      {X, 14, 4, none, 0},
      {X, 15, 2, &MachineFields::speed, 5.13},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(ftms::KindName(row.kind)) + " bit " + std::to_string(row.bit));
    // Mirrors the decoder's layout: with two flag bytes for a cross trainer, its first data byte
    // would be read as flags.
    const size_t flagBytes = row.kind == MachineKind::CrossTrainer ? 3 : 2;
    std::vector<uint8_t> bytes;
    const uint32_t flags = 1u << row.bit;
    // Low byte first: bit 12 gives 00 10, and a cross trainer's bit 15 gives 00 80 00.
    for (size_t i = 0; i < flagBytes; ++i) bytes.push_back(static_cast<uint8_t>(flags >> (8 * i)));
    // Each byte holds its own position, so a field read from the wrong place shows in its value: a
    // treadmill distance one byte late would be 0x060504 instead of 0x050403.
    for (size_t i = 0; i < row.dataBytes; ++i) bytes.push_back(static_cast<uint8_t>(i + 1));
    const ftms::Decoded d = ftms::DecodeMachineData(row.kind, bytes);
    ASSERT_TRUE(d.fields) << d.error;
    // A null member is false. Such a row still proves the field's length through the shorter and
    // longer notifications below, which keeps later fields in place when several flags are set.
    if (row.member) {
      ASSERT_TRUE((*d.fields).*row.member);
      EXPECT_NEAR(*((*d.fields).*row.member), row.value, 1e-9);
    }
    // Bit 0 works the other way round from the rest: set, it takes the first group away. Those
    // rows therefore have no data bytes at all.
    if (row.bit == 0) {
      EXPECT_FALSE(d.fields->speed) << "more data: no instantaneous speed";
    }

    auto shorter = bytes;
    shorter.pop_back();
    // With no data bytes the pop_back has cut into the flags, which is a different case from a
    // field cut short.
    if (row.dataBytes > 0) {
      EXPECT_FALSE(ftms::DecodeMachineData(row.kind, shorter).fields) << "a byte short";
    }
    auto longer = bytes;
    longer.push_back(0x55);
    const ftms::Decoded over = ftms::DecodeMachineData(row.kind, longer);
    EXPECT_FALSE(over.fields) << "a byte over";
    // The text tells this refusal from the one for missing bytes, which says "shorter"; a decoder
    // that miscounted a field could otherwise fail for the wrong reason and still pass.
    EXPECT_NE(over.error.find("more than flags"), std::string::npos) << over.error;
  }
}

TEST(FtmsData, RefusesNotificationsTooShortForTheirFlagsWithAReason) {
  // The cases cut the notification at different places: no flags, half the flags, inside a value,
  // and between fields. 4402da0202 announces 7 data bytes and brings 3; 0000 is one flag byte
  // short for a cross trainer but complete for a rower, whose data is what is missing.
  const std::pair<MachineKind, const char*> cases[] = {
      {MachineKind::Treadmill, ""},        {MachineKind::Treadmill, "00"},
      {MachineKind::Treadmill, "0000e8"},  {MachineKind::Bike, "4402da0202"},
      {MachineKind::CrossTrainer, "0000"}, {MachineKind::Rower, "0000"},  // stroke rate and count announced, absent
      {MachineKind::Bike, "ff1f"},                                        // every flag, no data
  };
  for (const auto& [kind, hex] : cases) {
    SCOPED_TRACE(hex);
    const auto d = ftms::DecodeMachineData(kind, FromHex(hex));
    EXPECT_FALSE(d.fields);
    EXPECT_NE(d.error.find("shorter"), std::string::npos) << d.error;
  }
}

TEST(FtmsData, DecodesHeartRatesOfBothWidthsWithEnergyAndRrIntervals) {
  struct Row {
    // The first byte holds the flags: 0x01 makes the rate two bytes wide, 0x08 adds two bytes of
    // energy, 0x10 adds RR intervals to the end. So 19a00010000004 is rate 160, energy 0x0010 and
    // one interval.
    const char* hex;
    bool ok;
    int bpm;
    std::optional<int> energy;
    // Intervals arrive in 1/1024 s: 0x0400 is 1.0 and 0x0200 is 0.5. The flag with no interval
    // after it is accepted and gives an empty list; half an interval refuses the whole
    // notification.
    std::vector<double> rr;
  };
  const Row rows[] = {
      {"0048", true, 72, {}, {}},
      {"06d2", true, 210, {}, {}},  // sensor contact bits do not change the layout
      {"01960000", false, 0, {}, {}},
      {"019600", true, 150, {}, {}},
      {"1196000004000200", false, 0, {}, {}},
      {"11960000040002", true, 150, {}, {1.0, 0.5}},
      {"08483412", true, 72, 0x1234, {}},
      {"19a0001000000400", false, 0, {}, {}},
      {"19a00010000004", true, 160, 0x0010, {1.0}},
      {"1048", true, 72, {}, {}},
      {"104800", false, 0, {}, {}},
      {"0196", false, 0, {}, {}},
      {"084834", false, 0, {}, {}},
      {"", false, 0, {}, {}},
      {"004801", false, 0, {}, {}},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE(c.hex);
    const auto d = ftms::DecodeHeartRate(FromHex(c.hex));
    // Has to stop here on a mismatch, since the checks below read through `rate`.
    ASSERT_EQ(d.rate.has_value(), c.ok) << d.error;
    if (!c.ok) {
      EXPECT_FALSE(d.error.empty());
      continue;
    }
    EXPECT_EQ(d.rate->bpm, c.bpm);
    // Compares the optionals themselves, so an energy that was never sent must be empty and not 0.
    EXPECT_EQ(d.rate->energyKj, c.energy);
    // Exact comparison works because multiples of 1/1024 are held exactly in a double.
    EXPECT_EQ(d.rate->rrSeconds, c.rr);
  }
}

TEST(FtmsControlPoint, EncodesEachWriteAsTheMachineReadsIt) {
  // Speed is written in hundredths, inclination and resistance in tenths, power in whole units,
  // each as two bytes with the low one first. 12.5 km/h is 1250 or 0x04e2; an inclination of -1.5
  // is -15 or 0xfff1. 900 km/h would be 90000, past the 65535 that two bytes hold.
  const std::pair<ftms::Bytes, const char*> cases[] = {
      {ftms::RequestControl(), "0x00"},
      {ftms::StartOrResume(), "0x07"},
      {ftms::Stop(), "0x08 0x01"},
      {ftms::Pause(), "0x08 0x02"},
      {ftms::SetTargetSpeed(12.5), "0x02 0xe2 0x04"},
      {ftms::SetTargetSpeed(0.004), "0x02 0x00 0x00"},
      {ftms::SetTargetSpeed(-3), "0x02 0x00 0x00"},          // never wraps round to 655 km/h
      {ftms::SetTargetSpeed(900), "0x02 0xff 0xff"},         // saturates
      {ftms::SetTargetInclination(-1.5), "0x03 0xf1 0xff"},  // two's complement
      {ftms::SetTargetInclination(6), "0x03 0x3c 0x00"},
      {ftms::SetTargetResistance(20), "0x04 0xc8 0x00"},
      {ftms::SetTargetPower(150), "0x05 0x96 0x00"},
  };
  for (const auto& [bytes, hex] : cases) EXPECT_EQ(ftms::Hex(bytes), hex);
}

TEST(FtmsControlPoint, ReadsResponsesAndStatusOnlyFromWellFormedNotifications) {
  const auto ok = ftms::ParseResponse(FromHex("800201"));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->op, 0x02);
  EXPECT_EQ(ok->result, 0x01);
  EXPECT_TRUE(ftms::ParseResponse(FromHex("80000505")));  // a parameter after the result
  // The last one is long enough but does not begin with 0x80, so length alone does not make a
  // response.
  for (const char* bad : {"", "80", "8002", "020201"}) EXPECT_FALSE(ftms::ParseResponse(FromHex(bad))) << bad;

  using S = ftms::StatusEvent;
  // Status 02 needs its second byte to tell a stop from a pause; without it the event is Other.
  // Only an empty notification gives None.
  const std::pair<const char*, S> status[] = {{"0201", S::StoppedByUser},
                                              {"0202", S::PausedByUser},
                                              {"03", S::StoppedBySafetyKey},
                                              {"04", S::StartedByUser},
                                              {"ff", S::ControlLost},
                                              {"02", S::Other},
                                              {"0a", S::Other},
                                              {"", S::None}};
  for (const auto& [hex, want] : status) EXPECT_EQ(ftms::ParseStatus(FromHex(hex)), want) << hex;
}

TEST(FtmsControlPoint, ClampsTargetsToTheSupportedRangesAndMapsTheGamesLevels) {
  // Speed 1.00 to 20.00 km/h in steps of 0.2.
  const auto speed = ftms::ParseSpeedRange(FromHex("6400d0071400"));
  ASSERT_TRUE(speed);
  // Steps are counted from the minimum, not from 0: 12.34 is 56.7 steps of 0.2 above 1, rounded to
  // 57, which gives 12.4.
  const std::pair<double, double> speeds[] = {{25, 20}, {0, 1}, {12.34, 12.4}, {7, 7}};
  for (auto [in, out] : speeds) EXPECT_DOUBLE_EQ(speed->Clamp(in), out) << in;
  // Inclination -3.0 to 15.0 % in steps of 0.5.
  const auto incline = ftms::ParseInclinationRange(FromHex("e2ff96000500"));
  ASSERT_TRUE(incline);
  // The minimum is signed: e2ff is 0xffe2, or -30 tenths. Read as unsigned it would lie far above
  // the maximum.
  EXPECT_DOUBLE_EQ(incline->Clamp(-10), -3);
  // 4.2 is 14.4 steps of 0.5 above -3, rounded to 14, which gives 4.
  EXPECT_DOUBLE_EQ(incline->Clamp(4.2), 4);
  EXPECT_DOUBLE_EQ(incline->Clamp(40), 15);
  // Resistance 1 to 32 in whole steps: the game's 0-100 spread over it.
  const auto resistance = ftms::ParseResistanceRange(FromHex("0a0040010a00"));
  ASSERT_TRUE(resistance);
  // Level 50 is 1 + 31 * 0.5 = 16.5, and the half goes up to 17. Levels outside 0-100 end at the
  // range's own limits.
  const std::pair<double, double> levels[] = {{0, 1}, {100, 32}, {50, 17}, {-20, 1}, {400, 32}};
  for (auto [level, machine] : levels) EXPECT_DOUBLE_EQ(ftms::LevelToResistance(level, resistance), machine) << level;
  // The way back is not rounded: 17 gives about 51.6, so a level of 50 does not return as 50 once
  // it has been through the machine's whole steps.
  EXPECT_NEAR(ftms::ResistanceToLevel(17, resistance), 1600.0 / 31, 1e-9);
  // A machine reporting 40, above its own maximum of 32, still stays within the game's scale.
  EXPECT_DOUBLE_EQ(ftms::ResistanceToLevel(40, resistance), 100);
  // Without a range the level is sent as it is, within 0-100.
  EXPECT_DOUBLE_EQ(ftms::LevelToResistance(30, std::nullopt), 30);
  EXPECT_DOUBLE_EQ(ftms::LevelToResistance(130, std::nullopt), 100);
  // A range of the wrong length, or upside down, is no range.
  for (const char* bad : {"", "6400d007", "6400d00714000000", "d00764001400"})
    EXPECT_FALSE(ftms::ParseSpeedRange(FromHex(bad))) << bad;
}
