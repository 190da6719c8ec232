/*
 * Pins down how ExtString turns JSON text into the host's records and back. J2o gives a null
 * result when it refuses a text, and its reason goes either into the caller's string or to the
 * log. Jd2o does the same for an already parsed value and logs that value's text first, while O2j
 * writes a record out. Tables of accepted and refused texts come first, then the limits on text
 * length and nesting, then encoding. Tests that examine the log create a TestWorld, whose logs
 * member collects the lines.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>

#include "game/host/ExtString.h"
#include "game/host/Records.h"
#include "support/TestWorld.h"

namespace {

// One text to decode and what must come of it. The last three members are compared only when ok is
// true; refused rows just fill them in.
struct StageCase {
  const char* what;
  // A std::string rather than a char pointer, so that a row can carry a NUL byte inside its text.
  std::string json;
  bool ok;
  float speed;
  OptText distance;
  OptText elapsedTime;
};

class StageBeanDecode : public testing::TestWithParam<StageCase> {};

TEST_P(StageBeanDecode, FollowsThePairingRules) {
  const StageCase& c = GetParam();
  std::string error;
  auto r = ExtString::J2o<StageBean>(c.json, error);
  ASSERT_EQ(r != nullptr, c.ok) << c.json << " -> " << error;
  // A refused text has no record to compare, but it must have left a reason. Returning here also
  // keeps the null pointer from being read below.
  if (!c.ok) {
    EXPECT_FALSE(error.empty());
    return;
  }
  EXPECT_FLOAT_EQ(r->speed, c.speed);
  EXPECT_EQ(r->distance, c.distance);
  EXPECT_EQ(r->elapsedTime, c.elapsedTime);
}

// An absent text, which is not the same as a present but empty one: null decodes to this, "" does
// not.
const OptText none;

// Speed must be a JSON number that fits a float, so 1e39 is refused, being above the float maximum
// of about 3.4e38. The text fields take a string or null, and a null clears a value set earlier in
// the same object. Unknown keys are skipped whatever they hold, yet the whole text must still be
// valid JSON and UTF-8. The NUL row passes its length of 5 because without it the string would end
// at the NUL and become the acceptable "{}".
INSTANTIATE_TEST_SUITE_P(
    Cases, StageBeanDecode,
    testing::Values(
        StageCase{"integer speed", R"({"speed":5})", true, 5.f, none, none},
        StageCase{"real speed", R"({"speed":6.5})", true, 6.5f, none, none},
        StageCase{"exponent speed", R"({"speed":1e1})", true, 10.f, none, none},
        StageCase{"string speed", R"({"speed":"5"})", false, 0, none, none},
        StageCase{"null speed", R"({"speed":null})", false, 0, none, none},
        StageCase{"bool speed", R"({"speed":true})", false, 0, none, none},
        StageCase{"speed beyond float range", R"({"speed":1e39})", false, 0, none, none},
        StageCase{"speed beyond double range", R"({"speed":1e400})", false, 0, none, none},
        StageCase{"huge integer speed converts", R"({"speed":18446744073709551615})", true, 1.8446744e19f, none, none},
        StageCase{"number distance", R"({"distance":523})", false, 0, none, none},
        StageCase{"string distance", R"({"distance":"523"})", true, 0, "523", none},
        StageCase{"null leaves text absent", R"({"distance":null})", true, 0, none, none},
        StageCase{"empty string is present", R"({"distance":""})", true, 0, "", none},
        StageCase{"object for a field", R"({"distance":{}})", false, 0, none, none},
        StageCase{"array for a field", R"({"elapsedTime":["1"]})", false, 0, none, none},
        StageCase{"key case matters", R"({"Speed":"x","DISTANCE":5})", true, 0, none, none},
        StageCase{"unknown members skipped", R"({"a":{"b":[1,{"c":null}]},"d":[],"speed":2})", true, 2.f, none, none},
        StageCase{"later duplicate wins", R"({"distance":"1","distance":"2"})", true, 0, "2", none},
        StageCase{"null after value clears", R"({"distance":"1","distance":null})", true, 0, none, none},
        StageCase{"bad value after good fails whole", R"({"distance":"1","elapsedTime":3})", false, 0, none, none},
        StageCase{"unicode escapes", R"({"distance":"\u0031\u4e2d"})", true, 0, "1中", none},
        StageCase{"all fields", R"({"speed":8.5,"distance":"120","elapsedTime":"43"})", true, 8.5f, "120", "43"},
        StageCase{"empty object", "{}", true, 0, none, none},
        StageCase{"white space around", " \n{ \"speed\" : 3 }\t", true, 3.f, none, none},
        StageCase{"empty text", "", false, 0, none, none}, StageCase{"blank text", "  \n", false, 0, none, none},
        StageCase{"null text", "null", false, 0, none, none}, StageCase{"array text", "[]", false, 0, none, none},
        StageCase{"string text", R"("speed")", false, 0, none, none},
        StageCase{"number text", "5", false, 0, none, none},
        StageCase{"trailing garbage", R"({"speed":1} x)", false, 0, none, none},
        StageCase{"two objects", "{}{}", false, 0, none, none},
        StageCase{"unclosed", R"({"speed":1)", false, 0, none, none},
        StageCase{"trailing comma", R"({"speed":1,})", false, 0, none, none},
        StageCase{"single quotes", "{'speed':1}", false, 0, none, none},
        StageCase{"invalid UTF-8 in a value", "{\"distance\":\"\xff\xfe\"}", false, 0, none, none},
        StageCase{"invalid UTF-8 in an unknown key", "{\"\xc3\x28\":1}", false, 0, none, none},
        StageCase{"NUL byte after the object", std::string("{}\0{}", 5), false, 0, none, none},
        StageCase{"lone surrogate escape", R"({"distance":"\ud800"})", false, 0, none, none}),
    [](const testing::TestParamInfo<StageCase>& i) {
      // GoogleTest allows only letters, digits and underscores in these names, so "real speed"
      // becomes real_speed. Names must also be unique within the suite, so two descriptions may
      // not differ in punctuation alone.
      std::string n = i.param.what;
      // The cast to unsigned char matters because std::isalnum is undefined for negative values,
      // which a plain char can hold.
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The two values are compared only for accepted texts; a member missing from the text is expected
// at false or 0.
struct SceneCase {
  const char* json;
  bool ok;
  bool endPoint;
  int pointDistance;
};

// pointDistance must be written as an integer within 32 bits: 1500.0 and 1e3 are refused although
// their values are whole. Null is refused for both members here, unlike for a text. The lowest
// value is spelled -2147483647 - 1 because 2147483648 does not fit an int before the minus sign is
// applied.
TEST(SceneInfoDecode, IntegerRangeAndBooleans) {
  const SceneCase cases[] = {
      {R"({"endPoint":true,"pointDistance":1500,"extra":{"list":[1,2,{"x":[]}]}})", true, true, 1500},
      {R"({"pointDistance":2147483647})", true, false, 2147483647},
      {R"({"pointDistance":-2147483648})", true, false, -2147483647 - 1},
      {R"({"pointDistance":-0})", true, false, 0},
      {R"({"pointDistance":2147483648})", false, false, 0},
      {R"({"pointDistance":-2147483649})", false, false, 0},
      {R"({"pointDistance":99999999999999999999999})", false, false, 0},
      {R"({"pointDistance":1500.5})", false, false, 0},
      {R"({"pointDistance":1500.0})", false, false, 0},
      {R"({"pointDistance":1e3})", false, false, 0},
      {R"({"pointDistance":"1500"})", false, false, 0},
      {R"({"pointDistance":null})", false, false, 0},
      {R"({"endPoint":false})", true, false, 0},
      {R"({"endPoint":"true"})", false, false, 0},
      {R"({"endPoint":1})", false, false, 0},
      {R"({"endPoint":null})", false, false, 0},
      {R"({"EndPoint":true})", true, false, 0},
  };
  for (const auto& c : cases) {
    auto r = ExtString::J2o<SceneInfo>(c.json);
    ASSERT_EQ(r != nullptr, c.ok) << c.json;
    // Refused rows end here, as there is no record to read.
    if (!r) continue;
    EXPECT_EQ(r->endPoint, c.endPoint) << c.json;
    EXPECT_EQ(r->pointDistance, c.pointDistance) << c.json;
  }
}

// A missing ghost and a null one both decode to no value, while an empty string counts as present.
// Neither a number nor a boolean is converted to text.
TEST(SceneInfoDecode, TheGhostIsATextAndMayBeAbsent) {
  const struct {
    const char* json;
    bool ok;
    std::optional<std::string> ghost;
  } cases[] = {
      {R"({"endPoint":true,"pointDistance":1000})", true, std::nullopt},
      {R"({"endPoint":true,"pointDistance":1000,"ghost":"best"})", true, "best"},
      {R"({"ghost":"12"})", true, "12"},
      {R"({"ghost":""})", true, ""},
      {R"({"ghost":null})", true, std::nullopt},
      {R"({"ghost":12})", false, std::nullopt},  // an id goes as a text, as the readings' numbers do
      {R"({"ghost":true})", false, std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = ExtString::J2o<SceneInfo>(c.json);
    ASSERT_EQ(r != nullptr, c.ok) << c.json;
    if (r) {
      EXPECT_EQ(r->ghost, c.ghost) << c.json;
    }
  }
}

TEST(UserDataDecode, TextsOnly) {
  auto u = ExtString::J2o<UserData>(R"({"userName":"李雷","sex":"2","machineTypeIndex":""})");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->userName, "李雷");
  EXPECT_EQ(u->sex, "2");
  EXPECT_EQ(u->machineTypeIndex, "");
  // A number where a text belongs fails the whole record, even though 1 would read naturally as
  // "1".
  EXPECT_FALSE(ExtString::J2o<UserData>(R"({"sex":1})"));
  // ControlData is given a "speed" it does not have, which is skipped like any unknown key.
  auto c = ExtString::J2o<ControlData>(R"({"command":"turnRight","speed":1})");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->command, "turnRight");
}

// Without an error argument, J2o writes its one line to the log, naming both the record type and
// the member at fault.
TEST(RecordDecode, FailureReasonGoesToTheLogOnce) {
  fe::test::TestWorld tw;
  EXPECT_FALSE(ExtString::J2o<StageBean>(R"({"distance":523})"));
  ASSERT_EQ(tw.logs.size(), 1u);
  EXPECT_NE(tw.logs[0].find("StageBean"), std::string::npos);
  EXPECT_NE(tw.logs[0].find("distance"), std::string::npos);
  // The caller's form leaves logging to the caller.
  std::string error;
  EXPECT_FALSE(ExtString::J2o<StageBean>("{", error));
  // Still the single line from the first call: the second refusal went into error instead.
  EXPECT_EQ(tw.logs.size(), 1u);
  EXPECT_NE(error.find("JSON"), std::string::npos);
}

// Each text would be costly to handle carelessly, through deep recursion or through a reason that
// quotes its input. The 200-byte bound on the reason guards against the second.
TEST(RecordDecode, HostileTextsFailCleanlyWithShortReasons) {
  const std::string deep(100000, '[');
  // Well-formed but nested beyond the limit.
  const std::string deepObjects = [] {
    std::string s = "{\"x\":";
    for (int i = 0; i < 100000; ++i) s += "{\"a\":";
    return s;
  }();
  // Each bracket is closed, so nesting alone gets this text refused: 300 arrays inside an object,
  // where NestingUpToTheLimitIsSkipped passes with 200.
  const std::string deepButClosed = "{\"skip\":" + std::string(300, '[') + std::string(300, ']') + "}";
  // The invalid byte follows ten million good ones, so a reason that repeated what had been read
  // so far would far exceed the bound.
  const std::string longInvalid = "{\"distance\":\"" + std::string(10'000'000, 'a') + "\xff\"}";
  for (const std::string* text : {&deep, &deepObjects, &deepButClosed, &longInvalid}) {
    std::string error;
    EXPECT_FALSE(ExtString::J2o<StageBean>(*text, error));
    EXPECT_LT(error.size(), 200u) << error.substr(0, 200);
  }
}

// A huge text member still decodes, held to kMaxRecordText (so no label or
// reading downstream carries megabytes), with one log line naming it.
TEST(RecordDecode, TenMegabyteStringsDecodeHeldToTheTextLimit) {
  fe::test::TestWorld tw;
  const std::string big(10'000'000, '7');
  // The big text stands in three places: as a known member's value, as an unknown key and inside
  // that key's array. The single log line must concern only heartRate, since the other two are
  // skipped.
  auto r = ExtString::J2o<StageBean>("{\"heartRate\":\"" + big + "\",\"" + big + "\":[\"" + big + "\"]}");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r->heartRate, big.substr(0, kMaxRecordText));
  ASSERT_EQ(tw.logs.size(), 1u);
  EXPECT_NE(tw.logs[0].find("StageBean: text members longer than 256 bytes cut"), std::string::npos) << tw.logs[0];
  EXPECT_NE(tw.logs[0].find("\"heartRate\" (10000000 bytes)"), std::string::npos) << tw.logs[0];
}

// Cut at a whole character; texts up to the limit kept as they are; one log
// line a record however many members were cut.
TEST(RecordDecode, LongTextsAreCutAtAWholeCharacter) {
  std::string chinese;
  for (int i = 0; i < 100; ++i) chinese += "\xe5\xb0\x8f";  // 小, three bytes
  struct Case {
    std::string userName, sex;
    std::string keptName, keptSex;
    size_t logLines;
  };
  // The name of 100 characters is 300 bytes long, and byte 256 is the first byte of the 86th
  // character, so the cut falls back to 255. The first two rows sit on either side of the limit,
  // and the last cuts both members yet expects one log line.
  const Case cases[] = {
      {std::string(kMaxRecordText, 'a'), "1", std::string(kMaxRecordText, 'a'), "1", 0},
      {std::string(kMaxRecordText + 1, 'a'), "1", std::string(kMaxRecordText, 'a'), "1", 1},
      {chinese, "2", chinese.substr(0, 255), "2", 1},  // 85 whole characters
      {chinese, std::string(5000, 'x'), chinese.substr(0, 255), std::string(kMaxRecordText, 'x'), 1},
  };
  for (const Case& c : cases) {
    // A new world for each row, so the count of log lines starts from zero.
    fe::test::TestWorld tw;
    const nlohmann::json text = {{"userName", c.userName}, {"sex", c.sex}};
    auto u = ExtString::J2o<UserData>(text.dump());
    ASSERT_TRUE(u);
    EXPECT_EQ(*u->userName, c.keptName);
    EXPECT_EQ(*u->sex, c.keptSex);
    EXPECT_EQ(tw.logs.size(), c.logLines);
  }
}

TEST(RecordDecode, NestingUpToTheLimitIsSkipped) {
  // The speed after the skipped value shows that decoding picks up at the right place once 200
  // levels have been passed over.
  std::string ok = "{\"skip\":" + std::string(200, '[') + std::string(200, ']') + ",\"speed\":4}";
  auto r = ExtString::J2o<StageBean>(ok);
  ASSERT_TRUE(r);
  EXPECT_FLOAT_EQ(r->speed, 4.f);
}

// The expected strings are compared exactly, so renaming, adding or moving a member of these
// records breaks this test. Absent texts are written as null rather than left out.
TEST(RecordEncode, FieldsInDeclarationOrderAbsentAsNull) {
  ControlData c;
  c.command = "turnLeft";
  EXPECT_EQ(ExtString::O2j(c), R"({"command":"turnLeft"})");
  EXPECT_EQ(ExtString::O2j(ControlData{}), R"({"command":null})");
  StageBean s;
  s.speed = 6.5f;
  s.distance = "120";
  s.stepCount = "9";
  EXPECT_EQ(ExtString::O2j(s), R"({"speed":6.5,"distance":"120","elapsedTime":null,"slop":null,"expendedEnergy":null,)"
                               R"("heartRate":null,"cadence":null,"resistance":null,"stepCount":"9"})");
  SceneInfo si;
  si.endPoint = true;
  si.pointDistance = -7;
  EXPECT_EQ(ExtString::O2j(si), R"({"endPoint":true,"pointDistance":-7,"ghost":null})");
  si.ghost = "best";
  EXPECT_EQ(ExtString::O2j(si), R"({"endPoint":true,"pointDistance":-7,"ghost":"best"})");
  UserData u;
  u.userName = "a\"b";
  // The quote inside the name must come out escaped, or the text would no longer be valid JSON.
  EXPECT_EQ(ExtString::O2j(u), R"({"userName":"a\"b","sex":null,"machineTypeIndex":null})");
}

TEST(RecordEncode, RoundTripsThroughDecode) {
  StageBean s;
  s.speed = 0.1f;
  s.elapsedTime = "3725";
  s.cadence = "中文";
  const std::string text = ExtString::O2j(s);
  // The float is written in its short form. Widened to a double first, 0.1f would print as
  // 0.10000000149011612.
  EXPECT_NE(text.find("\"speed\":0.1,"), std::string::npos) << text;
  auto back = ExtString::J2o<StageBean>(text);
  ASSERT_TRUE(back);
  // Exact equality is intended: the short text must read back as the very same float.
  EXPECT_EQ(back->speed, 0.1f);
  EXPECT_EQ(back->elapsedTime, "3725");
  EXPECT_EQ(back->cadence, "中文");
  // The unset distance was written as null, which decodes to absent again.
  EXPECT_FALSE(back->distance);
}

TEST(RecordDecodeParsed, LogsTheTextThenDecodes) {
  fe::test::TestWorld tw;
  auto r = ExtString::Jd2o<SceneInfo>(nlohmann::json{{"endPoint", true}, {"pointDistance", 800}});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->endPoint);
  EXPECT_EQ(r->pointDistance, 800);
  ASSERT_EQ(tw.logs.size(), 1u);
  EXPECT_EQ(tw.logs[0], R"({"endPoint":true,"pointDistance":800})");

  // A parsed value meets the same checks as a text: a fractional pointDistance is refused, and so
  // is an array in place of the object.
  EXPECT_FALSE(ExtString::Jd2o<SceneInfo>(nlohmann::json{{"pointDistance", 1.5}}));
  EXPECT_FALSE(ExtString::Jd2o<SceneInfo>(nlohmann::json::array()));
}

TEST(RecordDecodeParsed, DeepValuesAreRefusedWithoutBeingWalkedRecursively) {
  fe::test::TestWorld tw;
  // Built without recursion; dumping or destroying it recursively would
  // overflow the stack, so it is also torn down level by level.
  auto root = std::make_unique<nlohmann::json>(nlohmann::json::array());
  nlohmann::json* at = root.get();
  for (int i = 0; i < 100000; ++i) {
    at->push_back(nlohmann::json::array());
    // Moves down to the array just added. The pointer stays good because nothing more is pushed
    // into that array's parent.
    at = &(*at)[0];
  }
  EXPECT_FALSE(ExtString::Jd2o<StageBean>(*root));
  // An array is no StageBean in any case, so the null result alone proves little. This line shows
  // that the depth was the reason.
  EXPECT_TRUE(tw.Logged("deeper"));
  while (!root->empty()) {
    // The child is moved out before its parent is freed, so the parent goes with only an empty
    // value inside and nothing recurses.
    auto next = std::make_unique<nlohmann::json>(std::move((*root)[0]));
    root = std::move(next);
  }
}

}  // namespace
