// The host guide's example session is the game's own: played into the
// executable, its out lines (log lines left out) are the guide's, line for line.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "AppFixture.h"
#include "ChildProcess.h"
#include "SceneRig.h"
#include "engine/scene/SceneManager.h"

namespace {

// The fenced block that follows `marker` in the guide.
std::string BlockAfter(const std::string& doc, const std::string& marker) {
  const size_t at = doc.find(marker);
  if (at == std::string::npos) return {};
  const size_t open = doc.find("```\n", at);
  const size_t close = doc.find("\n```", open + 4);
  if (open == std::string::npos || close == std::string::npos) return {};
  return doc.substr(open + 4, close - open - 4);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(HostGuide, TheExampleSessionPlaysBackLineForLine) {
  std::ifstream f(std::string(FITGAME_SOURCE_DIR) + "/docs/host-guide.md");
  ASSERT_TRUE(f) << "docs/host-guide.md";
  std::stringstream doc;
  doc << f.rdbuf();
  const std::string in = BlockAfter(doc.str(), "<!-- session-in -->");
  const auto expected = Lines(BlockAfter(doc.str(), "<!-- session-out -->"));
  ASSERT_FALSE(in.empty());
  ASSERT_GT(expected.size(), 10u);
  auto r = apptest::RunFitgame({"--headless", "--scene", "S1_OlympicStadium", "--host", "stdio"}, in + "\n");
  ASSERT_EQ(r.code, 0) << r.errors;
  std::vector<std::string> got;
  for (const auto& l : r.lines)
    if (l.rfind("log ", 0) != 0) got.push_back(l);
  EXPECT_EQ(got, expected);
}

// The guide: the countdown follows endPoint in every scene with a course
// runner (build indices 1-5 and 9-11), never in the free runner's scenes.
TEST(HostGuide, TheCountdownFollowsEndPointWhereverACourseRunnerRuns) {
  const std::set<size_t> countingDown = {1, 2, 3, 4, 5, 9, 10, 11};
  const auto scenes = fitgame::GameSession{fitgame::SessionOptions{}}.world().scenes().buildList();
  for (size_t index = 1; index < scenes.size(); ++index) {
    apptest::SceneRig probe(scenes[index]);
    if (!probe.Find("CanvasMain")) continue;  // no workout screen: home, the sample
    for (const bool endPoint : {true, false}) {
      SCOPED_TRACE(scenes[index] + (endPoint ? " endPoint true" : " endPoint false"));
      apptest::SceneRig rig(scenes[index]);
      rig.Lines(std::string("ReceiveSceneInfo {\"endPoint\":") + (endPoint ? "true" : "false") +
                ",\"pointDistance\":1000}\n@frames 3\n");
      const fe::SceneObject* countdown = rig.Find("CanvasMain/countdown");
      ASSERT_TRUE(countdown);
      EXPECT_EQ(countdown->activeInHierarchy(), endPoint && countingDown.count(index) > 0);
    }
  }
}

// The guide: a member left out of a reading shows empty, and without
// `distance` a checkout counts as under 500 m.
TEST(HostGuide, AReadingWithoutDistanceShowsItEmptyAndUploadsNothing) {
  apptest::SceneRig rig("S1_OlympicStadium");
  rig.Lines(
      "ReceiveData {\"speed\":8,\"distance\":\"900\",\"elapsedTime\":\"400\"}\n@frames 1\n"
      "ReceiveData {\"speed\":8,\"elapsedTime\":\"401\"}\n@frames 1\n@text CanvasMain/TextDistance\n");
  EXPECT_TRUE(rig.out.Has("text CanvasMain/TextDistance 路程：m"))
      << ::testing::PrintToString(rig.out.Starting("text"));
  rig.out.lines.clear();
  rig.Lines("CloseAndCheckout {}\n@seconds 3\n");
  EXPECT_TRUE(rig.out.Has("host stopMachine"));
  EXPECT_FALSE(rig.out.Has("host uploadScore")) << "the 900 m of the reading before do not count";
}

}  // namespace
