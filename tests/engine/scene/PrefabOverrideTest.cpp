// Prefab instances with overrides: renames, the order overrides apply in,
// which names links see, and overrides that do not fit the prefab.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/SceneLoader.h"
#include "support/Probe.h"

namespace fe {
namespace {

using json = nlohmann::json;
using test::Probe;

// The fixture prefab "Panel": a root with a Probe linked to its child
// "Label" (whose Probe links back to the root) and an inactive "Hidden".
std::unique_ptr<Scene> LoadWithPanel(const json& overrides, const json& others = json::array()) {
  // Root/P is the one instance under test, and `overrides` goes in unchecked so that a test can
  // pass the wrong kind of value, such as an array. Objects in `others` become siblings of Root,
  // which lets a test look at the instance from outside.
  json doc = {{"name", "S"},
              {"objects",
               {{{"name", "Root"}, {"children", {{{"prefab", "Panel"}, {"name", "P"}, {"overrides", overrides}}}}}}}};
  for (auto& o : others) doc["objects"].push_back(o);
  // The document never exists on disk: "s.json" is just the name that errors carry, while the
  // prefab itself comes from the fixture directory.
  return SceneLoader(FITGAME_TEST_FIXTURES "/scenes").Load(doc, "s.json");
}

TEST(PrefabOverride, RenameMovesTheChildAndKeepsThePrefabsOwnLinks) {
  // Both override keys say "Label" although the first one renames that child, because keys are
  // matched against the prefab's own names. The link in A is a scene path, so it has to use the
  // new name, Caption.
  auto scene = LoadWithPanel(
      {{"Label", {{"name", "Caption"}, {"position", {0, 3, 0}}}}, {"Label#Probe", {{"label", "renamed"}}}},
      {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"other", "Root/P/Caption"}}}}}});
  SceneObject* root = scene->FindPath("Root/P");
  SceneObject* caption = scene->FindPath("Root/P/Caption");
  ASSERT_TRUE(root && caption);
  EXPECT_EQ(scene->FindPath("Root/P/Label"), nullptr);
  EXPECT_EQ(caption->GetComponent<Probe>()->label, "renamed") << "a field override under the old name";
  EXPECT_EQ(caption->transform().localPosition(), glm::vec3(0, 3, 0));
  EXPECT_EQ(root->GetComponent<Probe>()->other.get(), caption) << "the prefab's link written as \"Label\"";
  EXPECT_EQ(caption->GetComponent<Probe>()->other.get(), root);
  EXPECT_EQ(scene->FindPath("A")->GetComponent<Probe>()->other.get(), caption) << "the scene sees the new name";
}

TEST(PrefabOverride, AnInstanceMayAddChildrenAfterThePrefabsOwn) {
  // The extra child sits on the instance itself, not in its overrides. Its link is written from
  // the scene's root as "P/Label"; the prefab's own link to the same object is just "Label".
  json doc = {{"name", "S"},
              {"objects",
               {{{"prefab", "Panel"},
                 {"name", "P"},
                 {"children", {{{"name", "Extra"}, {"components", {{{"type", "Probe"}, {"other", "P/Label"}}}}}}}},
                {{"name", "A"}, {"components", {{{"type", "Probe"}, {"other", "P/Extra"}}}}}}}};
  auto scene = SceneLoader(FITGAME_TEST_FIXTURES "/scenes").Load(doc, "s.json");
  SceneObject* p = scene->FindPath("P");
  SceneObject* extra = scene->FindPath("P/Extra");
  ASSERT_TRUE(p && extra);
  EXPECT_EQ(p->child(p->childCount() - 1), extra) << "after the prefab's own children";
  EXPECT_EQ(extra->GetComponent<Probe>()->other.get(), scene->FindPath("P/Label"));
  EXPECT_EQ(scene->FindPath("A")->GetComponent<Probe>()->other.get(), extra);
}

TEST(PrefabOverride, AnInstanceMayAddComponentsAfterThePrefabsOwn) {
  // The added component links to A, which the document lists after P, so links can be resolved
  // only once the objects of the whole scene exist.
  json doc = {
      {"name", "S"},
      {"objects",
       {{{"prefab", "Panel"}, {"name", "P"}, {"components", {{{"type", "Probe"}, {"label", "added"}, {"other", "A"}}}}},
        {{"name", "A"}}}}};
  auto scene = SceneLoader(FITGAME_TEST_FIXTURES "/scenes").Load(doc, "s.json");
  SceneObject* p = scene->FindPath("P");
  ASSERT_NE(p, nullptr);
  std::vector<Probe*> probes;
  // Both components have the same type, so the test walks the component list in order to tell the
  // prefab's probe from the added one.
  for (auto& c : p->components())
    if (auto* probe = dynamic_cast<Probe*>(c.get())) probes.push_back(probe);
  ASSERT_EQ(probes.size(), 2u) << "the prefab's probe, then the instance's";
  EXPECT_EQ(probes[1]->label, "added");
  EXPECT_EQ(probes[1]->other.get(), scene->FindPath("A")) << "its links are scene paths";
  EXPECT_EQ(probes[0]->other.get(), scene->FindPath("P/Label")) << "the prefab's own component is untouched";
}

