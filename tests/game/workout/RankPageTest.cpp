/*
 * Drives the rank page through a small JSON scene and reads the results back as label text, the
 * way a person would see them. Race fills the shared PlayerData, RankScene describes the canvas,
 * and TestWorld loads it and steps one frame. The player data has to be in place before the page
 * becomes active, because activation is when the table is drawn up. Split, CodePoints and Num turn
 * the page's texts back into values that can be compared.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/GameTest.h"
#include "game/host/PlayerData.h"
#include "game/workout/RankPage.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

// Keeps empty pieces: "a,,b" gives three entries and a trailing comma gives an empty last one, so
// a stray comma changes the count instead of vanishing.
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    size_t at = s.find(',', from);
    out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

// Code points of a UTF-8 text, or an empty list when it is not well formed.
std::vector<char32_t> CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length: 0xE8 >> 4 is 14, so three bytes. A
    // continuation byte in lead position matches no case and gives 0.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return {};
    // The mask drops the length bits of the lead byte, and each later byte adds six bits. For E8
    // B7 91: 8, then 0x237, then 0x8DD1.
    char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// A canvas with a rank page of `rows` rows, each with the four labels set to
// "old" so a test sees which rows were written.
std::string RankScene(int rows, int linked, bool active = true) {
  std::string children, links;
  for (int i = 1; i <= rows; ++i) {
    std::string row = "Row" + std::to_string(i);
    children += std::string(i > 1 ? "," : "") + R"({"name":")" + row + R"(","children":[)";
    const char* labels[] = {"TextID", "TextSpeed", "TextDis", "TextTime"};
    for (int k = 0; k < 4; ++k)
      children +=
          std::string(k ? "," : "") + R"({"name":")" + labels[k] + R"(","components":[{"type":"Text","text":"old"}]})";
    children += "]}";
    // Rows past `linked` still exist as objects but are left out of rankListGos, so a test can
    // read their labels and find them untouched.
    if (i <= linked) links += std::string(i > 1 ? "," : "") + "\"CanvasMain/RankPage/" + row + "\"";
  }
  return R"({"name":"RankTest","objects":[{"name":"CanvasMain","children":[{"name":"RankPage","active":)" +
         std::string(active ? "true" : "false") + R"(,"components":[{"type":"RankPage","rankListGos":[)" + links +
         R"(]}],"children":[)" + children + "]}]}]}";
}

struct Row {
  std::string id, speed, dis, time;
};

class RankPageTest : public fe::test::GameTest {
 protected:
  void SetUp() override {
    fe::test::GameTest::SetUp();
    // Names and time offsets are drawn at random; a fixed seed gives each test the same draws on
    // every run.
    fe::Random::Engine().Seed(7);
  }

  // Elapsed time is text in seconds and distance is in metres: "600" and 2000 should show as 10
  // minutes and 2.0km. Fresh objects replace the old ones, so nothing carries over from an earlier
  // race, and nullopt leaves a field absent.
  void Race(std::optional<std::string> elapsed, int distance, std::optional<std::string> user) {
    PlayerData::stageBean = std::make_shared<StageBean>();
    PlayerData::stageBean->elapsedTime = std::move(elapsed);
    PlayerData::sceneInfo = std::make_shared<SceneInfo>();
    PlayerData::sceneInfo->endPoint = true;
    PlayerData::sceneInfo->pointDistance = distance;
    PlayerData::userData = std::make_shared<UserData>();
    PlayerData::userData->userName = std::move(user);
  }

  // Rows count from 1 here, as in the scene's names, while the vector from Rows() counts from 0.
  std::string Label(int row, const char* name) {
    auto* o = tw.Find("CanvasMain/RankPage/Row" + std::to_string(row) + "/" + name);
    return o ? o->GetComponent<fe::Text>()->text : "<missing>";
  }
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (int i = 1; i <= 8; ++i)
      rows.push_back({Label(i, "TextID"), Label(i, "TextSpeed"), Label(i, "TextDis"), Label(i, "TextTime")});
    return rows;
  }
  RankPage* Page() { return tw.Find("CanvasMain/RankPage")->GetComponent<RankPage>(); }

  TestWorld tw;
};

// Number in front of a unit ("11.7km/h" -> 11.7); fails the test when the unit is not there.
float Num(const std::string& label, const std::string& unit) {
  EXPECT_GE(label.size(), unit.size()) << label;
  // EXPECT_GE does not stop the function, and for a label shorter than its unit the subtraction
  // below would wrap around.
  if (label.size() < unit.size()) return -1;
  EXPECT_EQ(label.substr(label.size() - unit.size()), unit) << label;
  return std::stof(label.substr(0, label.size() - unit.size()));
}

TEST(RankPageNames, HundredAndFiveDistinctChineseNamesOfTwoOrThreeCharacters) {
  RankPage page;
  const std::string& all = page.robotNames();
  ASSERT_FALSE(all.empty());
  EXPECT_NE(all.front(), ',');
  EXPECT_NE(all.back(), ',');
  EXPECT_EQ(all.find(' '), std::string::npos);
  auto names = Split(all);
  ASSERT_EQ(names.size(), 105u);
  int three = 0, two = 0;
  for (auto& n : names) {
    // A badly formed name comes back as an empty list, so it passes the character loop and is
    // reported below as 0 characters long.
    auto cps = CodePoints(n);
    for (char32_t c : cps) EXPECT_TRUE(c >= 0x4E00 && c <= 0x9FFF) << n << " holds a character outside CJK";
    if (cps.size() == 3)
      ++three;
    else if (cps.size() == 2)
      ++two;
    else
      ADD_FAILURE() << "'" << n << "' is " << cps.size() << " characters long";
  }
  EXPECT_EQ(three, 65);
  EXPECT_EQ(two, 40);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name occurs twice";
}

// One race and the range its first row must fall in. The row's time may lie up to 0.4 minutes
// above the user's own, hence a minimum and a maximum for both time and speed.
struct TableCase {
  const char* what;
  std::optional<std::string> elapsed;
  int distance;
  float firstTimeMin, firstTimeMax;
  const char* dis;
  float firstSpeedMin, firstSpeedMax;
};

class RankPageTable : public RankPageTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(RankPageTable, RowsAreOrderedFromTheUsersResult) {
  const TableCase& c = GetParam();
  Race(c.elapsed, c.distance, "跑者小明");
  ASSERT_TRUE(tw.LoadJson(RankScene(8, 8)));
  tw.Frames(1);
  auto rows = Rows();
  EXPECT_EQ(rows[0].id, "跑者小明");
  const float t0 = Num(rows[0].time, "min");
  EXPECT_GE(t0, c.firstTimeMin);
  EXPECT_LE(t0, c.firstTimeMax);
  const float s0 = Num(rows[0].speed, "km/h");
  EXPECT_GE(s0, c.firstSpeedMin);
  EXPECT_LE(s0, c.firstSpeedMax);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(rows[i].dis, c.dis) << "row " << i + 1;
    // The first row has no row above to compare with, but its distance has been checked by now.
    if (i == 0) continue;
    const float dt = Num(rows[i].time, "min") - Num(rows[i - 1].time, "min");
    EXPECT_GE(dt, 0.f) << "row " << i + 1 << " is faster than the row above";
    // 0.4 is the largest step between neighbours; the extra 0.1 is tolerance for numbers parsed
    // back from rounded text.
    EXPECT_LE(dt, 0.4f + 0.1f) << "row " << i + 1 << " lags more than one offset";
    EXPECT_LE(Num(rows[i].speed, "km/h"), Num(rows[i - 1].speed, "km/h")) << "row " << i + 1;
  }
}

// The speed bounds follow from the time bounds: 2 km in 10 minutes is 12 km/h, and in 10.4 minutes
// about 11.54, hence 11.5 to 12. Text that does not parse counts as zero time, so 1 km in at most
// 0.4 minutes gives at least 150 km/h and the upper bound is left wide.
INSTANTIATE_TEST_SUITE_P(
    RankPageRaces, RankPageTable,
    ::testing::Values(TableCase{"no live data yet", std::nullopt, 0, 0.0f, 0.4f, "0.0km", 0.0f, 0.0f},
                      TableCase{"ten minutes for two km", "600", 2000, 10.0f, 10.4f, "2.0km", 11.5f, 12.0f},
                      TableCase{"time that does not parse", "abc", 1000, 0.0f, 0.4f, "1.0km", 150.0f, 1e9f},
                      TableCase{"half an hour for five km", "1800", 5000, 30.0f, 30.4f, "5.0km", 9.8f, 10.0f}),
    [](const auto& info) {
      // GoogleTest accepts just letters, digits and underscores in these names, so "ten minutes
      // for two km" becomes ten_minutes_for_two_km.
      std::string n = info.param.what;
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(RankPageTest, SevenDistinctRobotNamesNeverTheLastOfTheList) {
  Race("600", 2000, "我");
  ASSERT_TRUE(tw.LoadJson(RankScene(8, 8)));
  tw.Frames(1);
  auto all = Split(Page()->robotNames());
  std::set<std::string> known(all.begin(), all.end());
  auto* panel = tw.Find("CanvasMain/RankPage");
  // One draw proves little. If seven of 105 names were picked evenly with the last one included,
  // it would turn up in one build out of 15, so 200 builds would hardly miss it.
  for (int build = 0; build < 200; ++build) {
    std::set<std::string> shown;
    auto rows = Rows();
    for (int i = 1; i < 8; ++i) {
      EXPECT_TRUE(known.count(rows[i].id)) << rows[i].id << " is not a robot name";
      EXPECT_NE(rows[i].id, all.back());
      shown.insert(rows[i].id);
    }
    EXPECT_EQ(shown.size(), 7u) << "a robot name shows twice";
    // Hiding and showing the panel makes it build a new table at once, which the next pass reads
    // without stepping a frame.
    panel->SetActive(false);
    panel->SetActive(true);
  }
}

TEST_F(RankPageTest, AbsentUserNameLeavesTheFirstRowEmpty) {
  Race("600", 2000, std::nullopt);
  ASSERT_TRUE(tw.LoadJson(RankScene(8, 8)));
  tw.Frames(1);
  // Empty rather than "old": the label is written even without a name, and the robot rows below
  // are still filled.
  EXPECT_EQ(Label(1, "TextID"), "");
  EXPECT_NE(Label(2, "TextID"), "");
}

TEST_F(RankPageTest, RowsBeyondTheEighthAreNeverWritten) {
  Race("600", 2000, "我");
  // The ninth row is linked too, so it stays "old" because of the page's limit and not because the
  // page cannot reach it.
  ASSERT_TRUE(tw.LoadJson(RankScene(9, 9)));
  tw.Frames(1);
  EXPECT_NE(Label(8, "TextTime"), "old");
  for (const char* l : {"TextID", "TextSpeed", "TextDis", "TextTime"}) EXPECT_EQ(Label(9, l), "old");
}

TEST_F(RankPageTest, ReactivationDrawsAFreshTableFromTheCurrentState) {
  Race("600", 2000, "我");
  ASSERT_TRUE(tw.LoadJson(RankScene(8, 8, false)));
  auto* panel = tw.Find("CanvasMain/RankPage");
  panel->SetActive(true);
  tw.Frames(1);
  auto first = Rows();
  panel->SetActive(false);
  // Changed while the page is hidden, so the 20 minutes expected below (1200 s) can come from the
  // rebuild alone.
  PlayerData::stageBean->elapsedTime = "1200";
  panel->SetActive(true);
  auto second = Rows();
  EXPECT_GE(Num(second[0].time, "min"), 20.0f);
  bool namesChanged = false;
  // A single name may be drawn again in the same place; one difference among the seven rows is
  // enough.
  for (int i = 1; i < 8; ++i) namesChanged |= first[i].id != second[i].id;
  EXPECT_TRUE(namesChanged);
  // Hidden again, the labels keep what the last build wrote.
  panel->SetActive(false);
  tw.Frames(1);
  EXPECT_EQ(Rows()[0].time, second[0].time);
}

TEST_F(RankPageTest, MissingRowsAreLoggedAndTheOthersStillWritten) {
  Race("600", 2000, "我");
  ASSERT_TRUE(tw.LoadJson(RankScene(8, 5)));
  tw.Frames(1);
  EXPECT_EQ(Label(1, "TextID"), "我");
  EXPECT_NE(Label(5, "TextTime"), "old");
  EXPECT_EQ(Label(6, "TextTime"), "old");
  EXPECT_TRUE(tw.Logged("RankPage CanvasMain/RankPage: row 6 is missing"));
  // The data is complete even when rows are not: eight entries are made although five rows can
  // show them.
  EXPECT_EQ(Page()->rankListDatas.size(), 8u);
}

TEST(RankPageSpeed, ZeroMinutesShowsZeroInsteadOfDividingByZero) {
  EXPECT_EQ(RankPage::RowSpeed(2.f, 0.f), 0.f);
  EXPECT_EQ(RankPage::RowSpeed(0.f, 0.f), 0.f);
  // Kilometres and minutes in, km/h out: 2 / (10 / 60) = 12.
  EXPECT_FLOAT_EQ(RankPage::RowSpeed(2.f, 10.f), 12.f);
  EXPECT_FLOAT_EQ(RankPage::RowSpeed(0.f, 3.f), 0.f);
}

}  // namespace
