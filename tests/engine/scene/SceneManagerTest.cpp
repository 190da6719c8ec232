// Scene files with prefabs and overrides, the build list, loading now, at the
// end of the frame and in the background, and refusing wrong files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/TypeRegistration.h"
#include "engine/scene/SceneLoader.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

using test::Probe;
using Steps = std::vector<std::string>;

WorldOptions FixtureContent() {
  WorldOptions o;
  o.contentDir = FITGAME_TEST_FIXTURES "/scenes";
  return o;
}

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tw.Load("Alpha")) << (tw.logs.empty() ? "" : tw.logs.back()); }
  test::TestWorld tw{FixtureContent()};
  SceneManager& scenes() { return tw.world.scenes(); }
};

TEST_F(SceneManagerTest, BuildListAndActiveScene) {
  EXPECT_EQ(scenes().sceneCountInBuild(), 9);
  EXPECT_EQ(scenes().IndexOf("Beta"), 2);
  EXPECT_EQ(scenes().IndexOf("Gamma"), -1);
  EXPECT_EQ(scenes().activeSceneName(), "Alpha");
  EXPECT_EQ(tw.world.activeScene().buildIndex(), 1);
}

TEST_F(SceneManagerTest, PrefabsWithOverridesAndLinks) {
  SceneObject* p1 = tw.Find("Panel1");
  SceneObject* p2 = tw.Find("Panel2");
  ASSERT_TRUE(p1 && p2);
  EXPECT_EQ(p1->transform().localPosition(), glm::vec3(1, 0, 0));
  // The prefab's own links resolve inside each instance.
  EXPECT_EQ(p1->GetComponent<Probe>()->other.get(), p1->Find("Label"));
  EXPECT_EQ(p2->GetComponent<Probe>()->other.get(), p2->Find("Label"));
  EXPECT_EQ(p2->Find("Label")->GetComponent<Probe>()->other.get(), p2) << "\".\" is the prefab's root";
  // Overrides change one instance only; their links are scene paths.
  auto* label1 = p1->Find("Label")->GetComponent<Probe>();
  EXPECT_EQ(label1->label, "overridden");
  ASSERT_EQ(label1->others.size(), 2u);
  EXPECT_EQ(label1->others[0].get(), tw.Find("A")->GetComponent<Probe>());
  EXPECT_EQ(label1->others[1].get(), p2->Find("Label")->GetComponent<Probe>()) << "into another instance";
  EXPECT_EQ(p2->Find("Label")->GetComponent<Probe>()->label, "label");
  EXPECT_TRUE(p1->Find("Hidden")->activeSelf());
  EXPECT_EQ(p1->Find("Hidden")->transform().localPosition(), glm::vec3(0, 2, 0));
  EXPECT_FALSE(p2->Find("Hidden")->activeSelf());
}

TEST_F(SceneManagerTest, LoadByIndexSwapsAtTheEndOfTheFrame) {
  test::Trace trace;
  std::vector<std::string> announced;
  scenes().onSceneActivated += [&](const std::string& n) { announced.push_back(n); };
  std::string nameAfterCall;
  Probe* a = tw.Find("A")->GetComponent<Probe>();
  a->hook = [&](Probe& self, const std::string& step) {
    if (step != "Update") return;
    self.hook = nullptr;
    EXPECT_TRUE(SceneManager::Get().LoadScene(2));
    nameAfterCall = SceneManager::Get().activeSceneName();
  };
  trace.steps.clear();
  tw.Frames(1);
  EXPECT_EQ(nameAfterCall, "Alpha") << "the swap waits for the end of the frame";
  Steps got = trace.take();
  // This frame's updates finish in Alpha, then the old scene goes, then Beta comes.
  const Steps firstPart(got.begin(), got.begin() + 5);
  EXPECT_EQ(firstPart, (Steps{"alpha.Update", "panel.Update", "overridden.Update", "panel.Update", "label.Update"}));
  const Steps lastPart(got.end() - 3, got.end());
  EXPECT_EQ(lastPart, (Steps{"beta.Awake", "beta.OnEnable", "beta.Start"}));
  EXPECT_EQ(std::count(got.begin(), got.end(), "alpha.OnDestroy"), 1);
  EXPECT_LT(std::find(got.begin(), got.end(), "alpha.OnDestroy") - got.begin(), static_cast<long>(got.size()) - 3);
  EXPECT_EQ(scenes().activeSceneName(), "Beta");
  EXPECT_EQ(announced, Steps{"Beta"});
  tw.Frames(1);
  EXPECT_EQ(trace.take(), Steps{"beta.Update"});
}

