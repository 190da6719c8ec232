#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ContentCheck.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace apptest {
// Needs "Panel/Value" below its object and may link another object.
class NeedsParts : public fe::Component {
 public:
  fe::Ref<fe::SceneObject> target;
};
}  // namespace apptest

using apptest::NeedsParts;
FE_REGISTER(NeedsParts) {
  t.Field("target", &NeedsParts::target);
  t.RequireChild("Panel/Value");
}

TEST(ContentCheck, ReportsEachMissingPieceWithSceneAndObjectPath) {
  const auto dir = std::string(FITGAME_SOURCE_DIR) + "/tests/app/content-check";
  fe::World world(fe::WorldOptions{.contentDir = dir});
  const fitgame::ContentReport r = fitgame::CheckContent(world.scenes());
  EXPECT_EQ(r.scenesChecked, 4);
  std::vector<std::string> got;
  for (auto& p : r.problems) got.push_back(p.scene + " | " + p.objectPath + " | " + p.what);
  ASSERT_EQ(got.size(), 6u) << ::testing::PrintToString(got);
  EXPECT_EQ(got[0], "Broken | Root/NoValue | NeedsParts needs a child Panel/Value");
  EXPECT_EQ(got[1], "Broken | Root/NoPanel | NeedsParts needs a child Panel/Value");
  // Every broken link of a scene, not only the first, and the rest of the
  // scene is still checked.
  EXPECT_EQ(got[2], "Gone | Holder | link to a missing path: Nowhere/Thing");
  EXPECT_EQ(got[3], "Gone | Second | link to a missing path: Also/Gone");
  EXPECT_EQ(got[4], "Gone | Second | NeedsParts needs a child Panel/Value");
  EXPECT_EQ(got[5].rfind("Absent | ", 0), 0u);
  EXPECT_NE(got[5].find("cannot open"), std::string::npos) << got[5];
}

TEST(ContentCheck, AnUnreadableBuildListIsAProblemToo) {
  fe::World world(fe::WorldOptions{.contentDir = "/nonexistent-fitgame-content"});
  const auto r = fitgame::CheckContent(world.scenes());
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].scene, "build.json");
}

// Whatever goes wrong in one scene (here a number too big for its field) is
// one problem of that scene, and the check goes on to the next.
TEST(ContentCheck, AnyFailureOfOneSceneIsAProblemAndTheCheckGoesOn) {
  const auto dir = std::filesystem::temp_directory_path() / "fitgame-content-check-range";
  std::filesystem::create_directories(dir / "scenes");
  auto write = [&](const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; };
  write("build.json", R"({"scenes": ["Huge", "Plain"]})");
  write("scenes/Huge.json",
        R"({"name": "Huge", "objects": [{"name": "Sun", "components": [{"type": "Light", "intensity": 1e999}]}]})");
  write("scenes/Plain.json", R"({"name": "Plain", "objects": [{"name": "Thing"}]})");
  fe::World world(fe::WorldOptions{.contentDir = dir.string()});
  const fitgame::ContentReport r = fitgame::CheckContent(world.scenes());
  EXPECT_EQ(r.scenesChecked, 2) << "the check went on past Huge";
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].scene, "Huge");
  std::filesystem::remove_all(dir);
}

// A build list entry that is a path would load a file outside the content
// folder: the check names it, whether or not the file is there.
TEST(ContentCheck, ABuildEntryThatIsAPathIsAProblem) {
  const auto root = std::filesystem::temp_directory_path() / "fitgame-content-check-paths";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "content" / "scenes");
  std::filesystem::create_directories(root / "elsewhere");
  auto write = [&](const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; };
  write(root / "elsewhere" / "Evil.json", R"({"name": "Evil", "objects": [{"name": "Thing"}]})");
  write(root / "content" / "scenes" / "Plain.json", R"({"name": "Plain", "objects": [{"name": "Thing"}]})");
  write(root / "content" / "build.json", R"({"scenes": ["Plain", "../../elsewhere/Evil", "sub/Gone"]})");
  fe::World world(fe::WorldOptions{.contentDir = (root / "content").string()});
  const fitgame::ContentReport r = fitgame::CheckContent(world.scenes());
  std::vector<std::string> got;
  for (auto& p : r.problems) got.push_back(p.scene + " | " + p.objectPath + " | " + p.what);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "build.json | ../../elsewhere/Evil | not a plain scene name: it would name a file outside scenes/",
                     "build.json | sub/Gone | not a plain scene name: it would name a file outside scenes/"}));
  std::filesystem::remove_all(root);
}