TEST(PrefabOverride, EveryPathIsThePrefabsOwnEvenWhenNamesSwap) {
  // If keys were looked up by current names, the first rename would leave two children with the
  // same name and the next key could hit the wrong one. The json object also sorts its keys, so
  // the order written here is not the order they are visited in.
  auto scene = LoadWithPanel({{"Label", {{"name", "Hidden"}}},
                              {"Hidden", {{"name", "Label"}, {"active", true}}},
                              {"Label#Probe", {{"count", 7}}}});
  SceneObject* formerLabel = scene->FindPath("Root/P/Hidden");
  SceneObject* formerHidden = scene->FindPath("Root/P/Label");
  ASSERT_TRUE(formerLabel && formerHidden);
  // Having a Probe is what identifies the former Label, now that the names tell nothing. The count
  // of 7 shows that "Label#Probe" followed the object and not the name.
  ASSERT_NE(formerLabel->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(formerLabel->GetComponent<Probe>()->count, 7);
  EXPECT_TRUE(formerLabel->activeSelf());
  EXPECT_EQ(formerHidden->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(formerHidden->activeSelf());
}

TEST(PrefabOverride, TheInstanceRootTakesPlacementAndFields) {
  // "." stands for the instance's root and ".#Probe" for a component on it, the same form as
  // "Label" and "Label#Probe" for a child.
  auto scene = LoadWithPanel(
      {{".", {{"position", {1, 2, 3}}, {"scale", {2, 2, 2}}, {"tag", "T"}}}, {".#Probe", {{"label", "root"}}}});
  SceneObject* p = scene->FindPath("Root/P");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(p->transform().localScale(), glm::vec3(2, 2, 2));
  EXPECT_EQ(p->tag(), "T");
  EXPECT_EQ(p->GetComponent<Probe>()->label, "root");
}

// Refused with the file that holds the instance, the object's path in the
// scene and the reason, whatever the override got wrong.
TEST(PrefabOverride, OverridesThatDoNotFitThePrefabAreRefused) {
  struct Case {
    // Kept as JSON text and parsed for each case, so a case can hold a value of any kind, even a
    // list in place of the object.
    const char* overrides;
    // The deepest object the loader could match: the child when the key found one, or the
    // instance's root when the path led nowhere. A refused rename is reported under the old name.
    const char* objectPath;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"Nowhere#Probe": {"label": "x"}})", "Root/P", "override of a missing path: Nowhere#Probe"},
      {R"({"Label/Deeper": {"active": false}})", "Root/P", "override of a missing path: Label/Deeper"},
      {R"({"Label#Probe": {"labl": "x"}})", "Root/P/Label", "component Probe has no field \"labl\""},
      {R"({"Label#Text": {"text": "x"}})", "Root/P/Label", "override of a missing component Text"},
      {R"({"Label": {"colour": 1}})", "Root/P/Label", "unknown key \"colour\""},
      {R"({"Label": {"name": ""}})", "Root/P/Label", "a new name must be a text that is not empty"},
      {R"({"Label": {"name": 3}})", "Root/P/Label", "a new name must be a text that is not empty"},
      {R"({"Label": {"name": "a/b"}})", "Root/P/Label", "a new name may not hold '/' or '#': a/b"},
      {R"({".": {"position": [1, 2]}})", "Root/P", "position: expected an array of 3 numbers"},
      {R"({"Hidden": 5})", "Root/P/Hidden", "an override must be an object"},
      {R"([1])", "Root/P", "overrides must be an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.overrides);
    try {
      // Reaching the next line means nothing was thrown. ADD_FAILURE does not return, so the
      // remaining cases still run, and the trace above names the one that failed.
      LoadWithPanel(json::parse(c.overrides));
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      EXPECT_EQ(e.file, "s.json");
      EXPECT_EQ(e.objectPath, c.objectPath);
      // File, path and reason are compared whole, so a change to the wording of a loader message
      // has to be made in the table too.
      EXPECT_EQ(e.reason, c.reason);
    }
  }
}

}  // namespace
}  // namespace fe

namespace fe {
namespace {

// Nesting stops at a depth; fan-out must stop too: six prefabs of ten
// instances each would make a million objects. Refused at the limit.
TEST(PrefabLimits, AScenesObjectsAreCountedWithItsPrefabsAndCapped) {
  const auto dir = std::filesystem::temp_directory_path() / "fitgame-prefab-bomb";
  std::filesystem::create_directories(dir / "prefabs");
  // P1 to P5 each hold ten instances of the next level and P6 is a leaf, so P1 expands to 1 + 10 +
  // 100 + 1000 + 10000 + 100000 = 111111 objects. With one level fewer it would be 11111, under
  // the limit, and the test would prove nothing.
  for (int level = 1; level <= 6; ++level) {
    json p = {{"name", "P" + std::to_string(level)}};
    if (level < 6)
      for (int k = 0; k < 10; ++k)
        p["children"].push_back({{"prefab", "P" + std::to_string(level + 1)}, {"name", "C" + std::to_string(k)}});
    // The stream is a temporary, closed at the end of the statement, so each file is complete on
    // disk before the loader opens it.
    std::ofstream(dir / "prefabs" / ("P" + std::to_string(level) + ".json")) << p.dump();
  }
  // The document lists a single object, so the limit can trip only if objects that come out of
  // prefabs are counted.
  const json doc = {{"name", "Bomb"}, {"objects", {{{"prefab", "P1"}, {"name", "Root"}}}}};
  try {
    SceneLoader(dir.string()).Load(doc, "bomb.json");
    ADD_FAILURE() << "a million objects loaded";
  } catch (const SceneError& e) {
    EXPECT_EQ(e.file, "bomb.json");
    EXPECT_NE(e.reason.find("more than 100000 objects"), std::string::npos) << e.reason;
  }
  // A scene under the limit loads.
  const json small = {{"name", "Small"}, {"objects", {{{"prefab", "P5"}, {"name", "Root"}}}}};
  // P5 with its ten P6 leaves makes 11 objects, from the same files that were refused when entered
  // at P1.
  EXPECT_NE(SceneLoader(dir.string()).Load(small, "small.json"), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fe

namespace fe {
namespace {

TEST(SceneFiles, ANulByteAndWhatFollowsItAreRefused) {
  const auto path = std::filesystem::temp_directory_path() / "fitgame-nul-scene.json";
  // The text before the NUL is a valid scene of 25 characters at offsets 0 to 24, which puts the
  // NUL at offset 25. A reader that stopped there would accept the file and lose the rest
  // unnoticed. Binary mode keeps the bytes as written.
  std::ofstream(path, std::ios::binary) << std::string(R"({"name":"N","objects":[]})") << '\0' << "garbage";
  try {
    SceneLoader::ParseFile(path.string());
    ADD_FAILURE() << "a scene with a NUL byte loaded";
  } catch (const SceneError& e) {
    EXPECT_NE(e.reason.find("a NUL byte at offset 25"), std::string::npos) << e.reason;
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace fe

namespace fe {
namespace {

// A prefab placed many times, inside another placed many times, is read
// once a load (the courses' seven robot runners: see CourseContent).
TEST(PrefabFiles, EachIsReadOnceALoadHoweverOftenAndDeepItIsPlaced) {
  const auto dir = std::filesystem::temp_directory_path() / "fitgame-prefab-reads";
  std::filesystem::create_directories(dir / "prefabs");
  std::ofstream(dir / "prefabs" / "Leaf.json") << R"({"name":"Leaf"})";
  json mid = {{"name", "Mid"}};
  // Seven leaves in each of three Mids plus the one placed alone make 22 uses of Leaf, against a
  // single read expected.
  for (int k = 0; k < 7; ++k) mid["children"].push_back({{"prefab", "Leaf"}, {"name", "L" + std::to_string(k)}});
  std::ofstream(dir / "prefabs" / "Mid.json") << mid.dump();
  json doc = {{"name", "S"}};
  for (int k = 0; k < 3; ++k) doc["objects"].push_back({{"prefab", "Mid"}, {"name", "M" + std::to_string(k)}});
  doc["objects"].push_back({{"prefab", "Leaf"}, {"name", "Alone"}});
  std::ofstream(dir / "s.json") << doc.dump();

  const SceneLoader loader(dir.string());
  // One loader serves both rounds, and the second must parse three files again: what it read is
  // shared within a load but not carried into the next.
  for (int load = 0; load < 2; ++load) {  // and again for the next load
    // The counter is static and other tests move it too, so only the difference across this load
    // means anything.
    const long before = SceneLoader::filesParsed();
    auto scene = loader.LoadFile((dir / "s.json").string());
    // The last leaf of the last Mid must exist, so the low count cannot come from instances that
    // were skipped.
    ASSERT_NE(scene->FindPath("M2/L6"), nullptr);
    EXPECT_EQ(SceneLoader::filesParsed() - before, 3) << "the scene, Mid and Leaf";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fe