TEST_F(SceneManagerTest, ALoadAskedForDuringASwapWaitsForTheEndOfAFrame) {
  // The old scene's OnDestroy asks for another scene while Boot replaces it:
  // Boot still comes in whole, runs its frame, and is then replaced.
  test::Trace trace;
  tw.Find("A")->GetComponent<Probe>()->hook = [](Probe&, const std::string& step) {
    if (step == "OnDestroy") SceneManager::Get().LoadScene(2);
  };
  scenes().LoadSceneNow("Boot");
  EXPECT_EQ(scenes().activeSceneName(), "Boot");
  const Steps swap = trace.take();
  EXPECT_EQ(Steps(swap.end() - 3, swap.end()), (Steps{"boot.Awake", "boot.OnEnable", "boot.Start"}));
  tw.Frames(1);
  EXPECT_EQ(scenes().activeSceneName(), "Beta");
  EXPECT_EQ(trace.take(),
            (Steps{"boot.Update", "boot.OnDisable", "boot.OnDestroy", "beta.Awake", "beta.OnEnable", "beta.Start"}));
}

TEST_F(SceneManagerTest, BadIndexIsLoggedAndTheSceneStays) {
  for (int index : {-1, 9, 1000}) {
    EXPECT_FALSE(scenes().LoadScene(index));
    EXPECT_FALSE(scenes().LoadSceneAsync(index)->isDone());
  }
  tw.Frames(2);
  EXPECT_EQ(scenes().activeSceneName(), "Alpha");
  EXPECT_TRUE(tw.Logged("no scene with build index 9"));
}

// A wrong file is refused with its file, object path and reason, and the
// game goes on in the scene it had.
// A scene built ahead on another thread (the app's first, while the window
// opens) is what the next build of its file takes; what that build logged
// comes out then. A build of another file drops it, with its lines.
TEST_F(SceneManagerTest, APreparedSceneIsTakenByTheNextBuildOfItsFile) {
  const std::string dir = FITGAME_TEST_FIXTURES "/scenes";
  auto prepare = [&](const std::string& name) {
    auto p = std::make_unique<PreparedScene>(dir, name);
    p->Wait();
    return p;
  };
  long before = SceneLoader::filesParsed();
  auto beta = prepare("Beta");
  const long parsedAhead = SceneLoader::filesParsed() - before;
  EXPECT_GT(parsedAhead, 0);
  scenes().Adopt(std::move(beta));
  ASSERT_TRUE(scenes().LoadSceneNow("Beta"));
  EXPECT_EQ(SceneLoader::filesParsed() - before, parsedAhead) << "built once, ahead";
  EXPECT_EQ(scenes().activeSceneName(), "Beta");
  EXPECT_EQ(tw.world.activeScene().buildIndex(), 2);

  tw.logs.clear();
  auto bad = prepare("BadJson");
  EXPECT_TRUE(tw.logs.empty()) << tw.logs.front();
  scenes().Adopt(std::move(bad));
  EXPECT_FALSE(scenes().LoadSceneNow(3));
  ASSERT_EQ(tw.logs.size(), 1u);
  EXPECT_NE(tw.logs[0].find("scene refused: " + dir + "/scenes/BadJson.json"), std::string::npos) << tw.logs[0];
  EXPECT_EQ(scenes().activeSceneName(), "Beta");

  tw.logs.clear();
  scenes().Adopt(prepare("BadJson"));
  before = SceneLoader::filesParsed();
  ASSERT_TRUE(scenes().LoadSceneNow("Alpha"));
  EXPECT_GT(SceneLoader::filesParsed(), before) << "Alpha built here";
  EXPECT_FALSE(tw.Logged("refused")) << "the dropped build's line is not logged";
  before = SceneLoader::filesParsed();
  EXPECT_FALSE(scenes().LoadSceneNow("BadJson"));
  EXPECT_GT(SceneLoader::filesParsed(), before) << "dropped, not kept for later: built anew";
}

TEST_F(SceneManagerTest, WrongSceneFilesAreRefused) {
  struct Case {
    int index;
    std::string file, objectPath, reason;
  };
  const Case cases[] = {
      {3, "BadJson.json", "", "not valid JSON: parse error at line 2"},
      {4, "UnknownType.json", "Root/Kid", "unknown component type NoSuchComponent"},
      {5, "UnknownField.json", "Root/Kid", "component Probe has no field \"labl\""},
      {6, "MissingLink.json", "Root/Kid", "link to a missing path: Root/Nowhere"},
      {7, "BadPrefabField.json", "P/Label", "Probe.count: expected a whole number"},
      {8, "NoFile.json", "", "cannot open the file"},
  };
  Ref<SceneObject> a(tw.Find("A"));
  for (const auto& c : cases) {
    for (bool background : {false, true}) {
      SCOPED_TRACE(c.file + (background ? " in the background" : " at once"));
      tw.logs.clear();
      std::shared_ptr<AsyncOperation> op;
      if (background)
        op = scenes().LoadSceneAsync(c.index);
      else
        scenes().LoadScene(c.index);
      tw.Frames(5);
      EXPECT_EQ(scenes().activeSceneName(), "Alpha");
      EXPECT_TRUE(a) << "the old scene's objects live on";
      if (op) {
        EXPECT_TRUE(op->failed() && !op->isDone());
      }
      ASSERT_EQ(tw.logs.size(), 1u);
      const std::string& line = tw.logs[0];
      EXPECT_NE(line.find("scene refused"), std::string::npos) << line;
      EXPECT_NE(line.find(c.file), std::string::npos) << line;
      if (!c.objectPath.empty()) {
        EXPECT_NE(line.find(": " + c.objectPath + ": "), std::string::npos) << line;
      }
      EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
  }
}

TEST_F(SceneManagerTest, FieldValuesOfTheWrongKindAreRefused) {
  struct Case {
    const char* value;
    const char* reason;  // empty: accepted
  };
  const Case cases[] = {
      {"3", ""},
      {"3.0", ""},
      {"-2147483648", ""},
      {"2.5", "expected a whole number"},
      {"1e20", "number out of range"},
      {"2147483648", "number out of range"},
      {"\"3\"", "expected a number"},
      {"true", "expected a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string doc =
        std::string(R"({"name":"F","objects":[{"name":"O","components":[{"type":"Probe","count":)") + c.value + "}]}]}";
    try {
      auto scene = scenes().loader().Load(nlohmann::json::parse(doc), "f.json");
      EXPECT_STREQ(c.reason, "");
      EXPECT_EQ(scene->FindPath("O")->GetComponent<Probe>()->count, static_cast<int>(std::stod(c.value)));
    } catch (const SceneError& e) {
      EXPECT_EQ(e.reason, std::string("Probe.count: ") + c.reason);
      EXPECT_EQ(e.objectPath, "O");
      EXPECT_EQ(e.file, "f.json");
    }
  }
}

// A position, rotation, scale, size or speed past kMaxPlacement (JSON has
// no infinity: the reader refuses 1e400 itself) is refused, naming the object and
// the field; so is a placement whose world value passes it through the
// scales above it. At the limit it loads.
TEST_F(SceneManagerTest, PlacementsBeyondTheLimitAreRefused) {
  struct Case {
    const char* object;  // one object, or a parent holding a child "C"
    const char* path;    // where the error points; empty: accepted
    const char* reason;  // a part of the reason
  };
  const Case cases[] = {
      {R"({"name":"O","position":[1e7,-1e7,0.5],"rotation":[0,-1e7,0],"scale":[1e7,1,1]})", "", ""},
      {R"({"name":"O","position":[1e308,0,0]})", "O",
       "position: 1e+308 is out of range; a scene's numbers lie within ±1e+07"},
      {R"({"name":"O","rotation":[0,1e300,0]})", "O", "rotation: 1e+300 is out of range"},
      {R"({"name":"O","scale":[1,1,-1.0000001e7]})", "O", "scale: -10000001 is out of range"},
      {R"({"name":"O","components":[{"type":"BoxCollider","size":[1,-1e308,1]}]})", "O", "BoxCollider.size: -1e+308"},
      {R"({"name":"O","components":[{"type":"Animator","speed":1e39}]})", "O", "Animator.speed: 1e+39 is out of range"},
      {R"({"name":"O","components":[{"type":"Light","color":[1,1e300,1]}]})", "O", "color: 1e+300 is out of range"},
      {R"({"name":"P","scale":[1e4,1e4,1e4],"children":[{"name":"C","scale":[1e4,1,1]}]})", "P/C",
       "its world position (0, 0, 0) or scale (1e+08, 10000, 10000) lies beyond ±1e+07"},
      {R"({"name":"P","scale":[1e4,1,1],"children":[{"name":"C","position":[1e4,0,0]}]})", "P/C",
       "its world position (1e+08, 0, 0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    const std::string doc = std::string(R"({"name":"F","objects":[)") + c.object + "]}";
    try {
      auto scene = scenes().loader().Load(nlohmann::json::parse(doc), "f.json");
      EXPECT_STREQ(c.path, "") << "loaded";
    } catch (const SceneError& e) {
      EXPECT_EQ(e.objectPath, c.path);
      EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.reason;
    }
  }
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  auto op = scenes().LoadSceneAsync(2);
  op->allowSceneActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 5; ++i) {
    tw.Frames(1);
    progress.push_back(op->progress());
    EXPECT_FALSE(op->isDone());
  }
  EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(scenes().activeSceneName(), "Alpha") << "held: the old scene stays";
  op->allowSceneActivation = true;
  const long allowedAt = Time::frameCount();
  tw.Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.f);
  EXPECT_EQ(scenes().activeSceneName(), "Beta");
  EXPECT_EQ(Time::frameCount(), allowedAt + 1) << "activated at the end of the next frame";
}

// A loading scene replaced before it allowed its load leaves that load held
// with nobody to allow it: the built scene must not stay with the manager for
// good (a host ordering scene after scene would grow without bound).
TEST_F(SceneManagerTest, AHeldLoadNobodyWaitsForIsDroppedOnceBuilt) {
  auto kept = scenes().LoadSceneAsync(2);
  auto dropped = scenes().LoadSceneAsync(2);
  kept->allowSceneActivation = dropped->allowSceneActivation = false;
  dropped.reset();
  tw.Frames(4);
  EXPECT_EQ(scenes().loadsInFlight(), 1) << "the load still held by a handle stays";
  EXPECT_TRUE(std::any_of(tw.logs.begin(), tw.logs.end(), [](const std::string& l) {
    return l.find("Beta.json dropped: held, and nothing waits for it") != std::string::npos;
  }));
  kept->allowSceneActivation = true;
  tw.Frames(1);
  EXPECT_TRUE(kept->isDone());
  EXPECT_EQ(scenes().activeSceneName(), "Beta");
  EXPECT_EQ(scenes().loadsInFlight(), 0);
}

}  // namespace

// Notes the thread its object was built on and the one its Awake ran on.
class BuildThread : public Component {
 public:
  std::thread::id built = std::this_thread::get_id(), awoke;
  void Awake() override { awoke = std::this_thread::get_id(); }
};

}  // namespace fe

using fe::BuildThread;
FE_REGISTER(BuildThread) {}

namespace fe {
namespace {

// A background load builds the object tree off the main thread; activation
// runs on it.
TEST(SceneManagerRuns, BackgroundLoadBuildsOffTheMainThreadAndActivatesOnIt) {
  test::TestWorld tw{WorldOptions{.contentDir = FITGAME_TEST_FIXTURES "/threaded"}};
  ASSERT_TRUE(tw.Load("Main"));
  auto op = tw.world.scenes().LoadSceneAsync(1);
  for (int i = 0; i < 6 && !op->isDone(); ++i) tw.Frames(1);
  ASSERT_TRUE(op->isDone());
  for (const char* path : {"A", "A/B"}) {
    auto* probe = tw.Find(path)->GetComponent<BuildThread>();
    ASSERT_NE(probe, nullptr) << path;
    EXPECT_NE(probe->built, std::this_thread::get_id()) << path << " built on the loader's thread";
    EXPECT_EQ(probe->awoke, std::this_thread::get_id()) << path << " woke on the main thread";
  }
}

// The loading scene's pattern: poll once per frame from an Update and allow
// activation once progress reads 0.9; under the fixed clock every run swaps
// on the same frame.
TEST(SceneManagerRuns, BackgroundLoadSwapsOnAPredictableFrame) {
  auto run = [] {
    test::TestWorld tw{FixtureContent()};
    tw.Load("Boot");
    std::shared_ptr<AsyncOperation> op;
    std::vector<float> seen;
    tw.world.activeScene().FindPath("B")->GetComponent<Probe>()->hook = [&](Probe&, const std::string& step) {
      if (step != "Update") return;
      if (!op) {
        op = SceneManager::Get().LoadSceneAsync(1);
        op->allowSceneActivation = false;
      }
      seen.push_back(op->progress());
      if (op->progress() >= 0.9f) op->allowSceneActivation = true;
    };
    long swappedAt = -1;
    tw.world.scenes().onSceneActivated += [&](const std::string&) { swappedAt = Time::frameCount(); };
    tw.Frames(10);
    EXPECT_TRUE(op && op->isDone());
    EXPECT_EQ(tw.world.scenes().activeSceneName(), "Alpha");
    return std::make_pair(swappedAt, seen);
  };
  const auto first = run();
  EXPECT_EQ(first.first, 4);
  EXPECT_EQ(first.second, (std::vector<float>{0.f, 0.3f, 0.6f, 0.9f}));
  EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace fe

namespace fe {
namespace {

// Scene names from the build list, a record or a host's program become file
// names inside the content folder; none of them reaches a file beside it.
TEST(SceneNames, NoNameLoadsAFileOutsideTheContentFolder) {
  const auto root = std::filesystem::temp_directory_path() / ("fitgame-scene-names-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "content" / "scenes");
  std::filesystem::create_directories(root / "elsewhere");
  auto write = [&](const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; };
  write(root / "elsewhere" / "Evil.json", R"({"name": "Evil", "objects": [{"name": "Thing"}]})");
  write(root / "content" / "scenes" / "Home.json", R"({"name": "Home", "objects": [{"name": "Door"}]})");
  const std::string evilFile = (root / "elsewhere" / "Evil.json").string();
  write(root / "content" / "build.json",
        R"({"scenes": ["Home", "../../elsewhere/Evil", ")" + evilFile + R"(", "..\\..\\elsewhere\\Evil"]})");
  test::TestWorld tw(WorldOptions{.contentDir = (root / "content").string()});
  SceneManager& scenes = tw.world.scenes();
  ASSERT_TRUE(scenes.LoadSceneNow(0));
  EXPECT_EQ(scenes.sceneCountInBuild(), 4) << "the entries after a bad one keep their indexes";
  EXPECT_TRUE(tw.Logged("entry 1, ../../elsewhere/Evil, is not a plain scene name")) << tw.logs.front();

  for (int index : {1, 2, 3}) {
    SCOPED_TRACE(index);
    tw.logs.clear();
    EXPECT_FALSE(scenes.LoadSceneNow(index));
    EXPECT_FALSE(scenes.LoadScene(index));
    auto op = scenes.LoadSceneAsync(index);
    tw.Frames(4);
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(tw.Logged("build index " + std::to_string(index) + " is not a plain scene name"));
    EXPECT_EQ(scenes.activeSceneName(), "Home");
  }
  // By name: a plain name or a file named as one (a person's or an
  // embedding program's choice), never a path dressed as a name.
  for (const std::string& name :
       std::vector<std::string>{"../../elsewhere/Evil", "sub/../../../elsewhere/Evil", std::string("Ho\0me", 5)}) {
    tw.logs.clear();
    EXPECT_FALSE(scenes.LoadSceneNow(name)) << name;
    EXPECT_TRUE(tw.Logged("is neither a plain scene name nor a .json file")) << name;
  }
  EXPECT_EQ(scenes.activeSceneName(), "Home");
  EXPECT_TRUE(scenes.LoadSceneNow(evilFile));
  EXPECT_EQ(scenes.activeSceneName(), "Evil");
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace fe
